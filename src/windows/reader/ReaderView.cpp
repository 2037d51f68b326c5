/*
 * Draws a segmented text as wrapped lines of boxes, with optional pinyin and tone colours, and
 * reports clicks on words. The text is set first; its pieces then arrive in chunks, each laid out
 * after the boxes already there, so painting can begin before the last chunk. Layout fills a list
 * of boxes in text order and a list of lines, each with its top and the number of its first box;
 * painting, hit testing and scrolling read these lists. A new size, pinyin mode or width lays the
 * text out again, while tone colours and the selection need just a repaint.
 */
#include "windows/reader/ReaderView.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace mozhi {

namespace reader {

// The first letter with a tone mark decides; failing that a final digit from 1 to 5, and otherwise
// the result is 5, the neutral tone. So "hǎo" and "hao3" give 3, while "ma" and an empty syllable
// give 5.
int toneOf(QStringView syllable) {
    static const QString marks[4] = {QStringLiteral("āēīōūǖĀĒĪŌŪǕ"), QStringLiteral("áéíóúǘÁÉÍÓÚǗńḿ"),
                                     QStringLiteral("ǎěǐǒǔǚǍĚǏǑǓǙňǹ"), QStringLiteral("àèìòùǜÀÈÌÒÙǛ")};
    for (const QChar c : syllable)
        for (int t = 0; t < 4; ++t)
            if (marks[t].contains(c))
                return t + 1;
    if (!syllable.isEmpty()) {
        const QChar last = syllable.back();
        if (last >= QLatin1Char('1') && last <= QLatin1Char('5'))
            return last.unicode() - '0';
    }
    return 5;
}

} // namespace reader

namespace {

constexpr int kMargin = 16;

// Tone colours as learners' materials use them: red, orange, green, blue, and grey for none.
QColor toneColour(int tone) {
    switch (tone) {
    case 1:
        return QColor(0xd0, 0x20, 0x20);
    case 2:
        return QColor(0xd0, 0x78, 0x00);
    case 3:
        return QColor(0x1a, 0x8a, 0x2e);
    case 4:
        return QColor(0x1f, 0x4f, 0xd0);
    default:
        return QColor(0x70, 0x70, 0x70);
    }
}

// Counts a surrogate pair once, by its high half, so that the result can be compared with a number
// of syllables.
int codePoints(QStringView text) {
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isLowSurrogate())
            ++n;
    return n;
}

} // namespace

ReaderView::ReaderView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("readerView"));
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went with the content would change the viewport's width, and with it the
    // line breaks.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    fontsChanged();
}

// Needed after a change of size or pinyin mode: the cached character widths belong to the old
// fonts, and the line height has room for pinyin unless it is off. At 20 points the pinyin gets 20
// * 11 / 20 = 11 points; at 12 the division gives 6 and the floor of 7 applies. Boxes already laid
// out keep their old widths until relayout().
void ReaderView::fontsChanged() {
    m_font = font();
    m_font.setPointSize(m_points);
    m_rubyFont = font();
    m_rubyFont.setPointSize(std::max(7, m_points * 11 / 20));
    m_advances.clear();
    m_rubyAdvances.clear();
    m_rubyHeight = QFontMetrics(m_rubyFont).height();
    const QFontMetrics fm(m_font);
    m_lineHeight = (m_ruby == Ruby::None ? 0 : m_rubyHeight) + fm.height() + std::max(4, m_points / 2);
    verticalScrollBar()->setSingleStep(m_lineHeight);
}

// Leaves the view without boxes until appendChunk() supplies them. What is keyed by piece number
// or pinyin index goes too, since those numbers start from 0 again; the character widths stay, as
// the fonts have not changed.
void ReaderView::setText(const QString& text) {
    m_text = text;
    m_boxes.clear();
    // Room for the pieces a text of this length usually has (fewer than two characters each on
    // average), so that a long text does not copy its boxes again and again as they come.
    m_boxes.shrink_to_fit();
    m_boxes.reserve(std::size_t(text.size()) * 2 / 3 + 16);
    m_pinyins.clear();
    m_pinyinIndex.clear();
    m_foldedKeys.clear();
    m_lines.clear();
    m_x = 0;
    m_selected = -1;
    verticalScrollBar()->setValue(0);
    updateScrollBar();
    viewport()->update();
}

