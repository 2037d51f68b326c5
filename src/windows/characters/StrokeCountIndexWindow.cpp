/*
 * Offers the fixed stroke-count grid, which needs no query, and passes on the clicked caption, not
 * the button's position: the 37th button sends "39".
 */
#include "windows/characters/StrokeCountIndexWindow.h"

#include "windows/characters/CharacterList.h"
#include "windows/characters/PickerGrid.h"

namespace mozhi {

StrokeCountIndexWindow::StrokeCountIndexWindow(QWidget* parent) : QDialog(parent) {
    pickergrid::preparePicker(this, QStringLiteral("fbh"), QStringLiteral("总笔画数检字　墨知新华字典"), {356, 196});
    pickergrid::fillWithGrid(this, pickergrid::strokeCountCells(), [this](const QString& count) { choose(count); });
}

void StrokeCountIndexWindow::choose(const QString& count) {
    // Without a dictionary the click has no effect.
    if (CharacterList* list = characterDictionary())
        list->setQuickSearch(count);
}

} // namespace mozhi
