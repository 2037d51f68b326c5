#pragma once

#include "common/CrossLookup.h"
#include "common/ReferenceWindow.h"
#include "lookup/IdiomSearch.h"
#include "lookup/NotFound.h"
#include "store/RowTable.h"
#include "windows/idioms/IdiomList.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace mozhi {

class EntrySpeaker;
class LinkLabel;
class ResultList;

// The idiom dictionary: type-ahead by pinyin or beginning, eight search modes, the idiom chain,
// and the puzzles window. Reads "chengyu.edt"/"chengyu.dbf" on the direct path; writes yy.
class IdiomDictionaryWindow : public ReferenceWindow, public LookupTarget, public IdiomList {
    Q_OBJECT
public:
    explicit IdiomDictionaryWindow(QWidget* parent = nullptr);
    ~IdiomDictionaryWindow() override;

    void showxx(const QString& statement, NotFound mode) override;
    void shownr(const QString& statement);
    void showno(NotFound mode);
    void searchFromOutside(const QString& text) override;

    // "查找": the mode search.
    void search();
    // "接龙": the idiom chain from the chain box.
    void startChain();
    void jlxx(const QString& startChar, int count);

    const QString& onlineAddress() const { return m_onlineAddress; }
    QString entryText() const;

private:
    // Fills the list and shows the first idiom; false when the statement finds nothing.
    bool fill(const QString& statement, NotFound mode);
    void buildSearchFrame(QWidget* top);
    void buildChainFrame(QWidget* top);
    void buildEntryMenu();
    void typeAhead(const QString& text);
    void showRow(int row, bool clicked);
    void showFull(const QString& id);
    // Shows the idiom a statement selects; returns its index row (empty when there is none).
    RowTable showEntry(const QString& statement, idioms::EntryFormat format);

    QLineEdit* m_soedit = nullptr;
    QComboBox* m_mode = nullptr;
    QLineEdit* m_jl = nullptr;
    QComboBox* m_count = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QTableView* m_list = nullptr;
    ResultList* m_model = nullptr;
    QGroupBox* m_entryFrame = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    EntrySpeaker* m_speaker = nullptr; // beside the pinyin line
    QAction* m_onlineItem = nullptr;
    LinkLabel* m_onlineLabel = nullptr;
    QString m_onlineAddress;
    QString m_pinyin; // the entry's, for its syllables in a human voice
};

} // namespace mozhi
