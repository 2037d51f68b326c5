#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace mozhi {

class RowTable;

// The button grids of the index pickers: buttons in groups (a syllable's initial letter, a
// radical's stroke count), each group headed by a red button in the left column.
namespace pickergrid {

struct Style {
    int headerLeft;  // left of the header button
    int buttonLeft;  // left of the first column of buttons
    int columnPitch; // distance of two columns
    int rowPitch;    // distance of two rows, and the step of the group tops
    QSize button;    // size of every button, header included
    int perRow = 20;
};
// The pinyin picker: 40 x 20 buttons from left 50, rows 21 apart.
inline constexpr Style kPinyin{10, 50, 40, 21, {40, 20}};
// The radical picker: 30 x 24 buttons from left 42, columns 32 and rows 24 apart.
inline constexpr Style kRadical{10, 42, 32, 24, {30, 24}};

struct Cell {
    QRect rect;
    QString caption;
    bool header = false;
};

// One grid from (group key, caption) rows in their order; a group starts where the key
// changes. headerCaption(groupNumber from 0, key) gives a header's caption. A group's top is the
// previous top + rowPitch x (the previous group's rows) - 1, the first group's top 5.
using HeaderCaption = std::function<QString(int group, const QString& key)>;
QList<Cell> layout(const QList<QPair<QString, QString>>& rows, const Style& style, const HeaderCaption& headerCaption);
// The rows of a grid statement: the group column and the caption column.
QList<QPair<QString, QString>> rowsOf(const RowTable& table, const QString& groupColumn, const QString& captionColumn);
// The bottom of the lowest cell (0 for no cells).
int height(const QList<Cell>& cells);

// Headers of the two grids: the initial letter in upper case; the stroke count, and "13+" from
// the 13th group on.
QString pinyinHeader(int group, const QString& key);
QString radicalHeader(int group, const QString& key);

// The stroke-count picker: 38 buttons, 8 per row; the last two stand for 39 and 51 strokes.
QList<Cell> strokeCountCells();

// Puts the cells into a widget as buttons: headers red, 12 point, doing nothing; the others with
// the hand cursor, calling chosen(caption) when clicked. Names the buttons "pick_" + caption.
void build(QWidget* parent, const QList<Cell>& cells, const std::function<void(const QString&)>& chosen);

// The window of a picker: a fixed client size, a title bar with a close button only.
void preparePicker(QDialog* picker, const QString& name, const QString& title, QSize clientSize);
// A grid filling the picker, in a scroll area where it is taller than the window.
void fillWithGrid(QDialog* picker, const QList<Cell>& cells, const std::function<void(const QString&)>& chosen);
// The radical grid of a content file's radical table (shu, bs), read with "select * from <table>
// order by shu asc " (the statement ends with a space, as it always has).
void fillWithRadicals(QDialog* picker, const QString& file, const QString& table,
                      const std::function<void(const QString&)>& chosen);

} // namespace pickergrid
} // namespace mozhi
