/*
 * Shows one dictionary entry in a small frame and lets the user hear it, star it or open it. A
 * look-up goes through the finder, a second time with simplified text if needed, and its result is
 * kept in m_found, from which the labels are filled and on which the buttons act. Each look-up
 * first empties the card, so nothing of the previous entry can remain. The star is redrawn from
 * the notebook whenever the notebook's notifier reports a change. The conversion to simplified
 * text is one setting shared by all cards.
 */
#include "common/EntryCard.h"

#include "common/Action.h"
#include "common/Memory.h"
#include "common/Windows.h"
#include "lookup/InputForms.h"
#include "speech/ReadAloud.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace mozhi {

namespace {

// The reference leads to one function object for the whole program, made on first use;
// setSimplifier writes through it and showWord calls through it.
std::function<QString(const QString&)>& simplifier() {
    static std::function<QString(const QString&)> simplify = forms::simplified;
    return simplify;
}

// English leaves the switch and shares the last return, so the function returns on every path.
// With no default case, a compiler that checks enum switches can point out a new dictionary that
// has no case here.
WindowId windowOf(finder::FoundIn in) {
    switch (in) {
    case finder::FoundIn::Idiom:
        return WindowId::IdiomDictionary;
    case finder::FoundIn::Word:
        return WindowId::WordDictionary;
    case finder::FoundIn::Character:
        return WindowId::CharacterDictionary;
    case finder::FoundIn::English:
        break;
    }
    return WindowId::EnglishDictionary;
}

// Must be kept in step with windowOf: a dictionary added to one and not the other would get the
// English name or the English window.
QString nameOf(finder::FoundIn in) {
    switch (in) {
    case finder::FoundIn::Idiom:
        return QStringLiteral("成语词典");
    case finder::FoundIn::Word:
        return QStringLiteral("汉语词典");
    case finder::FoundIn::Character:
        return QStringLiteral("新华字典");
    case finder::FoundIn::English:
        break;
    }
    return QStringLiteral("英语词典");
}

// The entry's text as the card shows it: the English dictionary's parts on lines of their own,
// an idiom's example after its meaning.
QString cardText(const finder::Found& f) {
    QString text = f.gloss;
    // Only English text is split at "||": "n. run||v. go" becomes two lines. In the other
    // dictionaries the same characters stay as they are.
    if (f.in == finder::FoundIn::English)
        text.replace(QLatin1String("||"), QLatin1String("\n"));
    // Trimming comes after both replacements so that line breaks they leave at the ends go too: an
    // English "||go" becomes "\ngo" and then "go".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text = text.trimmed();
    // The test is made on the trimmed example, so one of blanks alone adds no heading. The
    // dictionary is not checked: whichever entry carries an example gets it shown.
    if (!f.example.trimmed().isEmpty())
        text += QStringLiteral("\n\n【例句】") + f.example.trimmed();
    return text;
}

} // namespace

void EntryCard::setSimplifier(std::function<QString(const QString&)> simplify) {
    // Calling an empty std::function throws, so an empty one is replaced by the default here and
    // showWord can call without a check. Entries already shown stay as they are; the next look-up
    // of each card uses the new conversion.
    simplifier() = simplify ? std::move(simplify) : forms::simplified;
}

EntryCard::EntryCard(QWidget* parent) : QFrame(parent), m_finder(std::make_unique<finder::Finder>()) {
    setObjectName(QStringLiteral("entryCard"));
    setFrameShape(QFrame::StyledPanel);

    m_headword = new QLabel(this);
    m_headword->setObjectName(QStringLiteral("cardHeadword"));
    QFont big = m_headword->font();
    // Relative to the label's own font, so the headword grows with it: 10 points become 18.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    m_headword->setFont(big);
    m_headword->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_pinyin = new QLabel(this);
    m_pinyin->setObjectName(QStringLiteral("cardPinyin"));
    m_pinyin->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pinyin->setWordWrap(true);

    m_read = new QToolButton(this);
    m_read->setObjectName(QStringLiteral("cardRead"));
    m_read->setAutoRaise(true);
    m_read->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    m_read->setToolTip(QStringLiteral("朗读"));
    onAction(m_read, &QToolButton::clicked, this, [this] { read(); });

    m_star = new QToolButton(this);
    m_star->setObjectName(QStringLiteral("cardStar"));
    m_star->setAutoRaise(true);
    m_star->setCheckable(true);
    m_star->setStyleSheet(QStringLiteral("QToolButton { color: #d4a000; font-size: 18px; }"));
    // A checkable button flips its own checked state on a click, before this slot runs; toggleStar
    // ends in showStar, which sets the state again from the notebook.
    onAction(m_star, &QToolButton::clicked, this, [this] { toggleStar(); });

    m_source = new QLabel(this);
    m_source->setObjectName(QStringLiteral("cardSource"));
    m_source->setStyleSheet(QStringLiteral("color: #707070;"));

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("cardText"));
    m_text->setReadOnly(true);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setMinimumHeight(60);

    m_open = new QPushButton(QStringLiteral("在词典中打开"), this);
    m_open->setObjectName(QStringLiteral("cardOpen"));
    onAction(m_open, &QPushButton::clicked, this, [this] { openInDictionary(); });

    auto* head = new QHBoxLayout;
    head->addWidget(m_headword);
    head->addWidget(m_read);
    head->addWidget(m_star);
    head->addStretch();
    auto* foot = new QHBoxLayout;
    foot->addWidget(m_source);
    foot->addStretch();
    foot->addWidget(m_open);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 6);
    root->setSpacing(4);
    root->addLayout(head);
    root->addWidget(m_pinyin);
    // The text alone has a stretch factor, so it takes the spare height when the card grows.
    root->addWidget(m_text, 1);
    root->addLayout(foot);

    connect(&memory::notifier(), &memory::Notifier::notebookChanged, this, [this] { showStar(); });
    // Has to come last: clear and the showStar it calls use the widgets made above.
    clear();
}

