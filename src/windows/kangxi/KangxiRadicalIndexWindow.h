#pragma once

#include <QDialog>

namespace mozhi {

// The Kangxi radical index: the radicals of "kangxi.db" as buttons grouped by stroke count. A
// radical goes to the Kangxi window and closes the index.
class KangxiRadicalIndexWindow : public QDialog {
    Q_OBJECT
public:
    explicit KangxiRadicalIndexWindow(QWidget* parent = nullptr);
    void choose(const QString& radical);
};

} // namespace mozhi
