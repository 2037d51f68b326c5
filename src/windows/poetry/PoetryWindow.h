#pragma once

#include "common/CrossLookup.h"
#include "common/ReferenceWindow.h"
#include "lookup/NotFound.h"
#include "store/Database.h"

#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTextEdit;

namespace mozhi {

class BoundQuery;
class LinkLabel;

// The poetry collection: quick, type-ahead and advanced searches, browsing by dynasty and
// author, and the whole collection; one poem at a time with the search word in red. Four live
// lists on "sici.idb"; the poems' texts in "sici.dbf"; the content search writes tmpid.
class PoetryWindow : public ReferenceWindow, public LookupTarget {
    Q_OBJECT
public:
    explicit PoetryWindow(QWidget* parent = nullptr);
    // Another window hands a title over (going back to a poem): the type-ahead box takes it.
    void searchFromOutside(const QString& text) override;
    ~PoetryWindow() override;

    void showxx(const QString& statement, NotFound mode);
    void shownr(const QString& statement);

    // "查找" of the quick search; "搜索" of the advanced search.
    void quickSearch();
    void advancedSearch();
    // A click on a dynasty of the browse-by-dynasty tab.
    void showDynasty(const QString& dynasty);

    const QString& highlightWord() const { return m_highlight; }
    QString entryText() const;

protected:
    void firstActivation() override;

private:
    QWidget* buildQuickSearch();
    QWidget* buildAdvancedSearch();
    QWidget* buildLists();
    QWidget* buildEntry();
    void buildEntryMenu();
    void typeAhead(const QString& text);
    void showRowOf(BoundQuery* list);
    void showWorks(const QString& author);
    void searchContent(const QString& text);
    QString selection() const;

    Database m_index; // sici.idb
    Database m_texts; // sici.dbf
    // After the connections: the lists' statements are finalised before the files close.
    std::unique_ptr<BoundQuery> m_uq1, m_uq2, m_uq3, m_uq4;

    QLineEdit* m_eso = nullptr;
    QRadioButton* m_byTitle = nullptr;
    QRadioButton* m_byAuthor = nullptr;
    QComboBox* m_cd = nullptr;
    QComboBox* m_tc = nullptr;
    QComboBox* m_lb = nullptr;
    QLineEdit* m_zz = nullptr;
    QLineEdit* m_bt = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QListWidget* m_dynasties = nullptr;
    QTableView* m_list1 = nullptr;
    QTableView* m_list2 = nullptr;
    QTableView* m_list3 = nullptr;
    QTableView* m_list4 = nullptr;
    QGroupBox* m_entryFrame = nullptr;
    QTextEdit* m_rc = nullptr;
    QAction* m_webItem = nullptr;
    LinkLabel* m_poemLabel = nullptr;

    QString m_highlight;
    QString m_poemId;
    QString m_author;
};

} // namespace mozhi
