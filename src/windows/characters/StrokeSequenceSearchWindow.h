#pragma once

#include <QDialog>

class QLineEdit;

namespace mozhi {

// The stroke-sequence search: strokes in writing order, typed as the digits 1 to 5 or added by
// their buttons. Every change lists the characters that begin so in the character dictionary.
class StrokeSequenceSearchWindow : public QDialog {
    Q_OBJECT
public:
    explicit StrokeSequenceSearchWindow(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void strokesChanged(const QString& text);
    QLineEdit* m_strokes = nullptr;
};

} // namespace mozhi