void ReaderView::appendChunk(reader::Chunk chunk) {
    const std::size_t first = m_boxes.size();
    for (std::size_t i = 0; i < chunk.pieces.size(); ++i) {
        Box b;
        b.piece = chunk.pieces[i];
        const QString pinyin = chunk.pinyin.value(qsizetype(i));
        if (!pinyin.isEmpty()) {
            // Each distinct pinyin is stored once and the boxes hold its index, so a word repeated
            // a thousand times costs one string.
            auto it = m_pinyinIndex.constFind(pinyin);
            if (it == m_pinyinIndex.constEnd()) {
                it = m_pinyinIndex.insert(pinyin, int(m_pinyins.size()));
                m_pinyins.append(pinyin);
            }
            b.pinyin = *it;
        }
        // The key goes under the number this box is about to get, so this has to come before
        // push_back().
        if (b.piece.folded)
            m_foldedKeys.insert(int(m_boxes.size()), chunk.keys.value(qsizetype(i)));
        m_boxes.push_back(b);
    }
    layoutFrom(first);
    updateScrollBar();
    viewport()->update();
}

void ReaderView::setRuby(Ruby ruby) {
    if (ruby == m_ruby)
        return;
    m_ruby = ruby;
    fontsChanged();
    relayout();
}

void ReaderView::setToneColours(bool on) {
    m_toneColours = on;
    viewport()->update();
}

void ReaderView::setPointSize(int points) {
    points = std::clamp(points, 9, 48);
    if (points == m_points)
        return;
    m_points = points;
    fontsChanged();
    relayout();
}

// In the other modes the notebook has no influence on which pinyin is shown, so the box widths
// stand.
void ReaderView::setNotebookWords(QSet<QString> words) {
    m_notebook = std::move(words);
    if (m_ruby == Ruby::NotInNotebook)
        relayout();
}

QString ReaderView::pieceText(int index) const {
    const segment::Piece& p = piece(index);
    return m_text.mid(p.start, p.length);
}

QString ReaderView::lookupKey(int index) const {
    if (m_boxes[std::size_t(index)].piece.folded)
        return m_foldedKeys.value(index);
    return pieceText(index);
}

QString ReaderView::pinyinOf(int index) const {
    const int at = m_boxes[std::size_t(index)].pinyin;
    return at < 0 ? QString() : m_pinyins[at];
}

// Both layoutFrom() and paintEvent() ask here, so a change affects the widths of words as well as
// what is drawn. The notebook is searched by lookup key, which for a folded piece is not its
// visible text.
bool ReaderView::rubyShown(int index) const {
    const Box& b = m_boxes[std::size_t(index)];
    if (b.pinyin < 0 || m_ruby == Ruby::None)
        return false;
    return m_ruby == Ruby::All || !m_notebook.contains(lookupKey(index));
}

bool ReaderView::clickable(const Box& box) const {
    using segment::Kind;
    return box.piece.kind == Kind::Word || box.piece.kind == Kind::Unknown || box.piece.kind == Kind::Latin;
}

// Adds up cached widths of single characters instead of measuring each string. A surrogate pair is
// measured as one and not cached, because the cache is keyed by a single UTF-16 unit. A tab counts
// as four spaces.
int ReaderView::textWidth(QStringView text) {
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size()) {
            width += QFontMetrics(m_font).horizontalAdvance(text.mid(i, 2).toString());
            ++i;
            continue;
        }
        auto it = m_advances.constFind(u);
        if (it == m_advances.constEnd())
            it = m_advances.insert(u, QFontMetrics(m_font).horizontalAdvance(u == '\t' ? QChar(' ') : QChar(u)) *
                                          (u == '\t' ? 4 : 1));
        width += *it;
    }
    return width;
}

int ReaderView::rubyWidth(QStringView text) {
    int width = 0;
    for (const QChar c : text) {
        auto it = m_rubyAdvances.constFind(c.unicode());
        if (it == m_rubyAdvances.constEnd())
            it = m_rubyAdvances.insert(c.unicode(), QFontMetrics(m_rubyFont).horizontalAdvance(c));
        width += *it;
    }
    return width;
}

void ReaderView::relayout() {
    // The first line on the screen stays on the screen.
    const int top = m_lines.empty() ? 0 : firstLineAt(verticalScrollBar()->value());
    // A box number survives the new layout; line numbers and heights do not.
    const int anchor = m_lines.empty() ? -1 : m_lines[std::size_t(top)].first;
    m_lines.clear();
    m_x = 0;
    layoutFrom(0);
    // The new range has to come first, since setValue() clamps to the range in force.
    updateScrollBar();
    // After a final break the last line is empty and its first is one past the last box, so there
    // is no box to look up.
    if (anchor >= 0 && anchor < pieceCount())
        verticalScrollBar()->setValue(m_lines[std::size_t(m_boxes[std::size_t(anchor)].line)].y);
    viewport()->update();
}

