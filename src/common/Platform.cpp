/*
 * Connects the program to the desktop: message boxes, browser, sound, clock and screen. Each
 * service sits in a slot of one shared Seams object; the accessor creates the real implementation
 * when its slot is empty, and a setter puts another in its place. The shorthands at the end go
 * through these accessors, so an installed double sees their messages and addresses as well.
 */
#include "common/Platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QSoundEffect>
#include <QSystemTrayIcon>

namespace mozhi {

namespace {

class RealMessageBoxes final : public MessageBoxes {
public:
    QMessageBox::StandardButton show(MessageKind kind, QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons) override {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (kind) {
        case MessageKind::Warning:
            icon = QMessageBox::Warning;
            break;
        case MessageKind::Information:
            icon = QMessageBox::Information;
            break;
        case MessageKind::Question:
            icon = QMessageBox::Question;
            break;
        case MessageKind::Error:
            icon = QMessageBox::Critical;
            break;
        case MessageKind::Plain:
            break;
        }
        // The window the user was in gets the focus and the front place back when the box
        // closes, even when the box belongs to another window (the puzzles list their results
        // through the idiom dictionary, whose box would otherwise leave that window in front).
        QPointer<QWidget> active = QApplication::activeWindow();
        // exec() below runs its own event loop, in which the window remembered above may be
        // deleted; the QPointer then turns null and the window is left alone.
        QMessageBox box(icon, title, text, buttons, parent);
        // A box with short lines would be narrower than its title, which the window manager then
        // cuts off: keep room for the title and the frame's buttons.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
            const int titleWidth = box.fontMetrics().horizontalAdvance(title) + 140;
            // A spacer of no height in a new last row, spanning all columns, sets the least width
            // without adding visible space. A title 100 pixels wide makes the grid at least 240
            // wide.
            grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                          1, grid->columnCount());
        }
        const auto answer = QMessageBox::StandardButton(box.exec());
        if (active && active->isVisible()) {
            active->raise();
            active->activateWindow();
        }
        return answer;
    }
};

class RealBrowser final : public Browser {
public:
    bool open(const QUrl& address) override { return QDesktopServices::openUrl(address); }
};

class RealSound final : public Sound {
public:
    void play(const QString& file) override {
        // Checked before the effect is created, so a missing file does not set up any audio
        // object.
        if (!QFileInfo::exists(file))
            return;
        if (!m_effect)
            m_effect = std::make_unique<QSoundEffect>();
        // play() returns at once, so the effect is kept as a member to outlive the call. The one
        // effect is reused, and a new file takes the place of the earlier source.
        m_effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
        m_effect->play();
    }

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

class RealClock final : public Clock {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
    // A bound of 0 or less gives 0, where there is no number to draw; a bound of 6 gives 0 to 5.
    int random(int bound) override { return bound > 0 ? int(QRandomGenerator::global()->bounded(bound)) : 0; }
};

class RealScreen final : public Screen {
public:
    QSize size() override {
        const QScreen* s = QGuiApplication::primaryScreen();
        // Without a primary screen the size falls back to a usable one, while available() returns
        // a null rectangle that callers can recognise.
        return s ? s->geometry().size() : QSize(1024, 768);
    }
    QRect available() override {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->availableGeometry() : QRect();
    }
    bool hasTray() override { return QSystemTrayIcon::isSystemTrayAvailable(); }
};

// An empty slot stands for the real implementation that has not been needed yet.
struct Seams {
    std::unique_ptr<MessageBoxes> messages;
    std::unique_ptr<Browser> browser;
    std::unique_ptr<Sound> sound;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Screen> screen;
};

Seams& seams() {
    static Seams s;
    return s;
}

// Real has to be named by the caller, while Seam follows from the slot. The reference returned is
// good only until the slot is set again or reset.
template <typename Real, typename Seam> Seam& getOr(std::unique_ptr<Seam>& slot) {
    if (!slot)
        slot = std::make_unique<Real>();
    return *slot;
}

} // namespace

namespace platform {

MessageBoxes& messages() {
    return getOr<RealMessageBoxes>(seams().messages);
}
Browser& browser() {
    return getOr<RealBrowser>(seams().browser);
}
Sound& sound() {
    return getOr<RealSound>(seams().sound);
}
Clock& clock() {
    return getOr<RealClock>(seams().clock);
}
Screen& screen() {
    return getOr<RealScreen>(seams().screen);
}

// The slot owns what it is given and destroys what it held. Passing null brings the real
// implementation back at the next use; the same holds for the other setters.
void setMessages(std::unique_ptr<MessageBoxes> seam) {
    seams().messages = std::move(seam);
}
void setBrowser(std::unique_ptr<Browser> seam) {
    seams().browser = std::move(seam);
}
void setSound(std::unique_ptr<Sound> seam) {
    seams().sound = std::move(seam);
}
void setClock(std::unique_ptr<Clock> seam) {
    seams().clock = std::move(seam);
}
void setScreen(std::unique_ptr<Screen> seam) {
    seams().screen = std::move(seam);
}

void reset() {
    // Destroys all five at once, so references taken from the accessors before must not be used
    // afterwards.
    seams() = Seams{};
}

} // namespace platform

void warn(QWidget* parent, const QString& text) {
    platform::messages().show(MessageKind::Warning, parent, appTitle(), text, QMessageBox::Ok);
}

void warnNoResult(QWidget* parent) {
    warn(parent, QStringLiteral("没有检索结果,请检查输入内容是否有误?"));
}

void inform(QWidget* parent, const QString& text) {
    platform::messages().show(MessageKind::Information, parent, appTitle(), text, QMessageBox::Ok);
}

void plainMessage(QWidget* parent, const QString& text) {
    platform::messages().show(MessageKind::Plain, parent, appTitle(), text, QMessageBox::Ok);
}

bool askYesNo(QWidget* parent, const QString& title, const QString& text) {
    // Any answer other than Yes counts as no.
    return platform::messages().show(MessageKind::Question, parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void showError(QWidget* parent, const QString& text) {
    platform::messages().show(MessageKind::Error, parent, appTitle(), text, QMessageBox::Ok);
}

void openAddress(const QString& address) {
    // An address of nothing but spaces counts as empty.
    if (address.trimmed().isEmpty())
        return;
    if (!platform::browser().open(QUrl(address)))
        warn(nullptr, QStringLiteral("无法打开浏览器。请在浏览器中打开：\n") + address);
}

} // namespace mozhi
