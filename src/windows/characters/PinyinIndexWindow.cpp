/*
 * Reads the syllable table, lays it out as one grid with a header for each value of p, and turns a
 * click into a list statement for the character dictionary. The query must sort by p first,
 * because the layout opens a new group wherever that key changes.
 */
#include "windows/characters/PinyinIndexWindow.h"

#include "lookup/CharacterSearch.h"
#include "store/Catalogue.h"
#include "windows/characters/CharacterList.h"
#include "windows/characters/PickerGrid.h"

namespace mozhi {

PinyinIndexWindow::PinyinIndexWindow(QWidget* parent) : QDialog(parent) {
    pickergrid::preparePicker(this, QStringLiteral("fpy"), QStringLiteral("拼音索引  墨知新华字典"), {860, 600});
    const RowTable rows =
        Catalogue::query(QStringLiteral("hanzi.edt"), QStringLiteral("select * from py order by p asc,py asc"));
    pickergrid::fillWithGrid(this,
                             pickergrid::layout(pickergrid::rowsOf(rows, QStringLiteral("p"), QStringLiteral("py")),
                                                pickergrid::kPinyin, pickergrid::pinyinHeader),
                             [this](const QString& syllable) { choose(syllable); });
}

void PinyinIndexWindow::choose(const QString& syllable) {
    // Without a dictionary the click only closes the picker.
    if (CharacterList* list = characterDictionary()) {
        const characters::ListSearch s = characters::pinyinSyllable(syllable);
        list->showxx(s.statement, s.columnMode, s.notFound);
    }
    close();
}

} // namespace mozhi
