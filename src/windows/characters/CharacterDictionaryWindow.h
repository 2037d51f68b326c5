#pragma once

#include "common/CrossLookup.h"
#include "common/ReferenceWindow.h"
#include "lookup/CharacterSearch.h"
#include "windows/characters/CharacterList.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableView;

namespace mozhi {

class EntrySpeaker;
class LinkLabel;
class ResultList;

// The character dictionary: the quick search by pinyin, radical or stroke count, the main search
// by five fields, the five index pickers that feed its list, and the entry of one character with
// its codes, strokes and explanations. Reads "hanzi.edt" and "hanzi.dbf" on the direct path.
class CharacterDictionaryWindow : public ReferenceWindow, public LookupTarget, public CharacterList {
    Q_OBJECT
public:
    explicit CharacterDictionaryWindow(QWidget* parent = nullptr);
    ~CharacterDictionaryWindow() override;

    // A list from elsewhere (a picker): shown, and the filter box lets go of its text.
    void showxx(const QString& statement, int columnMode, NotFound notFound) override;
    void showxx(const characters::ListSearch& search) { showxx(search.statement, search.columnMode, search.notFound); }
    void showeno(NotFound notFound);
    // Report mode 2 warns when the statement finds no character; 1 stays quiet. Whether one was shown.
    bool shownr(const QString& statement, int reportMode);
    void downcode(const QString& character);
    void setQuickSearch(const QString& text) override;
    void searchFromOutside(const QString& text) override;
    // "查找": the main search by the chosen field.
    void search();

    // The shell's shortcut: a desktop launcher for a program (see common/DesktopShortcut.h).
    static bool CreateShortcut(const QString& target, const QString& linkName, int folderNumber, const QString& folder);

    // Whether the current character has a stroke-order animation: the large character's hand
    // cursor is the record of it.
    bool hasAnimation() const;
    const QString& onlineAddress() const { return m_onlineAddress; }
    characters::CharacterFacts facts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSearchFrame();
    QWidget* buildIndexFrame();
    QWidget* buildListFrame();
    QWidget* buildEntryFrame();
    void buildMenus();
    void showRow(int row);
    void quickSearch(const QString& text);
    // Fills the list and shows its first row's entry; false when nothing was found.
    bool fillList(const QString& statement, int columnMode, NotFound notFound);
    // The character whose entry lists text as a traditional or variant form of its own; empty
    // when text is none.
    QString standardForm(const QString& text) const;
    // Shows the stroke-order window with the current character, when it has an animation.
    void showStrokeOrder(bool searchFirst);
    void copyBasic();
    void copyEntry();
    // The speaker beside the pinyin, for the character shown.

    QLineEdit* m_edit1 = nullptr;
    QList<QRadioButton*> m_fields;
    QLineEdit* m_editsc = nullptr;
    QTableView* m_list = nullptr;
    ResultList* m_model = nullptr;
    QGroupBox* m_entryFrame = nullptr;
    QLabel* m_hztu = nullptr;
    QLabel* m_zibs = nullptr;
    QLabel* m_zipy = nullptr;
    QLabel* m_ziwb86 = nullptr;
    QLabel* m_ziwb98 = nullptr;
    QLabel* m_zicode = nullptr;
    QLabel* m_zibhs = nullptr;
    QLabel* m_zibishun = nullptr;
    EntrySpeaker* m_speaker = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QAction* m_onlineItem = nullptr;
    QAction* m_copyBasicItem = nullptr;
    LinkLabel* m_label14 = nullptr;
    QString m_onlineAddress;
};

} // namespace mozhi
