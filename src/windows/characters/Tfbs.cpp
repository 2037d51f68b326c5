/*
 * Lets the reader pick a radical from a grid built from the bs table of hanzi.edt, hands it to the
 * character dictionary as a quick search and closes.
 */
#include "windows/characters/Tfbs.h"

#include "store/Catalogue.h"
#include "windows/characters/CharacterList.h"
#include "windows/characters/PickerGrid.h"

namespace mozhi {

Tfbs::Tfbs(QWidget* parent) : QDialog(parent) {
    pickergrid::preparePicker(this, QStringLiteral("fbs"), QStringLiteral("部首检字  墨知新华字典"), {720, 600});
    // The statement ends with a space, as it always has.
    const RowTable rows =
        Catalogue::query(QStringLiteral("hanzi.edt"), QStringLiteral("select * from bs order by shu asc "));
    pickergrid::fillWithGrid(this,
                             pickergrid::layout(pickergrid::rowsOf(rows, QStringLiteral("shu"), QStringLiteral("bs")),
                                                pickergrid::kRadical, pickergrid::radicalHeader),
                             [this](const QString& radical) { choose(radical); });
}

void Tfbs::choose(const QString& radical) {
    // Without a character dictionary the pick is dropped, but the picker closes either way.
    if (CharacterList* list = characterDictionary())
        list->setQuickSearch(radical);
    close();
}

} // namespace mozhi
