/*
 * Asks whether closing the program should hide it or end it, and carries out the answer. Each
 * showing first fits the choices to the desktop, since hiding needs a notification area.
 * Confirming stores the choice if asked to, then either hides the main window directly or emits
 * endProgram(), leaving the actual exit to whoever is connected. Cancelling does neither and
 * stores nothing.
 */
#include "app/ExitDialog.h"

#include "app/MainWindow.h"
#include "common/Action.h"
#include "common/Platform.h"
#include "common/Widgets.h"
#include "common/Windows.h"
#include "settings/TtsIni.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mozhi {

ExitDialog::ExitDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fqueren"));
    setWindowTitle(QStringLiteral("墨知大辞典"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    m_hide = new QRadioButton(QStringLiteral("隐藏到任务栏通知区域"), this);
    m_hide->setObjectName(QStringLiteral("RadioButton1"));
    m_hide->setChecked(true);
    m_quit = new QRadioButton(QStringLiteral("退出程序"), this);
    m_quit->setObjectName(QStringLiteral("RadioButton2"));
    m_remember = new QCheckBox(QStringLiteral("记住选择,下次不再提醒"), this);
    m_remember->setObjectName(QStringLiteral("CheckBox1"));
    root->addWidget(m_hide);
    root->addWidget(m_quit);
    root->addWidget(m_remember);
    m_noTray = new QLabel(QStringLiteral("此桌面没有任务栏通知区域：程序隐藏后无法从托盘找回，只能退出。"), this);
    m_noTray->setObjectName(QStringLiteral("noTrayLabel"));
    m_noTray->setWordWrap(true);
    m_noTray->hide();
    root->addWidget(m_noTray);
    const auto [buttons, ok, cancel] = okCancelRow(this);
    root->addLayout(buttons);
    onAction(ok, &QPushButton::clicked, this, &ExitDialog::confirm);
    onAction(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(300, 150);
    windows::centreOnDesktop(this);
}

void ExitDialog::showEvent(QShowEvent* event) {
    // Asked at every showing, not once in the constructor, because the dialog object is reused and
    // the answer may have changed.
    const bool tray = platform::screen().hasTray();
    m_hide->setEnabled(tray);
    m_noTray->setVisible(!tray);
    // The radio buttons share a parent and so exclude each other: checking this one clears the
    // disabled one, which confirm() would otherwise still act on. A later showing with a tray
    // enables hiding again but leaves this choice checked.
    if (!tray && m_hide->isChecked())
        m_quit->setChecked(true);
    // The wrapped notice needs extra height: if it takes 34 pixels at width 280, the dialog
    // becomes 150 + 34 + 6 = 190 high.
    setFixedSize(300, tray ? 150 : 150 + m_noTray->heightForWidth(280) + 6);
    QDialog::showEvent(event);
}

void ExitDialog::confirm() {
    if (m_remember->isChecked()) { // failures to write are ignored; the choice still happens
        ttsini::writeInt(QStringLiteral("quren"), QStringLiteral("quit"), m_hide->isChecked() ? 0 : 1);
        ttsini::writeInt(QStringLiteral("quren"), QStringLiteral("noask"), 1);
    }
    if (m_hide->isChecked()) {
        if (auto* main = windows::get<MainWindow>(WindowId::Main))
            main->hideToTray();
        accept();
        return;
    }
    // The dialog is closed before the signal goes out, so directly connected slots run with it
    // already hidden.
    accept();
    emit endProgram();
}

} // namespace mozhi
