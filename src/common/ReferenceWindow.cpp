/*
 * The common base of the dictionary windows: it holds the entry on show and the back, forward and
 * star actions. A subclass reports its entry through setCurrentEntry(), which refreshes the star
 * and starts a timer that passes the entry to the memory once control is back in the event loop.
 * The memory's notifier drives showStar() and showTrail() in return, so a change made in one
 * window reaches the others. The class also closes a window's companions with it and runs
 * firstActivation() once.
 */
#include "common/ReferenceWindow.h"

#include "common/Action.h"

#include <QAction>
#include <QCloseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <cmath>

namespace mozhi {

namespace {

// A five-pointed star, filled gold when the entry is in the notebook, an outline otherwise.
QIcon starIcon(bool on) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    // Ten corners, 36 degrees apart, alternate between the outer radius 15 and the inner 6.5.
    // Corner 0 lies at 90 degrees, which gives (16, 2), the tip at the top; corner 5 gives (16,
    // 23.5), the notch at the bottom.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 6.5 : 15.0;
        const double a = M_PI / 2 + i * M_PI / 5;
        star << QPointF(16 - r * std::cos(a), 17 - r * std::sin(a));
    }
    p.setPen(QPen(on ? QColor(0xc8, 0x8a, 0x00) : QColor(0x70, 0x70, 0x70), 2));
    p.setBrush(on ? QColor(0xff, 0xc1, 0x07) : QColor(Qt::transparent));
    p.drawPolygon(star);
    return QIcon(pixmap);
}

} // namespace

ReferenceWindow::ReferenceWindow(QWidget* parent) : QWidget(parent) {
    m_remember = new QTimer(this);
    m_remember->setSingleShot(true);
    // Fires when the event loop is next reached. Starting it again before that only restarts it,
    // so a window that reports its entry in several steps is remembered once, with the last facts.
    m_remember->setInterval(0);
    onAction(m_remember, &QTimer::timeout, this, &ReferenceWindow::remember);

    auto make = [this](const QString& text, const QString& name, const QKeySequence& keys) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setToolTip(text + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        // The shortcut works only for an action that belongs to a widget, so it is added here even
        // if no toolbar shows it.
        addAction(a);
        return a;
    };
    m_back = make(QStringLiteral("后退"), QStringLiteral("historyBack"), QKeySequence(Qt::ALT | Qt::Key_Left));
    m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_forward = make(QStringLiteral("前进"), QStringLiteral("historyForward"), QKeySequence(Qt::ALT | Qt::Key_Right));
    m_forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_star = make(QStringLiteral("加入生词本"), QStringLiteral("notebookStar"), QKeySequence(Qt::CTRL | Qt::Key_D));
    m_star->setCheckable(true);
    m_star->setEnabled(false);
    onAction(m_back, &QAction::triggered, this, [] { memory::goBack(); });
    onAction(m_forward, &QAction::triggered, this, [] { memory::goForward(); });
    onAction(m_star, &QAction::triggered, this, [this] {
        memory::toggleStar(ownId(), m_entry);
        showStar();
    });
    connect(&memory::notifier(), &memory::Notifier::notebookChanged, this, &ReferenceWindow::showStar);
    connect(&memory::notifier(), &memory::Notifier::trailMoved, this, &ReferenceWindow::showTrail);
    showTrail();
    showStar();
}

void ReferenceWindow::setCurrentHeadword(const QString& headword, const QString& pinyin, const QString& gloss) {
    // Reference and example stay empty for a window that reports only these three.
    setCurrentEntry({headword, pinyin, gloss, {}});
}

void ReferenceWindow::setCurrentEntry(const EntryFacts& entry) {
    // The star depends on the headword alone: a window that tells its entry twice (headword
    // first, then its facts) asks the notebook once.
    const bool starKnown = m_star->isEnabled() && entry.headword == m_entry.headword;
    // Must come after the comparison above, which needs the former headword.
    m_entry = entry;
    m_remember->start();
    if (!starKnown)
        showStar();
}

WindowId ReferenceWindow::ownId() const {
    // The window does not store its id but looks for itself in the window table. If it is not
    // there the result is WindowId::count, which has no key, so its entries are not remembered.
    for (int i = 0; i < int(WindowId::count); ++i)
        if (windows::find(WindowId(i)) == this)
            return WindowId(i);
    return WindowId::count;
}

void ReferenceWindow::remember() {
    // Tested when the timer fires: an entry set in a window that is still hidden then is not
    // recorded as a lookup.
    if (isVisible())
        memory::shown(ownId(), m_entry);
}

void ReferenceWindow::showStar() {
    // The headword is tested before ownId(), so the call from the constructor, with no entry yet,
    // does not search the window table.
    const bool remembered =
        memory::notebook() && !m_entry.headword.trimmed().isEmpty() && !memory::keyOf(ownId()).isEmpty();
    const bool starred = remembered && memory::isStarred(m_entry.headword);
    // Comes before the early return because it can change while the star does not: going from no
    // entry to an unstarred word enables the action, though starred is false both times.
    m_star->setEnabled(remembered);
    // Empty until the first call, which therefore sets the text and icon in any case.
    if (m_starDrawn && *m_starDrawn == starred)
        return;
    m_starDrawn = starred;
    m_star->setChecked(starred);
    m_star->setText(starred ? QStringLiteral("移出生词本") : QStringLiteral("加入生词本"));
    m_star->setToolTip(m_star->text() + QStringLiteral(" (Ctrl+D)"));
    m_star->setIcon(starIcon(starred));
}

void ReferenceWindow::showTrail() {
    m_back->setEnabled(memory::trail().canGoBack());
    m_forward->setEnabled(memory::trail().canGoForward());
}

void ReferenceWindow::addMemoryTools(QToolBar* tools) {
    tools->addSeparator();
    tools->addAction(m_back);
    tools->addAction(m_forward);
    tools->addAction(m_star);
}

void ReferenceWindow::closeEvent(QCloseEvent* event) {
    // Only companions that exist and are visible are closed; find() is not asked to create one.
    for (WindowId id : std::as_const(m_companions))
        if (QWidget* w = windows::find(id); w && w->isVisible())
            w->close();
    QWidget::closeEvent(event);
}

void ReferenceWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // ActivationChange also arrives when the window loses activation, hence the test for being
    // active. The flag is set before the work is handed over, so a further activation cannot start
    // it twice.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated) {
        m_activated = true;
        runOnActivation(this, [this] { firstActivation(); });
    }
}

} // namespace mozhi
