/*
 * Turns a piece of text into a small window near a given point. The text is routed first: with
 * nothing to look up the window hides, a sentence is segmented into a list of distinct words, and
 * other text goes straight to the entry card. The current row of the list decides which word the
 * card shows, so both routes end at the card. Two timers can hide the window: a one-shot timer
 * started when the mouse leaves it, and a repeating one that looks how far away the mouse is.
 */
#include "windows/popup/SelectionPopup.h"

#include "common/Action.h"
#include "common/EntryCard.h"
#include "lookup/EntryText.h"
#include "lookup/InputForms.h"
#include "lookup/Language.h"
#include "store/DatabaseError.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace mozhi {

namespace {

// A text's words listed at most; the words of its first so many characters.
constexpr int kMostWords = 40;
constexpr int kSegmentedLength = 300;
// How long the mouse may be away before the pop-up closes.
constexpr int kCloseDelayMs = 500;
// The mouse farther than this from the pop-up for kAwayTicks looks of kAwayTickMs means the user
// has gone on with something else.
constexpr int kAwayMargin = 80;
constexpr int kAwayTickMs = 250;
constexpr int kAwayTicks = 6;

} // namespace

SelectionPopup::SelectionPopup(QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_finder(std::make_unique<finder::Finder>()) {
    setObjectName(QStringLiteral("selectionPopup"));
    // The program in which the text was selected keeps the keyboard focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setWindowTitle(QStringLiteral("取词"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("popupNote"));
    m_note->setWordWrap(true);
    m_note->hide();
    layout->addWidget(m_note);
    m_words = new QListWidget(this);
    m_words->setObjectName(QStringLiteral("popupWords"));
    m_words->setMaximumHeight(150);
    m_words->hide();
    layout->addWidget(m_words);
    m_card = new EntryCard(this);
    layout->addWidget(m_card, 1);
    resize(380, 300);

    m_closing = new QTimer(this);
    m_closing->setSingleShot(true);
    m_closing->setInterval(kCloseDelayMs);
    connect(m_closing, &QTimer::timeout, this, &QWidget::hide);
    m_away = new QTimer(this);
    m_away->setInterval(kAwayTickMs);
    connect(m_away, &QTimer::timeout, this, &SelectionPopup::watchMouse);
    // Row -1 means no current row and leaves the card as it is. The word comes from the item's
    // user data, because the row's text also holds pinyin and gloss.
    onAction(m_words, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_card->showWord(m_words->item(row)->data(Qt::UserRole).toString());
    });
    // The entry opened in its dictionary: the pop-up has done its work.
    connect(m_card, &EntryCard::openRequested, this, &QWidget::hide);
}

SelectionPopup::~SelectionPopup() = default;

bool SelectionPopup::showFor(const QString& text, const QPoint& pos) {
    const auto isHeadword = [this](const QString& w) {
        try {
            const std::optional<finder::Found> f = m_finder->find(w);
            return f && (f->in == finder::FoundIn::Idiom || f->in == finder::FoundIn::Word);
        } catch (const DatabaseError&) {
            // An unreadable dictionary counts as no match, so that routing still gives an answer.
            return false;
        }
    };
    m_route = selection::route(text, isHeadword, &forms::simplified);
    if (m_route.kind == selection::Kind::None) {
        hide();
        return false;
    }
    // Emptied on both routes; otherwise wordRows() would return an earlier sentence's rows for a
    // single entry.
    m_words->clear();
    m_words->hide();
    m_note->setVisible(m_route.cut);
    m_note->setText(QStringLiteral("所选文字太长，只查前 %1 字。").arg(selection::kMostRead));
    if (m_route.kind == selection::Kind::Sentence)
        fillWords(m_route.text);
    else
        m_card->showWord(m_route.text);
    placeAt(pos);
    show();
    raise();
    // The window is reused while open, so the count restarts and a new text gets the full away
    // time.
    m_awayTicks = 0;
    m_away->start();
    return true;
}

void SelectionPopup::fillWords(const QString& text) {
    const std::shared_ptr<const language::Engine> engine = language::shared();
    const QString part = text.left(kSegmentedLength);
    const language::Reading reading = language::read(*engine, part);
    QSet<QString> seen;
    for (std::size_t i = 0; i < reading.pieces.size(); ++i) {
        const segment::Piece& p = reading.pieces[i];
        if (p.kind != segment::Kind::Word && p.kind != segment::Kind::Unknown)
            continue;
        // Repeats are dropped by key before the dictionary is asked: a word occurring three times
        // costs one lookup and gives one row, at its first place in the text.
        const QString word = segment::keyOf(part, p, engine->words());
        if (seen.contains(word))
            continue;
        seen.insert(word);
        QString gloss;
        try {
            if (const std::optional<finder::Found> f = m_finder->find(word))
                gloss = meaningLines(f->gloss, 1).value(0).left(24);
        } catch (const DatabaseError&) {
            // a dictionary that cannot be read: the word without its gloss
        }
        auto* item = new QListWidgetItem(
            word + QLatin1Char('\t') + language::marked(reading.syllables[i]) + QLatin1Char('\t') + gloss, m_words);
        item->setData(Qt::UserRole, word);
        if (m_words->count() >= kMostWords)
            break;
    }
    m_words->setVisible(m_words->count() > 0);
    // Setting the row fires currentRowChanged, which fills the card; with no rows the card gets
    // the start of the text instead.
    if (m_words->count() > 0)
        m_words->setCurrentRow(0); // its entry below
    else
        m_card->showWord(text.left(selection::kLongestWord));
}

QStringList SelectionPopup::wordRows() const {
    QStringList rows;
    for (int i = 0; i < m_words->count(); ++i)
        rows << m_words->item(i)->text();
    return rows;
}

// Puts the window below and to the right of pos, flipping it to the other side where it would
// cross the edge of the usable area. With a right edge of 1919, pos.x 1800 and a width of 380,
// 1812 + 380 is too far, so x becomes 1800 - 380 - 12 = 1408.
void SelectionPopup::placeAt(const QPoint& pos) {
    adjustSize();
    const QScreen* screen = QGuiApplication::screenAt(pos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(pos, size());
    QPoint at = pos + QPoint(12, 16);
    if (at.x() + width() > area.right())
        at.setX(qMax(area.left(), pos.x() - width() - 12));
    if (at.y() + height() > area.bottom())
        at.setY(qMax(area.top(), pos.y() - height() - 16));
    move(at);
}

void SelectionPopup::watchMouse() {
    // Hiding the window does not stop this timer; it stops itself at the next tick.
    if (!isVisible()) {
        m_away->stop();
        return;
    }
    const bool near =
        frameGeometry().marginsAdded({kAwayMargin, kAwayMargin, kAwayMargin, kAwayMargin}).contains(QCursor::pos());
    // One look that finds the mouse near resets the count, so it takes six in a row, about 1.5
    // seconds, to close.
    m_awayTicks = near ? 0 : m_awayTicks + 1;
    if (m_awayTicks >= kAwayTicks)
        hide();
}

void SelectionPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}

// Coming back within the delay cancels the close that leaveEvent() started.
void SelectionPopup::enterEvent(QEnterEvent* event) {
    m_closing->stop();
    QFrame::enterEvent(event);
}

void SelectionPopup::leaveEvent(QEvent* event) {
    m_closing->start();
    QFrame::leaveEvent(event);
}

} // namespace mozhi
