#pragma once

#include "common/SuiteWindow.h"
#include "lookup/WordSearch.h"
#include "store/Database.h"

#include <QWidget>
#include <memory>

class QPlainTextEdit;
class QTabWidget;

namespace mozhi {

class BoundList;

// Synonyms and antonyms: two lists of word groups from "riched.dll", and for a clicked group its
// partners and the word dictionary's meanings of the word and its first partners (from
// "ciyu.edt" and "ciyu.dbf"). Page 0 is the synonym tab, page 1 the antonym tab.
class SynonymsAntonymsWindow : public QWidget, public PagedWindow {
    Q_OBJECT
public:
    explicit SynonymsAntonymsWindow(QWidget* parent = nullptr);
    ~SynonymsAntonymsWindow() override;

    void selectPage(int page) override;
    void shownr(const QString& statement, words::Partners kind);

    // "搜近义词", "搜反义词", "刷新全部".
    void searchSynonyms();
    void searchAntonyms();
    void refreshAll();

private:
    void buildEntryMenu();
    bool reopen(BoundList& list, const QString& statement);
    std::optional<words::Meaning> meaningOf(const QString& item);

    Database m_riched;
    Database m_index;  // ciyu.edt
    Database m_detail; // ciyu.dbf
    std::unique_ptr<BoundList> m_synonyms;
    std::unique_ptr<BoundList> m_antonyms;
    QTabWidget* m_tabs = nullptr;
    QPlainTextEdit* m_memo = nullptr;
};

} // namespace mozhi
