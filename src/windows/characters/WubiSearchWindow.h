#pragma once

#include <QDialog>
#include <QList>

class QComboBox;

namespace mozhi {

// The Wubi search: four lists of keys, "Z" standing for any key. Every change lists the
// characters whose 1986 code fits in the character dictionary.
class WubiSearchWindow : public QDialog {
    Q_OBJECT
public:
    explicit WubiSearchWindow(QWidget* parent = nullptr);

private:
    void keysChanged();
    QList<QComboBox*> m_keys;
};

} // namespace mozhi