// Places the boxes from first on, continuing at m_x on the last line, which is how a new chunk
// joins the text before it. A start at 0 needs m_lines and m_x cleared beforehand.
void ReaderView::layoutFrom(std::size_t first) {
    const int right = std::max(kMargin + 40, viewport()->width() - kMargin);
    const int gap = m_ruby == Ruby::None ? 0 : std::max(2, m_points / 3);
    auto newLine = [&](std::size_t at) {
        const int y = m_lines.empty() ? kMargin / 2 : m_lines.back().y + m_lineHeight;
        m_lines.push_back({int(at), y});
        m_x = kMargin;
    };
    for (std::size_t i = first; i < m_boxes.size(); ++i) {
        Box& b = m_boxes[i];
        if (m_lines.empty())
            newLine(i);
        const QStringView part = QStringView(m_text).mid(b.piece.start, b.piece.length);
        switch (b.piece.kind) {
        case segment::Kind::Break:
            b.width = 0;
            break;
        case segment::Kind::Word:
            b.width = textWidth(part);
            // The wider of text and pinyin counts: text 40, pinyin 52 and a gap of 6 make a box of
            // 58, and painting centres the text in the first 52.
            if (rubyShown(int(i)))
                b.width = std::max(b.width, rubyWidth(m_pinyins[b.pinyin]));
            b.width += gap;
            break;
        default:
            b.width = textWidth(part) + (b.piece.kind == segment::Kind::Other ? 0 : gap);
            break;
        }
        // A box that does not fit starts a line; punctuation hangs at the end of its line instead
        // of starting one, as Chinese typesetting has it.
        const bool hangs = b.piece.kind == segment::Kind::Other && b.piece.length <= 2;
        // The first test keeps a box wider than the line at the margin instead of leaving an empty
        // line before it. With a viewport of 400, right is 384: at x 370 a word of 40 wraps, while
        // a full stop of 20 stays and runs to 390, into the margin.
        if (m_x > kMargin && m_x + b.width > right && !hangs && b.piece.kind != segment::Kind::Break)
            newLine(i);
        b.x = m_x;
        b.line = int(m_lines.size()) - 1;
        m_x += b.width;
        // The new line begins at the box after the break, which may belong to a chunk still to
        // come.
        if (b.piece.kind == segment::Kind::Break)
            newLine(i + 1);
    }
}

void ReaderView::updateScrollBar() {
    const int height = m_lines.empty() ? 0 : m_lines.back().y + m_lineHeight + kMargin;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
}

int ReaderView::firstLineAt(int y) const {
    const auto it =
        std::upper_bound(m_lines.begin(), m_lines.end(), y, [](int value, const Line& line) { return value < line.y; });
    return it == m_lines.begin() ? 0 : int(it - m_lines.begin()) - 1;
}

void ReaderView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    const int scroll = verticalScrollBar()->value();
    if (m_boxes.empty()) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(viewport()->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin),
                   Qt::AlignCenter | Qt::TextWordWrap,
                   m_text.isEmpty() ? QStringLiteral("粘贴一段中文（Ctrl+V），或打开一个文本文件（Ctrl+O）。\n"
                                                     "单击词语看释义，双击在词典中打开。")
                                    : QStringLiteral("正在分词……"));
        return;
    }
    const QFontMetrics fm(m_font);
    const QFontMetrics rm(m_rubyFont);
    const int rubyTop = m_ruby == Ruby::None ? 0 : m_rubyHeight;
    const QColor ink = palette().color(QPalette::Text);
    // Must equal the gap in layoutFrom(), as it is taken off the stored widths to centre text and
    // pinyin.
    const int gap = m_ruby == Ruby::None ? 0 : std::max(2, m_points / 3);
    const QRect dirty = event->rect();
    for (int l = firstLineAt(scroll + dirty.top()); l < lineCount(); ++l) {
        const Line& line = m_lines[std::size_t(l)];
        const int y = line.y - scroll;
        if (y > dirty.bottom())
            break;
        const std::size_t end = l + 1 < lineCount() ? std::size_t(m_lines[std::size_t(l + 1)].first) : m_boxes.size();
        for (std::size_t i = std::size_t(line.first); i < end; ++i) {
            const Box& b = m_boxes[i];
            using segment::Kind;
            if (b.piece.kind == Kind::Break || b.piece.kind == Kind::Space)
                continue;
            const QString part = m_text.mid(b.piece.start, b.piece.length);
            const int inner = b.width - (b.piece.kind == Kind::Other ? 0 : gap);
            if (int(i) == m_selected)
                p.fillRect(QRect(b.x - 1, y, inner + 2, m_lineHeight - 2), QColor(0xff, 0xe8, 0x8c));
            const bool ruby = rubyShown(int(i));
            const QString pinyin = pinyinOf(int(i));
            const QStringList syllables = (ruby || m_toneColours) && !pinyin.isEmpty()
                                              ? pinyin.split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                              : QStringList();
            // Colouring by syllable needs one syllable per character: "你好" with "nǐ hǎo" has two
            // of each, but "花儿" with "huār" has one against two and is drawn in one colour.
            const bool perSyllable = m_toneColours && syllables.size() == codePoints(part);
            if (ruby) {
                p.setFont(m_rubyFont);
                const int w = rubyWidth(pinyin);
                int x = b.x + (inner - w) / 2;
                const int base = y + rm.ascent();
                if (perSyllable) {
                    for (const QString& s : syllables) {
                        p.setPen(toneColour(reader::toneOf(s)));
                        p.drawText(x, base, s);
                        x += rubyWidth(s) + rubyWidth(u" ");
                    }
                } else {
                    p.setPen(QColor(0x60, 0x60, 0x60));
                    p.drawText(x, base, pinyin);
                }
            }
            p.setFont(m_font);
            const int textX = b.x + (inner - textWidth(part)) / 2;
            const int base = y + rubyTop + fm.ascent();
            if (perSyllable) {
                int x = textX;
                int s = 0;
                for (qsizetype k = 0; k < part.size(); ++k) {
                    const int units = part[k].isHighSurrogate() && k + 1 < part.size() ? 2 : 1;
                    const QString ch = part.mid(k, units);
                    p.setPen(toneColour(reader::toneOf(syllables[s++])));
                    p.drawText(x, base, ch);
                    x += textWidth(ch);
                    k += units - 1;
                }
            } else {
                p.setPen(b.piece.kind == Kind::Unknown ? QColor(0x80, 0x50, 0x50) : ink);
                p.drawText(textX, base, part);
            }
        }
    }
}

