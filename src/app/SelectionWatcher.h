#pragma once

#include <QClipboard>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QThread;
class QTimer;

namespace mozhi {

class SelectionPopup;

// 取词 as the user set it up (tts.ini [popup]): off until turned on; the text selected in another
// program (the X11 primary selection) or the text copied; and, so that ordinary selections stay
// quiet, a key that must be held (none, Ctrl, Alt or Shift).
struct PopupSettings {
    enum class Source { Selection, Clipboard };
    bool enabled = false;
    Source source = Source::Selection;
    Qt::KeyboardModifier modifier = Qt::NoModifier;

    static PopupSettings read();
    void write() const;
    bool operator==(const PopupSettings&) const = default;
};

// Watches the selection or the clipboard while 取词 is on, and shows the pop-up near the mouse
// with what was selected: once the selection has rested a moment, only when the key is held where
// one is asked for, not for the program's own selections, and not twice for the same text.
class SelectionWatcher : public QObject {
    Q_OBJECT
public:
    explicit SelectionWatcher(QObject* parent = nullptr);
    ~SelectionWatcher() override;

    const PopupSettings& settings() const { return m_settings; }
    // Applies the settings and keeps them in tts.ini. A selection source where selections cannot
    // be watched becomes the clipboard.
    void setSettings(const PopupSettings& settings);
    // Whether other programs' selections can be watched here (X11: yes; Wayland and others: no).
    static bool selectionWatchable();
    // Why the selection cannot be watched, for the setting that offers it; empty where it can.
    static QString whyNoSelection();

    SelectionPopup* popup();
    // The text taken from the watched source, shown now (the rest of the wait skipped); false
    // when nothing was shown. Tests and the bench call it after changing the selection.
    bool showNow();
    // Where the mouse is (tests put it where they want) and which keys are held.
    void setPointer(std::function<QPoint()> pointer);
    void setModifiers(std::function<Qt::KeyboardModifiers()> modifiers);
    // Whether the program itself holds the selection or clipboard (then nothing is shown). A test
    // that sets the text from inside the program says no.
    void setOwnership(std::function<bool(QClipboard::Mode)> owns);

signals:
    void shown(const QString& text);

private:
    void changed(QClipboard::Mode mode);
    void warmUp();

    PopupSettings m_settings;
    QTimer* m_rest = nullptr;
    SelectionPopup* m_popup = nullptr;
    QString m_last;
    std::function<QPoint()> m_pointer;
    std::function<Qt::KeyboardModifiers()> m_modifiers;
    std::function<bool(QClipboard::Mode)> m_owns;
    QThread* m_reading = nullptr; // the headwords being read, until done
};

} // namespace mozhi
