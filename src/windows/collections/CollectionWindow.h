#pragma once

#include "common/ReferenceWindow.h"
#include "common/SuiteWindow.h"
#include "store/Database.h"
#include "windows/collections/CollectionSpec.h"

#include <QWidget>
#include <memory>
#include <vector>

class QPlainTextEdit;
class QTabWidget;
class QTableView;

namespace mozhi {

class BoundQuery;

// One window of the short-text collections: one or two live lists on "riched.dll", a plain entry
// view, a search button per searchable field (asking through the search-text dialog) and
// "刷新全部". The six windows differ only by their table (CollectionSpec).
class CollectionWindow : public ReferenceWindow, public PagedWindow {
    Q_OBJECT
public:
    explicit CollectionWindow(collections::Collection which, QWidget* parent = nullptr);
    ~CollectionWindow() override;

    const collections::CollectionSpec& spec() const { return m_spec; }
    void search(int index);
    void refreshAll();
    // The two-list windows: shows the tab of a list.
    void selectPage(int page) override;
    QString entryText() const;
    // "list:id", as the entries shown are remembered.
    bool showEntryByRef(const QString& ref) override;

private:
    void openList(int index, const QString& statement, const QList<int>& widths);
    void showRow(int index);
    bool showEntry(int list, const QString& id);

    const collections::CollectionSpec& m_spec;
    Database m_db;
    // After the connection: the lists' statements are finalised before it closes.
    std::vector<std::unique_ptr<BoundQuery>> m_lists;
    QList<QTableView*> m_views;
    QTabWidget* m_tabs = nullptr;
    QPlainTextEdit* m_memo = nullptr;
};

// The six windows of the design, by name.
class SayingsWindow final : public CollectionWindow {
public:
    explicit SayingsWindow(QWidget* parent = nullptr) : CollectionWindow(collections::Collection::Mingyan, parent) {}
};
class TwoPartSayingsWindow final : public CollectionWindow {
public:
    explicit TwoPartSayingsWindow(QWidget* parent = nullptr) : CollectionWindow(collections::Collection::Xhy, parent) {}
};
class RiddlesWindow final : public CollectionWindow {
public:
    explicit RiddlesWindow(QWidget* parent = nullptr) : CollectionWindow(collections::Collection::Miyu, parent) {}
};
class DreamInterpretationWindow final : public CollectionWindow {
public:
    explicit DreamInterpretationWindow(QWidget* parent = nullptr)
        : CollectionWindow(collections::Collection::Meng, parent) {}
};
class BrainTeasersWindow final : public CollectionWindow {
public:
    explicit BrainTeasersWindow(QWidget* parent = nullptr)
        : CollectionWindow(collections::Collection::Naojin, parent) {}
};
class JokesWindow final : public CollectionWindow {
public:
    explicit JokesWindow(QWidget* parent = nullptr) : CollectionWindow(collections::Collection::Xiaohua, parent) {}
};

} // namespace mozhi
