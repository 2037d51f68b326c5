#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace mozhi {

// The idiom puzzles: a fill-in pattern of up to four characters, a reduplication type, and a
// doubled character. Each search writes its summary here and lists its idioms in the idiom
// dictionary.
class IdiomPuzzlesWindow : public QDialog {
    Q_OBJECT
public:
    explicit IdiomPuzzlesWindow(QWidget* parent = nullptr);

    void findFillIn();
    void findType();
    void findDoubled();
    // Writes the summary of a statement's result into the text view.
    void showci(const QString& statement, const QString& label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void list(const QString& statement);

    QList<QLineEdit*> m_boxes; // e1 to e4
    QComboBox* m_type = nullptr;
    QLineEdit* m_e5 = nullptr;
    QPlainTextEdit* m_fm = nullptr;
};

} // namespace mozhi
