/*
 * Turns clipboard and selection changes into a pop-up for the changed text. QClipboard::changed
 * leads to changed(), which filters by the settings and restarts a rest timer; when that runs out,
 * showNow() checks ownership, key and text, and then asks the popup to show. Settings come from
 * tts.ini through PopupSettings, and switching the feature on also starts a background thread that
 * loads the headwords. The pointer, modifier and ownership queries are replaceable functions, so
 * the same path can be driven without a real mouse or another program.
 */
#include "app/SelectionWatcher.h"

#include "common/Action.h"
#include "lookup/Language.h"
#include "settings/TtsIni.h"
#include "windows/popup/SelectionPopup.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

namespace mozhi {

namespace {

const QString kSection = QStringLiteral("popup");
// A selection still being dragged changes many times; it is looked up once it rests this long.
constexpr int kRestMs = 300;

// These names are what tts.ini stores, and modifierOf() must know the same ones. A modifier
// outside the three is written as "none".
QString modifierName(Qt::KeyboardModifier m) {
    switch (m) {
    case Qt::ControlModifier:
        return QStringLiteral("ctrl");
    case Qt::AltModifier:
        return QStringLiteral("alt");
    case Qt::ShiftModifier:
        return QStringLiteral("shift");
    default:
        return QStringLiteral("none");
    }
}

// The match is exact, so "Ctrl" or an unknown word reads as no modifier, which means that no key
// is asked for.
Qt::KeyboardModifier modifierOf(const QString& name) {
    if (name == QLatin1String("ctrl"))
        return Qt::ControlModifier;
    if (name == QLatin1String("alt"))
        return Qt::AltModifier;
    if (name == QLatin1String("shift"))
        return Qt::ShiftModifier;
    return Qt::NoModifier;
}

} // namespace

PopupSettings PopupSettings::read() {
    PopupSettings s;
    // A missing entry reads as 0, and a number other than 1 also leaves the feature off.
    s.enabled = ttsini::readInt(kSection, QStringLiteral("Enabled"), 0) == 1;
    // A word other than "clipboard" falls back to the selection.
    s.source = ttsini::readString(kSection, QStringLiteral("Source"), QStringLiteral("selection")) ==
                       QLatin1String("clipboard")
                   ? Source::Clipboard
                   : Source::Selection;
    s.modifier = modifierOf(ttsini::readString(kSection, QStringLiteral("Modifier"), QStringLiteral("none")));
    return s;
}

void PopupSettings::write() const {
    ttsini::writeInt(kSection, QStringLiteral("Enabled"), enabled ? 1 : 0);
    ttsini::writeString(kSection, QStringLiteral("Source"),
                        source == Source::Clipboard ? QStringLiteral("clipboard") : QStringLiteral("selection"));
    ttsini::writeString(kSection, QStringLiteral("Modifier"), modifierName(modifier));
}

SelectionWatcher::SelectionWatcher(QObject* parent)
    : QObject(parent), m_pointer([] { return QCursor::pos(); }),
      m_modifiers([] { return QGuiApplication::queryKeyboardModifiers(); }), m_owns([](QClipboard::Mode mode) {
          const QClipboard* c = QGuiApplication::clipboard();
          return mode == QClipboard::Selection ? c->ownsSelection() : c->ownsClipboard();
      }) {
    m_rest = new QTimer(this);
    // Starting a running timer begins its wait again, so a burst of changes ends in a single
    // timeout.
    m_rest->setSingleShot(true);
    m_rest->setInterval(kRestMs);
    onAction(m_rest, &QTimer::timeout, this, [this] { showNow(); });
    QClipboard* clipboard = QGuiApplication::clipboard();
    connect(clipboard, &QClipboard::changed, this, &SelectionWatcher::changed);
    m_settings = PopupSettings::read();
    // Here the fallback to the clipboard stays in memory; tts.ini keeps the user's choice until
    // setSettings() writes.
    if (m_settings.source == PopupSettings::Source::Selection && !selectionWatchable())
        m_settings.source = PopupSettings::Source::Clipboard;
    if (m_settings.enabled)
        warmUp();
}

void SelectionWatcher::warmUp() {
    // The dictionaries' headwords, which a text's words are cut by, are read off the interface
    // thread once, before the first text is selected.
    if (m_reading)
        return;
    m_reading = QThread::create([] { language::shared(); });
    // The signal comes from the reading thread but the receiver lives in the interface thread, so
    // Qt queues the call there and m_reading is not changed from two threads. Once it is null
    // again, a later warmUp() may start another thread.
    connect(m_reading, &QThread::finished, this, [this] {
        m_reading->deleteLater();
        m_reading = nullptr;
    });
    m_reading->start(QThread::LowPriority);
}

SelectionWatcher::~SelectionWatcher() {
    // A program that ends while the headwords are read waits for them.
    if (m_reading) {
        // Destroying a QThread that is still running aborts the program, so the wait must come
        // before the delete.
        m_reading->wait();
        delete m_reading;
    }
    // The popup is made without a parent, so nothing else in the Qt object tree deletes it. It is
    // null if no text ever got that far, and deleting null does nothing.
    delete m_popup;
}

void SelectionWatcher::setSettings(const PopupSettings& settings) {
    m_settings = settings;
    // The source is corrected before write(), so tts.ini stores the source really in use.
    if (m_settings.source == PopupSettings::Source::Selection && !selectionWatchable())
        m_settings.source = PopupSettings::Source::Clipboard;
    m_settings.write();
    // With the last text forgotten, the same selection can be shown again under the new settings.
    m_last.clear();
    if (m_settings.enabled)
        warmUp();
    else if (m_popup)
        m_popup->hide();
}

bool SelectionWatcher::selectionWatchable() {
    return QGuiApplication::clipboard()->supportsSelection() &&
           !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QString SelectionWatcher::whyNoSelection() {
    if (selectionWatchable())
        return {};
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return QStringLiteral("Wayland 下程序看不到其他程序中选中的文字，只能复制取词（Ctrl+C）。");
    return QStringLiteral("此桌面不提供选中文字，只能复制取词（Ctrl+C）。");
}

SelectionPopup* SelectionWatcher::popup() {
    // Made on first demand, so a user who never looks up a selection does not pay for the window.
    if (!m_popup)
        m_popup = new SelectionPopup;
    return m_popup;
}

void SelectionWatcher::setPointer(std::function<QPoint()> pointer) {
    m_pointer = std::move(pointer);
}

void SelectionWatcher::setModifiers(std::function<Qt::KeyboardModifiers()> modifiers) {
    m_modifiers = std::move(modifiers);
}

void SelectionWatcher::setOwnership(std::function<bool(QClipboard::Mode)> owns) {
    m_owns = std::move(owns);
}

void SelectionWatcher::changed(QClipboard::Mode mode) {
    if (!m_settings.enabled)
        return;
    const QClipboard::Mode watched =
        m_settings.source == PopupSettings::Source::Selection ? QClipboard::Selection : QClipboard::Clipboard;
    if (mode != watched)
        return;
    // Each accepted change restarts the wait: with changes at 0, 100 and 250 ms, showNow() runs at
    // about 550 ms.
    m_rest->start();
}

bool SelectionWatcher::showNow() {
    // A direct call may come while the timer is running; stopping it keeps the same change from
    // being handled a second time.
    m_rest->stop();
    if (!m_settings.enabled)
        return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QClipboard::Mode mode =
        m_settings.source == PopupSettings::Source::Selection ? QClipboard::Selection : QClipboard::Clipboard;
    // The program's own selections are the user working in it, not asking.
    if (m_owns(mode))
        return false;
    // The key is tested when the rest is over, not when the text was selected, so it must still be
    // down about 300 ms after the last change. Further keys do no harm: Ctrl+Shift passes where
    // Ctrl is asked for.
    if (m_settings.modifier != Qt::NoModifier && !(m_modifiers() & m_settings.modifier))
        return false;
    const QString text = clipboard->text(mode);
    // Trimming serves the emptiness test alone. The comparison uses the text as it came, so "word"
    // and "word " count as different.
    if (text.trimmed().isEmpty() || text == m_last)
        return false;
    // Remembered before the popup is asked, so a text it has nothing to show for is not tried
    // again until another text comes between or the settings are applied anew.
    m_last = text;
    if (!popup()->showFor(text, m_pointer()))
        return false;
    emit shown(text);
    return true;
}

} // namespace mozhi
