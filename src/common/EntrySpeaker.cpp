/*
 * Keeps a small read-aloud button next to the pinyin of the entry on show. setEntry stores the
 * headword and pinyin, then refresh decides from the recordings whether the button is enabled and
 * what its hint says, and place decides where it stands and whether it is visible. After rideOn
 * the button lives inside a text view, and scrolling, layout, text changes and resizing all lead
 * back to place. Without a view, its position is left to whoever laid it out.
 */
#include "common/EntrySpeaker.h"

#include "common/Action.h"
#include "speech/ReadAloud.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>

namespace mozhi {

EntrySpeaker::EntrySpeaker(QWidget* parent, const QString& objectName, const QString& noun, const QString& readCaption)
    : QToolButton(parent), m_noun(noun), m_readCaption(readCaption) {
    setObjectName(objectName);
    setAutoRaise(true);
    setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    setIconSize(QSize(14, 14));
    setCursor(Qt::ArrowCursor);
    setVisible(false);
    onAction(this, &QToolButton::clicked, this, [this] { readaloud::read(m_headword, m_pinyin); });
}

void EntrySpeaker::setEntry(const QString& headword, const QString& pinyin) {
    m_headword = headword.trimmed();
    m_pinyin = pinyin.trimmed();
    // The top-level window can change when the button gets a new parent, so it is compared at
    // every entry and the event filter moves to the new one. Installing it only on a change keeps
    // a single filter in place.
    if (QWidget* w = window(); w != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = w;
        w->installEventFilter(this);
    }
    refresh();
    place();
}

void EntrySpeaker::refresh() {
    const QStringList files = readaloud::recordingsFor(m_headword, m_pinyin);
    setEnabled(!files.isEmpty());
    // The hint names what plays: the syllables of the pinyin, or the headword's own recording.
    if (!files.isEmpty() && files.first().contains(QLatin1String("/syllables/")))
        setToolTip(QStringLiteral("真人发音：") + m_pinyin);
    else if (!files.isEmpty())
        setToolTip(QStringLiteral("真人发音（整%1录音）").arg(m_noun));
    else if (!readaloud::realVoices())
        setToolTip(QStringLiteral("真人发音已在语音设置中关闭"));
    else
        setToolTip(QStringLiteral("此%1没有真人录音，请用“%2”").arg(m_noun, m_readCaption));
}

// Without a view, only visibility is decided, by the headword. On a view, an empty headword, an
// empty pinyin or one the view does not show gives an invalid rectangle, and the button hides.
void EntrySpeaker::place() {
    if (!m_pinyinEnd) {
        setVisible(!m_headword.isEmpty());
        return;
    }
    const QRect end = m_headword.isEmpty() || m_pinyin.isEmpty() ? QRect() : m_pinyinEnd(m_pinyin);
    if (!end.isValid()) {
        setVisible(false);
        return;
    }
    const QSize size = sizeHint();
    // Six pixels right of the text and centred on its line: an end at x 100 with its centre at y
    // 50 and a button 20 high give the position (106, 40).
    move(end.right() + 6, end.center().y() - size.height() / 2);
    resize(size);
    setVisible(true);
    raise();
}

template <typename View> void EntrySpeaker::ride(View* view) {
    // As a child of the viewport the button shares the coordinates of cursorRect, so place needs
    // no conversion. setParent also hides a widget; place shows it again.
    setParent(view->viewport());
    m_pinyinEnd = [view](const QString& pinyin) {
        // Finds the first occurrence in the document. The found cursor stands at the end of the
        // match, so its rectangle marks where the pinyin ends.
        const QTextCursor found = view->document()->find(pinyin);
        return found.isNull() ? QRect() : view->cursorRect(found);
    };
    auto replace = [this] { place(); };
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, replace);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, replace);
    connect(view->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, replace);
    // A new text of the same size moves no layout: look once the view has taken it.
    connect(view->document(), &QTextDocument::contentsChanged, this, replace, Qt::QueuedConnection);
    view->viewport()->installEventFilter(this);
}

void EntrySpeaker::rideOn(QPlainTextEdit* view) {
    ride(view);
}

void EntrySpeaker::rideOn(QTextEdit* view) {
    ride(view);
}

// The button watches two objects: its window, where activation refreshes the hint and enabled
// state, and the viewport it is a child of, where a resize may wrap the text anew and move the
// pinyin. Events are passed on, not consumed.
bool EntrySpeaker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedWindow && event->type() == QEvent::ActivationChange && m_watchedWindow->isActiveWindow() &&
        !m_headword.isEmpty())
        refresh();
    else if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QToolButton::eventFilter(watched, event);
}

} // namespace mozhi
