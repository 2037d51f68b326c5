#pragma once

#include <QDialog>

class QTimer;

namespace mozhi {

// The start-up picture: borderless, 450×300, centred. It plays "mozhi.wav" from the program
// folder if there is one; its timer or a click ends it with OK.
class SplashScreen : public QDialog {
    Q_OBJECT
public:
    static constexpr int Duration = 1500;

    explicit SplashScreen(const QString& programFolder, QWidget* parent = nullptr);
    QTimer* timer() const { return m_timer; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QTimer* m_timer = nullptr;
};

} // namespace mozhi
