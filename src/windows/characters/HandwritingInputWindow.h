#pragma once

#include "windows/characters/HandwritingRecogniser.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QRect>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace mozhi {

class HandwritingPad;

namespace handwriting {
// Where a window (its frame) can go so as not to cover keepClear, inside screen: where it is when
// it covers nothing, else beside keepClear (right, left, below, above, the first that fits, as
// near its row or column as the screen allows); nothing when none fits.
std::optional<QPoint> asidePosition(const QRect& window, const QRect& keepClear, const QRect& screen);
} // namespace handwriting

// Handwriting input: a character drawn on the pad is recognised after every stroke and offered as
// a row of candidates. A candidate goes to the character dictionary as a list of that character
// (its entry shown); a double click also copies it. The pad stays open for the next character,
// moved aside from the entry it would cover, or closed when the screen has no room beside it.
class HandwritingInputWindow : public QDialog {
    Q_OBJECT
public:
    // Without a recogniser, zinnia with the Simplified Chinese model.
    explicit HandwritingInputWindow(QWidget* parent = nullptr, std::unique_ptr<HandwritingRecogniser> recogniser = {});
    ~HandwritingInputWindow() override;

    void choose(const QString& character);
    const QStringList& candidates() const { return m_candidates; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recognise();
    // Without a model, the candidate row gives way to a message saying so.
    bool checkModel();

    std::unique_ptr<HandwritingRecogniser> m_recogniser;
    HandwritingPad* m_pad = nullptr;
    QList<QPushButton*> m_buttons;
    QWidget* m_row = nullptr;
    QLabel* m_message = nullptr;
    QStringList m_candidates;
};

} // namespace mozhi
