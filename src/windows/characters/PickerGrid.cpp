#include "windows/characters/PickerGrid.h"

#include "common/Action.h"
#include "store/Catalogue.h"
#include "store/RowTable.h"

#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace mozhi::pickergrid {

QList<Cell> layout(const QList<QPair<QString, QString>>& rows, const Style& style, const HeaderCaption& headerCaption) {
    QList<Cell> cells;
    int top = 6;
    int groupRows = 0;
    int group = -1;
    int inGroup = 0;
    QString key;
    for (const auto& [groupKey, caption] : rows) {
        if (group < 0 || groupKey != key) {
            top += style.rowPitch * groupRows - 1;
            ++group;
            key = groupKey;
            inGroup = 0;
            groupRows = 0;
            cells.append({QRect(QPoint(style.headerLeft, top), style.button), headerCaption(group, key), true});
        }
        const int column = inGroup % style.perRow;
        const int row = inGroup / style.perRow + 1;
        cells.append({QRect(QPoint(style.buttonLeft + style.columnPitch * column, top + style.rowPitch * (row - 1)),
                            style.button),
                      caption, false});
        groupRows = row;
        ++inGroup;
    }
    return cells;
}

QList<QPair<QString, QString>> rowsOf(const RowTable& table, const QString& groupColumn, const QString& captionColumn) {
    QList<QPair<QString, QString>> rows;
    rows.reserve(table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r)
        rows.append({table.valueAt(r, groupColumn), table.valueAt(r, captionColumn)});
    return rows;
}

int height(const QList<Cell>& cells) {
    int bottom = 0;
    for (const Cell& c : cells)
        bottom = std::max(bottom, c.rect.y() + c.rect.height());
    return bottom;
}

QString pinyinHeader(int, const QString& key) {
    return key.toUpper();
}

QString radicalHeader(int group, const QString& key) {
    return group < 12 ? key : QStringLiteral("13+");
}

QList<Cell> strokeCountCells() {
    QList<Cell> cells;
    for (int n = 1; n <= 38; ++n) {
        // No character of the content has 37 or 38 strokes; the last buttons jump to 39 and 51.
        const int strokes = n <= 36 ? n : (n == 37 ? 39 : 51);
        cells.append(
            {QRect(10 + 42 * ((n - 1) % 8), 10 + 30 * ((n - 1) / 8), 40, 26), QString::number(strokes), false});
    }
    return cells;
}

namespace {

// The face a caption fits its fixed button with: the given one, or smaller down to 8 pixels.
QFont fitting(QFont f, const QString& caption, const QSize& room) {
    const QSize inside = room - QSize(4, 2);
    int pixels = QFontInfo(f).pixelSize();
    while (pixels > 8 && (QFontMetrics(f).horizontalAdvance(caption) > inside.width() ||
                          QFontMetrics(f).height() > inside.height())) {
        f.setPixelSize(--pixels);
    }
    return f;
}

} // namespace

void build(QWidget* parent, const QList<Cell>& cells, const std::function<void(const QString&)>& chosen) {
    // The buttons are a fixed grid: a skin's button padding would eat the caption ("ɔang" for
    // bang, "L(" for 10), so they draw their caption edge to edge.
    parent->setStyleSheet(
        QStringLiteral("QPushButton { padding: 0px; margin: 0px; min-width: 0px; min-height: 0px; }"));
    for (const Cell& c : cells) {
        auto* b = new QPushButton(c.caption, parent);
        b->setGeometry(c.rect);
        if (c.header) {
            b->setObjectName(QStringLiteral("head_") + c.caption);
            QFont f = b->font();
            f.setPointSize(12);
            b->setFont(fitting(f, c.caption, c.rect.size()));
            b->setStyleSheet(QStringLiteral("color: red"));
            continue;
        }
        b->setObjectName(QStringLiteral("pick_") + c.caption);
        // Long syllables ("zhuang") keep the fixed button size with a smaller face.
        b->setFont(fitting(b->font(), c.caption, c.rect.size()));
        b->setCursor(Qt::PointingHandCursor);
        const QString caption = c.caption;
        onAction(b, &QPushButton::clicked, parent, [chosen, caption] { chosen(caption); });
    }
}

void preparePicker(QDialog* picker, const QString& name, const QString& title, QSize clientSize) {
    picker->setObjectName(name);
    picker->setWindowTitle(title);
    picker->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    picker->setFixedSize(clientSize);
}

namespace {
// Runs a piece of work once, when a widget is first shown (before it paints).
class FirstShow : public QObject {
public:
    FirstShow(QWidget* widget, std::function<void()> work) : QObject(widget), m_work(std::move(work)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && m_work) {
            std::exchange(m_work, {})();
            watched->removeEventFilter(this);
        }
        return false;
    }

private:
    std::function<void()> m_work;
};
} // namespace

void fillWithGrid(QDialog* picker, const QList<Cell>& cells, const std::function<void(const QString&)>& chosen) {
    auto* layout = new QVBoxLayout(picker);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(picker);
    area->setObjectName(QStringLiteral("gridArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("grid"));
    // Hundreds of buttons take a good part of a tenth of a second: they are made when the picker
    // is first shown, not with the program.
    new FirstShow(picker, [canvas, cells, chosen] {
        build(canvas, cells, chosen);
        // Made after the canvas was shown: they show themselves.
        for (QPushButton* b : canvas->findChildren<QPushButton*>())
            b->show();
    });
    int right = 0;
    for (const Cell& c : cells)
        right = std::max(right, c.rect.right() + 1);
    canvas->resize(right + 10, height(cells) + 6);
    area->setWidget(canvas);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A grid taller than the window scrolls; the window grows by the scroll bar so that no
    // column hides behind it.
    if (canvas->height() > picker->height())
        picker->setFixedWidth(std::max(picker->width(), canvas->width()) +
                              picker->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    layout->addWidget(area);
}

void fillWithRadicals(QDialog* picker, const QString& file, const QString& table,
                      const std::function<void(const QString&)>& chosen) {
    const RowTable rows =
        Catalogue::query(file, QStringLiteral("select * from ") + table + QStringLiteral(" order by shu asc "));
    fillWithGrid(picker, layout(rowsOf(rows, QStringLiteral("shu"), QStringLiteral("bs")), kRadical, radicalHeader),
                 chosen);
}

} // namespace mozhi::pickergrid
