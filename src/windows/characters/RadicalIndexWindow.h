#pragma once

#include <QDialog>

namespace mozhi {

// The radical index: a button for every radical, grouped by its stroke count. A radical goes
// into the character dictionary's quick search and closes the index.
class RadicalIndexWindow : public QDialog {
    Q_OBJECT
public:
    explicit RadicalIndexWindow(QWidget* parent = nullptr);
    void choose(const QString& radical);
};

} // namespace mozhi
