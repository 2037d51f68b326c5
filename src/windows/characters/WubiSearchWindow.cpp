/*
 * Turns four key lists into a search: each change combines the four selections into one pattern,
 * builds a statement from it and has the character dictionary show the matches. The lists sit in
 * m_keys in code order, which is the order keysChanged reads them in.
 */
#include "windows/characters/WubiSearchWindow.h"

#include "common/Action.h"
#include "lookup/CharacterSearch.h"
#include "windows/characters/CharacterList.h"
#include "windows/characters/PickerGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mozhi {

WubiSearchWindow::WubiSearchWindow(QWidget* parent) : QDialog(parent) {
    pickergrid::preparePicker(this, QStringLiteral("fwb"), QStringLiteral("五笔编码检字　墨知新华字典"), {420, 150});
    auto* root = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    const QString captions[] = {QStringLiteral("第一码"), QStringLiteral("第二码"), QStringLiteral("第三码"),
                                QStringLiteral("第四码")};
    for (int i = 0; i < 4; ++i) {
        auto* keys = new QComboBox(this);
        keys->setObjectName(QStringLiteral("key%1").arg(i + 1));
        for (char c = 'A'; c <= 'Z'; ++c)
            keys->addItem(QString(QLatin1Char(c)));
        keys->setCurrentIndex(25); // "Z": any key
        row->addWidget(new QLabel(captions[i], this));
        row->addWidget(keys);
        m_keys << keys;
    }
    // Wired only once all four lists are filled, set to Z and stored: filling them changes the
    // index too, and keysChanged reads m_keys[0] to m_keys[3], which would not all exist yet.
    for (QComboBox* keys : std::as_const(m_keys))
        onAction(keys, &QComboBox::currentIndexChanged, this, &WubiSearchWindow::keysChanged);
    auto* note =
        new QLabel(QStringLiteral("说明：此功能根据五笔编码进行检索汉字．Z键是五笔的成万能键，不能确定的键用Z表示．"
                                  "依次选择五笔的四码即可．"),
                   this);
    note->setWordWrap(true);
    root->addLayout(row);
    root->addWidget(note);
}

void WubiSearchWindow::keysChanged() {
    const std::optional<QString> pattern = characters::wubiKeysPattern(
        m_keys[0]->currentText(), m_keys[1]->currentText(), m_keys[2]->currentText(), m_keys[3]->currentText());
    // No pattern for these four keys means no search, and the list on show stays as it is.
    if (!pattern)
        return;
    if (CharacterList* list = characterDictionary()) {
        const characters::ListSearch s = characters::wubiPattern(*pattern);
        list->showxx(s.statement, s.columnMode, s.notFound);
    }
}

} // namespace mozhi
