#pragma once

#include <QDateTime>
#include <QMessageBox>
#include <QSize>
#include <QString>
#include <QUrl>
#include <memory>

class QWidget;

namespace mozhi {

// Everything a test cannot watch on a real desktop goes through one of these small seams. The
// program installs the real implementations (the defaults); tests install recording doubles.

enum class MessageKind { Warning, Information, Question, Error, Plain };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual QMessageBox::StandardButton show(MessageKind kind, QWidget* parent, const QString& title,
                                             const QString& text, QMessageBox::StandardButtons buttons) = 0;
};

class Browser {
public:
    virtual ~Browser() = default;
    // Whether the desktop took the address (a browser is there to show it).
    virtual bool open(const QUrl& address) = 0;
};

class Sound {
public:
    virtual ~Sound() = default;
    // Plays a WAV file without waiting; a missing or broken file is ignored.
    virtual void play(const QString& file) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
    // A number in [0, bound).
    virtual int random(int bound) = 0;
};

// The desktop the program shows on.
class Screen {
public:
    virtual ~Screen() = default;
    virtual QSize size() = 0;
    // The work area: the screen less the panels, where windows go.
    virtual QRect available() = 0;
    // Whether the desktop has a notification area for the tray icon (plain window managers and
    // some desktops have none): a window hidden to the tray must be able to come back.
    virtual bool hasTray() = 0;
};

namespace platform {

MessageBoxes& messages();
Browser& browser();
Sound& sound();
Clock& clock();
Screen& screen();

void setMessages(std::unique_ptr<MessageBoxes> seam);
void setBrowser(std::unique_ptr<Browser> seam);
void setSound(std::unique_ptr<Sound> seam);
void setClock(std::unique_ptr<Clock> seam);
void setScreen(std::unique_ptr<Screen> seam);
// Back to the real implementations.
void reset();

} // namespace platform

// The application title, used for the task bar and as the caption of the shell's message boxes.
inline QString appTitle() {
    return QStringLiteral("墨知大辞典");
}

// Shorthands for the message boxes every window uses.
void warn(QWidget* parent, const QString& text);
// A search that found nothing says so, in the words the dictionaries use.
void warnNoResult(QWidget* parent);
void inform(QWidget* parent, const QString& text);
void plainMessage(QWidget* parent, const QString& text);
bool askYesNo(QWidget* parent, const QString& title, const QString& text);
void showError(QWidget* parent, const QString& text);
// Opens an address in the browser; an empty address does nothing. Where no browser takes it, one
// message says so and gives the address.
void openAddress(const QString& address);

} // namespace mozhi
