#pragma once

#include "lookup/Segmentation.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace mozhi {

namespace reader {

// The tone of a pinyin syllable: 1 to 4 by its mark (or a tone number after it), 5 for none.
int toneOf(QStringView syllable);

// The pieces of a text the segmentation made, with the pinyin of each word (empty for others).
struct Chunk {
    std::vector<segment::Piece> pieces;
    QStringList pinyin; // one per piece
    QStringList keys;   // the headword of each word matched through folds; empty for others
};

} // namespace reader

// The reader's text: each piece of the segmented text in a box of its own, words with their pinyin
// above them as ruby, laid out in lines that wrap at the view's width. Pieces arrive in chunks as
// the segmentation goes (appendChunk), and only the lines on the screen are drawn, so a text of
// hundreds of thousands of characters opens and scrolls at once.
class ReaderView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Ruby { All, None, NotInNotebook };

    explicit ReaderView(QWidget* parent = nullptr);

    // A new text: nothing of it is shown until its pieces arrive.
    void setText(const QString& text);
    void appendChunk(reader::Chunk chunk);
    const QString& text() const { return m_text; }

    void setRuby(Ruby ruby);
    Ruby ruby() const { return m_ruby; }
    void setToneColours(bool on);
    bool toneColours() const { return m_toneColours; }
    void setPointSize(int points);
    int pointSize() const { return m_points; }
    // The notebook's headwords, for Ruby::NotInNotebook.
    void setNotebookWords(QSet<QString> words);

    int pieceCount() const { return int(m_boxes.size()); }
    const segment::Piece& piece(int index) const { return m_boxes[std::size_t(index)].piece; }
    QString pieceText(int index) const;
    // The headword a word is looked up by (its simplified form for a traditional one); the text
    // as it stands for other pieces.
    QString lookupKey(int index) const;
    QString pinyinOf(int index) const;
    // Whether the piece's pinyin is drawn over it.
    bool rubyShown(int index) const;
    // The piece under a point of the viewport that a click can look up; -1 for none.
    int pieceAt(const QPoint& point) const;
    // Where a piece is in the viewport (scrolled into view first when asked).
    QRect pieceRect(int index) const;
    void scrollToPiece(int index);
    int selectedPiece() const { return m_selected; }
    void selectPiece(int index);
    int lineCount() const { return int(m_lines.size()); }
    int lineHeight() const { return m_lineHeight; }

signals:
    void pieceClicked(int index);
    void pieceDoubleClicked(int index);
    // Ctrl and the wheel: steps up (positive) or down.
    void zoomRequested(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // A text of millions of characters has a box for each piece: no strings of its own.
    struct Box {
        segment::Piece piece;
        int pinyin = -1; // into m_pinyins
        int x = 0;
        int width = 0;
        int line = 0;
    };
    struct Line {
        int first = 0; // its first box
        int y = 0;
    };

    void fontsChanged();
    void relayout();
    void layoutFrom(std::size_t first);
    int textWidth(QStringView text);
    int rubyWidth(QStringView text);
    bool clickable(const Box& box) const;
    void updateScrollBar();
    int firstLineAt(int y) const;

    QString m_text;
    std::vector<Box> m_boxes;
    QStringList m_pinyins; // each pinyin once
    QHash<QString, int> m_pinyinIndex;
    QHash<int, QString> m_foldedKeys; // the headwords of words matched through their simplified form
    std::vector<Line> m_lines;
    int m_x = 0; // where the next box goes on the last line
    Ruby m_ruby = Ruby::All;
    bool m_toneColours = false;
    int m_points = 16;
    QFont m_font;
    QFont m_rubyFont;
    int m_lineHeight = 0;
    int m_rubyHeight = 0;
    QHash<char16_t, int> m_advances;
    QHash<char16_t, int> m_rubyAdvances;
    QSet<QString> m_notebook;
    int m_selected = -1;
};

} // namespace mozhi
