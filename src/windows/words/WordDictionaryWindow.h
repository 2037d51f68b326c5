#pragma once

#include "common/CrossLookup.h"
#include "common/ReferenceWindow.h"
#include "lookup/NotFound.h"
#include "lookup/WordSearch.h"
#include "store/Database.h"

#include <memory>

class QAction;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTextEdit;

namespace mozhi {

class BoundList;
class EntrySpeaker;
class LinkLabel;

// The word dictionary: every word in a live list, type-ahead by the beginning of a word, quick
// search by start, end, middle or meaning (the meaning's hits coloured red in each entry).
// Keeps its own connections to "ciyu.edt" (keyed) and "ciyu.dbf"; writes tmpid.
class WordDictionaryWindow : public ReferenceWindow, public LookupTarget {
    Q_OBJECT
public:
    explicit WordDictionaryWindow(QWidget* parent = nullptr);
    ~WordDictionaryWindow() override;

    void showxx(const QString& statement, NotFound mode);
    void showeno(NotFound mode);
    void shownr(const QString& statement);
    void searchFromOutside(const QString& text) override;

    // "查找" (or Enter in eso): the quick search in the chosen mode.
    void search();

    bool highlights() const { return m_highlight; }
    const QString& pageKey() const { return m_pageKey; }
    QString entryText() const;

protected:
    void firstActivation() override;

private:
    void buildSearchFrames(QWidget* top);
    void buildEntryMenu();
    void typeAhead(const QString& text);
    void meaningSearch(const QString& text);
    words::QuickMode mode() const;
    void openPage();

    Database m_index;  // ciyu.edt
    Database m_detail; // ciyu.dbf
    std::unique_ptr<BoundList> m_list;
    QRadioButton* m_modes[4] = {};
    QLineEdit* m_eso = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QGroupBox* m_entryFrame = nullptr;
    QTextEdit* m_rc = nullptr;
    EntrySpeaker* m_speaker = nullptr; // beside the pinyin line
    QAction* m_onlineItem = nullptr;
    LinkLabel* m_label2 = nullptr;
    QString m_pageKey;
    QString m_pinyin; // the entry's, for its syllables in a human voice
    bool m_highlight = false;
};

} // namespace mozhi
