#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace mozhi {

// The exit confirmation of the main window's close button: hide to the tray or end the program,
// optionally remembered in tts.ini. The controls keep their state between showings.
class ExitDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExitDialog(QWidget* parent = nullptr);

    // "确定".
    void confirm();

protected:
    // Where the desktop has no notification area, hiding is not offered and the dialog says why.
    void showEvent(QShowEvent* event) override;

signals:
    // "退出程序" was confirmed.
    void endProgram();

private:
    QRadioButton* m_hide = nullptr;
    QRadioButton* m_quit = nullptr;
    QCheckBox* m_remember = nullptr;
    QLabel* m_noTray = nullptr;
};

} // namespace mozhi
