#pragma once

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
class Tfcollection : public QWidget, public PagedWindow {
    Q_OBJECT
public:
    explicit Tfcollection(collections::Collection which, QWidget* parent = nullptr);
    ~Tfcollection() override;

    const collections::CollectionSpec& spec() const { return m_spec; }
    void search(int index);
    void refreshAll();
    // The two-list windows: shows the tab of a list.
    void selectPage(int page) override;
    QString entryText() const;

private:
    void openList(int index, const QString& statement, const QList<int>& widths);
    void showRow(int index);

    const collections::CollectionSpec& m_spec;
    Database m_db;
    // After the connection: the lists' statements are finalised before it closes.
    std::vector<std::unique_ptr<BoundQuery>> m_lists;
    QList<QTableView*> m_views;
    QTabWidget* m_tabs = nullptr;
    QPlainTextEdit* m_memo = nullptr;
};

// The six windows of the design, by name.
class Tfmingyan final : public Tfcollection {
public:
    explicit Tfmingyan(QWidget* parent = nullptr) : Tfcollection(collections::Collection::Mingyan, parent) {}
};
class Tfxhy final : public Tfcollection {
public:
    explicit Tfxhy(QWidget* parent = nullptr) : Tfcollection(collections::Collection::Xhy, parent) {}
};
class Tfmiyu final : public Tfcollection {
public:
    explicit Tfmiyu(QWidget* parent = nullptr) : Tfcollection(collections::Collection::Miyu, parent) {}
};
class Tfmeng final : public Tfcollection {
public:
    explicit Tfmeng(QWidget* parent = nullptr) : Tfcollection(collections::Collection::Meng, parent) {}
};
class Tfnaojin final : public Tfcollection {
public:
    explicit Tfnaojin(QWidget* parent = nullptr) : Tfcollection(collections::Collection::Naojin, parent) {}
};
class Tfxiaohua final : public Tfcollection {
public:
    explicit Tfxiaohua(QWidget* parent = nullptr) : Tfcollection(collections::Collection::Xiaohua, parent) {}
};

} // namespace mozhi
