#pragma once

#include "common/CrossLookup.h"
#include "lookup/Everything.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;

namespace mozhi {

// 查全部: one search box over every dictionary. As the user types, one list shows the best few
// hits of each dictionary, grouped under its name, each with a line of gloss; Enter or a double
// click opens the entry in its dictionary, and a group's "更多" row opens that dictionary's own
// search with the text. Text in any form: traditional characters, pinyin with tones or initials,
// full-width letters (everything::read).
class SearchEverythingWindow : public QWidget, public LookupTarget {
    Q_OBJECT
public:
    explicit SearchEverythingWindow(QWidget* parent = nullptr);
    ~SearchEverythingWindow() override;

    // The box takes the text, and the list shows what it finds.
    void searchFromOutside(const QString& text) override;
    // The list for a text, the box left as it is (the main window's box types here).
    void search(const QString& text);
    // Moves the current row by step, over the group headings; the first hit when none is.
    void moveCurrent(int step);
    // Opens the current row (the first hit when none is current); false when there is none.
    bool openCurrent();
    // What the list shows, for tests: each group's label, then its rows ("headword\tgloss",
    // "更多…" for the row that opens the dictionary's own search).
    QStringList rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool open(QTreeWidgetItem* item);
    QTreeWidgetItem* firstHit() const;

    QLineEdit* m_edit = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_status = nullptr;
    std::unique_ptr<everything::Searcher> m_searcher;
    QString m_text; // the text the list shows
    bool m_prepared = false;
};

// Keys typed into a search box that move and open the rows of the search window (Up, Down,
// Page keys, Enter, Escape hides the window): for the window's own box and the main window's.
bool steerSearchWindow(SearchEverythingWindow* window, QEvent* event);

} // namespace mozhi