EntryCard::~EntryCard() = default;

// Resets m_found before calling showStar, which reads it to decide whether the star is visible.
// The placeholder is left alone and appears because the text is now empty. The open button is only
// disabled, while the read and star buttons are hidden. No signal is emitted.
void EntryCard::clear() {
    m_found.reset();
    m_asked.clear();
    m_headword->clear();
    m_pinyin->clear();
    m_pinyin->hide();
    m_source->clear();
    m_text->clear();
    m_read->setEnabled(false);
    m_read->hide();
    m_open->setEnabled(false);
    showStar();
}

void EntryCard::setPlaceholder(const QString& text) {
    m_text->setPlaceholderText(text);
}

bool EntryCard::showWord(const QString& text) {
    const QString asked = text.trimmed();
    std::optional<finder::Found> found = m_finder->find(asked);
    if (!found) {
        const QString simplified = simplifier()(asked);
        // A second search is made only when the conversion changed something; otherwise it would
        // repeat the one that just failed.
        if (simplified != asked)
            found = m_finder->find(simplified);
    }
    // Emptied only after the searches, whose result waits in a local. The trimmed text is a local
    // too, so passing the card's own asked() in is fine although clear empties m_asked.
    clear();
    // Keeps what was asked for, not the simplified form, even when the simplified form found the
    // entry.
    m_asked = asked;
    m_found = std::move(found);
    if (m_found) {
        m_headword->setText(m_found->headword);
        m_pinyin->setText(m_found->pinyin.trimmed());
        m_pinyin->setVisible(!m_found->pinyin.trimmed().isEmpty());
        m_source->setText(nameOf(m_found->in));
        m_text->setPlainText(cardText(*m_found));
        m_read->setEnabled(true);
        m_read->show();
        // dictionaryWindow has a value here because m_found is set. The button stays disabled when
        // no window is registered for that dictionary.
        m_open->setEnabled(windows::find(*dictionaryWindow()) != nullptr);
    } else if (!asked.isEmpty()) {
        // A word without an entry can still be read aloud, from m_asked; the open button stays
        // disabled from clear. Blank input skips this branch too and leaves the empty card with
        // its placeholder.
        m_headword->setText(asked);
        m_text->setPlainText(QStringLiteral("词典中没有此词。"));
        m_read->setEnabled(true);
        m_read->show();
    }
    showStar();
    // Sent on every look-up, with an empty headword when nothing was found, and only after the
    // card is filled, so a receiver sees the new entry.
    emit entryShown(headword());
    return m_found.has_value();
}

QString EntryCard::headword() const {
    return m_found ? m_found->headword : QString();
}

QString EntryCard::pinyin() const {
    return m_found ? m_found->pinyin : QString();
}

std::optional<WindowId> EntryCard::dictionaryWindow() const {
    if (!m_found)
        return std::nullopt;
    return windowOf(m_found->in);
}

bool EntryCard::openInDictionary() {
    if (!m_found)
        return false;
    // The signal goes out whether or not the window can then be opened; only the return value
    // tells that.
    emit openRequested(m_found->headword);
    return memory::reopen(memory::keyOf(*dictionaryWindow()), m_found->headword);
}

void EntryCard::showStar() {
    // Without a notebook there is nothing to star into.
    const bool can = memory::notebook() != nullptr && m_found.has_value();
    m_star->setVisible(can);
    if (!can)
        return;
    // The notebook is asked by headword alone, without the dictionary it came from.
    const bool starred = memory::isStarred(m_found->headword);
    m_star->setChecked(starred);
    m_star->setText(starred ? QStringLiteral("★") : QStringLiteral("☆"));
    m_star->setToolTip(starred ? QStringLiteral("已在生词本中，点击移出") : QStringLiteral("加入生词本"));
}

void EntryCard::toggleStar() {
    if (!m_found)
        return;
    const finder::Found& f = *m_found;
    memory::toggleStar(windowOf(f.in), {f.headword, f.pinyin, f.gloss, QString(), f.example});
    showStar();
}

// English headwords go to the English voice. Other entries are read with their pinyin, which can
// settle how a character with several readings sounds. With no entry, the text asked for is read
// without pinyin.
void EntryCard::read() {
    if (m_found && m_found->in == finder::FoundIn::English)
        readaloud::speak(m_found->headword, Voice::English);
    else if (m_found)
        readaloud::read(m_found->headword, m_found->pinyin);
    else
        readaloud::read(m_asked);
}

} // namespace mozhi
