/*
 * Shows the radicals of kangxi.db's kxbs table, sorted by shu, as a grid and passes the one chosen
 * to the Kangxi dictionary window before closing.
 */
#include "windows/characters/Tfkxbs.h"

#include "store/Catalogue.h"
#include "windows/characters/CharacterList.h"
#include "windows/characters/PickerGrid.h"

namespace mozhi {

Tfkxbs::Tfkxbs(QWidget* parent) : QDialog(parent) {
    pickergrid::preparePicker(this, QStringLiteral("fkxbs"), QStringLiteral("康熙字典 部首检字 "), {720, 600});
    const RowTable rows =
        Catalogue::query(QStringLiteral("kangxi.db"), QStringLiteral("select * from kxbs order by shu asc "));
    pickergrid::fillWithGrid(this,
                             pickergrid::layout(pickergrid::rowsOf(rows, QStringLiteral("shu"), QStringLiteral("bs")),
                                                pickergrid::kRadical, pickergrid::radicalHeader),
                             [this](const QString& radical) { choose(radical); });
}

void Tfkxbs::choose(const QString& radical) {
    // The window is reached as a RadicalReceiver, so this picker need not know its class; without
    // one it just closes.
    if (auto* kangxi = windows::get<RadicalReceiver>(WindowId::kangxi))
        kangxi->handOverRadical(radical);
    close();
}

} // namespace mozhi
