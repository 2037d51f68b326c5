#pragma once

#include "common/ReferenceWindow.h"
#include "lookup/LiteratureSearch.h"
#include "store/Database.h"

#include <QIcon>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace mozhi {

// The classical literature library: the catalogue of categories, books and volumes ("zclb.db",
// with the literature key) loaded in stages into the browse tree, the four searches whose result
// the catalogue's work tables keep (also across runs) for the results tree, and the entry view
// of one text ("gdwx.dbf").
class LiteratureLibraryWindow : public ReferenceWindow {
    Q_OBJECT
public:
    explicit LiteratureLibraryWindow(QWidget* parent = nullptr);
    ~LiteratureLibraryWindow() override;

    // Builds the browse tree (once).
    void loadsj();
    // Rebuilds the results tree from tmplb, the current book first.
    void loadsj2();
    // Adds the catalogue rows under link as children of parent (top level when null).
    void TreeViewfill(qint64 link, QTreeWidgetItem* parent);
    // Shows the text a "select * from wenxue where id=n limit 1" statement selects.
    void shownr(const QString& statement);
    bool showEntryByRef(const QString& ref) override;
    // Colours the word red, then selects its first occurrence and gives the entry view the focus.
    void RearchAndReplace(const QString& word, const QString& replacement);
    // "查找" and Enter in eso.
    void search();

    const QString& highlightWord() const { return m_highlight; }
    qint64 currentBook() const { return m_currentBook; }
    bool isSearching() const { return m_searching; }
    QString entryText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildTop(QWidget* top);
    void buildEntry(QWidget* panel);
    void buildEntryMenu();
    QTreeWidgetItem* addNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& title, qint64 link,
                             qint64 count, bool first = false);
    void addMessage(const QString& text);
    void browseExpanded(QTreeWidgetItem* item);
    void browseClicked(QTreeWidgetItem* item);
    void resultExpanded(QTreeWidgetItem* item);
    void resultClicked(QTreeWidgetItem* item);
    void catalogueSearch(literature::SearchMode mode, const QString& text);
    void fullTextSearch(const QString& text);
    // Puts the links of a full-text search into the work tables and shows their books.
    void showFullTextResult(const QList<qint64>& links);
    // Makes the results tree the list of these books, the current book first.
    void showBooks(const RowTable& books);
    void setSearchControlsEnabled(bool enabled);
    literature::SearchMode selectedMode() const;
    void readFromCaret();
    void copyAll(bool tell);

    Database m_catalogue;
    Database m_texts;
    QRadioButton* m_modes[4] = {};
    QLineEdit* m_eso = nullptr;
    QPushButton* m_find = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_browse = nullptr;
    QTreeWidget* m_results = nullptr;
    QTextEdit* m_rc = nullptr;
    QIcon m_folderIcon;
    QIcon m_documentIcon;

    QString m_highlight;
    qint64 m_currentBook = 0;
    bool m_browseBuilt = false;
    bool m_searching = false;
};

} // namespace mozhi