void ReaderView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// Boxes are stored in text coordinates and the scroll value is subtracted on painting, so
// scrolling needs no layout.
void ReaderView::scrollContentsBy(int, int) {
    viewport()->update();
}

// Gives -1 above and below the lines, past the last box of a line and on pieces that cannot be
// clicked, such as punctuation. The gap after a word belongs to its box, so a click there still
// hits the word.
int ReaderView::pieceAt(const QPoint& point) const {
    if (m_lines.empty())
        return -1;
    const int y = point.y() + verticalScrollBar()->value();
    const int l = firstLineAt(y);
    if (y < m_lines[std::size_t(l)].y || y >= m_lines[std::size_t(l)].y + m_lineHeight)
        return -1;
    const std::size_t end = l + 1 < lineCount() ? std::size_t(m_lines[std::size_t(l + 1)].first) : m_boxes.size();
    for (std::size_t i = std::size_t(m_lines[std::size_t(l)].first); i < end; ++i) {
        const Box& b = m_boxes[i];
        if (point.x() >= b.x && point.x() < b.x + b.width)
            return clickable(b) ? int(i) : -1;
    }
    return -1;
}

QRect ReaderView::pieceRect(int index) const {
    const Box& b = m_boxes[std::size_t(index)];
    return QRect(b.x, m_lines[std::size_t(b.line)].y - verticalScrollBar()->value(), std::max(1, b.width),
                 m_lineHeight);
}

// Moves when the line is not wholly in view, and then puts it a third of the way down: with a
// viewport of 600 and a line at 2000 the value becomes 1800, within the bar's range.
void ReaderView::scrollToPiece(int index) {
    const Box& b = m_boxes[std::size_t(index)];
    const int y = m_lines[std::size_t(b.line)].y;
    QScrollBar* bar = verticalScrollBar();
    if (y < bar->value() || y + m_lineHeight > bar->value() + viewport()->height())
        bar->setValue(y - viewport()->height() / 3);
}

void ReaderView::selectPiece(int index) {
    m_selected = index;
    viewport()->update();
}

void ReaderView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const int index = pieceAt(event->position().toPoint());
    if (index >= 0) {
        selectPiece(index);
        emit pieceClicked(index);
    }
}

// Qt delivers a press before the double click, so pieceClicked has already been emitted for the
// first click.
void ReaderView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const int index = pieceAt(event->position().toPoint());
    if (index >= 0)
        emit pieceDoubleClicked(index);
}

void ReaderView::mouseMoveEvent(QMouseEvent* event) {
    viewport()->setCursor(pieceAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

// With Ctrl held the size is not changed here but asked for through the signal. A delta of 240
// gives 2 steps, and 60 gives 0 and no signal; the event is accepted either way, so the text does
// not scroll.
void ReaderView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0)
            emit zoomRequested(steps);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace mozhi
