/*
 * Shows the radical table as a grid and hands the clicked caption to the character dictionary as
 * quick-search text, building no statement of its own.
 */
#include "windows/characters/RadicalIndexWindow.h"

#include "windows/characters/CharacterList.h"
#include "windows/characters/PickerGrid.h"

namespace mozhi {

RadicalIndexWindow::RadicalIndexWindow(QWidget* parent) : QDialog(parent) {
    pickergrid::preparePicker(this, QStringLiteral("fbs"), QStringLiteral("部首检字  墨知新华字典"), {720, 600});
    pickergrid::fillWithRadicals(this, QStringLiteral("hanzi.edt"), QStringLiteral("bs"),
                                 [this](const QString& radical) { choose(radical); });
}

void RadicalIndexWindow::choose(const QString& radical) {
    if (CharacterList* list = characterDictionary())
        list->setQuickSearch(radical);
    // Runs even when there was no dictionary to take the radical.
    close();
}

} // namespace mozhi
