/*
 * Offers the radicals of table kxbs as a picker and passes the chosen one to the Kangxi window,
 * which does the searching.
 */
#include "windows/kangxi/KangxiRadicalIndexWindow.h"

#include "windows/characters/CharacterList.h"
#include "windows/characters/PickerGrid.h"

namespace mozhi {

KangxiRadicalIndexWindow::KangxiRadicalIndexWindow(QWidget* parent) : QDialog(parent) {
    pickergrid::preparePicker(this, QStringLiteral("fkxbs"), QStringLiteral("康熙字典 部首检字 "), {720, 600});
    pickergrid::fillWithRadicals(this, QStringLiteral("kangxi.db"), QStringLiteral("kxbs"),
                                 [this](const QString& radical) { choose(radical); });
}

void KangxiRadicalIndexWindow::choose(const QString& radical) {
    // Without a receiver the choice is dropped, and the picker closes all the same.
    if (auto* kangxi = windows::get<RadicalReceiver>(WindowId::KangxiDictionary))
        kangxi->handOverRadical(radical);
    close();
}

} // namespace mozhi
