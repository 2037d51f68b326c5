/*
 * Turns three puzzle inputs into SQL on the idiom index and shows each result in two places. A
 * find method checks its input, builds a select of id, chengyu and py2, and passes that text first
 * to showci, which runs it and writes the summary, then to list, which hands it to the idiom
 * dictionary. The reduplication and doubled-character searches are plain where clauses. The
 * fill-in search matches the idioms in code and stores its hits in table yy, which its statement
 * then reads back.
 */
#include "windows/idioms/IdiomPuzzlesWindow.h"

#include "common/Action.h"
#include "common/LinkLabel.h"
#include "common/PlaceholderBox.h"
#include "common/Platform.h"
#include "common/Widgets.h"
#include "common/Windows.h"
#include "lookup/EntryText.h"
#include "lookup/IdiomSearch.h"
#include "store/Catalogue.h"
#include "store/Gbk.h"
#include "store/Sql.h"
#include "windows/idioms/IdiomList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mozhi {

IdiomPuzzlesWindow::IdiomPuzzlesWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ftik"));
    setWindowTitle(QStringLiteral("趣味成语   墨知成语词典"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);

    auto* root = new QVBoxLayout(this);
    auto* fill = new QGroupBox(QStringLiteral("成语填空"), this);
    auto* fillLayout = new QHBoxLayout(fill);
    fillLayout->addWidget(new QLabel(QStringLiteral("依次输入四字:"), fill));
    const QString hints[] = {QStringLiteral("成语第一字"), QStringLiteral("成语第二字"), QStringLiteral("成语第三字"),
                             QStringLiteral("成语第四字")};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(fill);
        box->setObjectName(QStringLiteral("e%1").arg(i + 1));
        box->setToolTip(hints[i]);
        box->setFixedWidth(40);
        box->setAlignment(Qt::AlignCenter);
        limitBytes(box, 2);
        // Routes the box's key presses through eventFilter, which gives Backspace its step back to
        // the previous box.
        box->installEventFilter(this);
        fillLayout->addWidget(box);
        m_boxes << box;
    }
    // A character entered moves the focus on.
    for (int i = 0; i < 3; ++i) {
        onAction(m_boxes[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            // A Chinese character is two bytes in GBK and moves on; one Latin letter is one byte
            // and stays. Clearing a box gives 0 bytes, so the step back in eventFilter doesn't
            // push the focus forward again.
            if (gbk::byteLength(text) > 1)
                m_boxes[i + 1]->setFocus();
        });
    }
    QPushButton* findFill = namedButton(QStringLiteral("查找"), QStringLiteral("fillbtn"), fill);
    onAction(findFill, &QPushButton::clicked, this, &IdiomPuzzlesWindow::findFillIn);
    // Typing the third character brings the focus to the last box, so Enter there can start the
    // search.
    enterClicks(m_boxes[3], findFill);
    LinkLabel* help = helpLabel(QStringLiteral("tikHelp"), idioms::kPuzzleHelp, this);
    fillLayout->addWidget(findFill);
    fillLayout->addWidget(help);
    root->addWidget(fill);

    auto* dup = new QGroupBox(QStringLiteral("重叠字成语"), this);
    auto* dupLayout = new QGridLayout(dup);
    dupLayout->addWidget(new QLabel(QStringLiteral("选择成语类型:"), dup), 0, 0);
    m_type = new QComboBox(dup);
    m_type->setObjectName(QStringLiteral("e6"));
    m_type->addItems({QStringLiteral("AABB"), QStringLiteral("ABAB"), QStringLiteral("ABBA"), QStringLiteral("AABC"),
                      QStringLiteral("ABAC"), QStringLiteral("ABCA"), QStringLiteral("ABBC"), QStringLiteral("ABCB"),
                      QStringLiteral("ABCC")});
    // Nothing is preselected, so currentText is empty until a type is chosen and findType can warn
    // instead of searching.
    m_type->setCurrentIndex(-1);
    dupLayout->addWidget(m_type, 0, 1);
    QPushButton* findType = namedButton(QStringLiteral("查找"), QStringLiteral("typebtn"), dup);
    onAction(findType, &QPushButton::clicked, this, &IdiomPuzzlesWindow::findType);
    dupLayout->addWidget(findType, 0, 2);
    dupLayout->addWidget(new QLabel(QStringLiteral("输入叠字查找:"), dup), 1, 0);
    m_e5 = new QLineEdit(dup);
    m_e5->setObjectName(QStringLiteral("e5"));
    m_e5->setToolTip(QStringLiteral("输入要重叠的一个汉字"));
    limitBytes(m_e5, 2);
    dupLayout->addWidget(m_e5, 1, 1);
    QPushButton* findDoubled = namedButton(QStringLiteral("查找"), QStringLiteral("doubledbtn"), dup);
    onAction(findDoubled, &QPushButton::clicked, this, &IdiomPuzzlesWindow::findDoubled);
    enterClicks(m_e5, findDoubled);
    dupLayout->addWidget(findDoubled, 1, 2);
    QPushButton* back = namedButton(QStringLiteral("返回查看"), QStringLiteral("backbtn"), dup);
    onAction(back, &QPushButton::clicked, this, &QDialog::close);
    dupLayout->addWidget(back, 0, 3, 2, 1);
    root->addWidget(dup);

    m_fm = new QPlainTextEdit(this);
    m_fm->setObjectName(QStringLiteral("fm"));
    m_fm->setReadOnly(true);
    m_fm->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    root->addWidget(m_fm, 1);

    enterOnlyWhereGiven(this); // e4 and e5 only, each on its own button
    setFixedSize(460, 380);
    // Centred over the idiom dictionary, which is created just before.
    if (QWidget* chengyu = windows::find(WindowId::IdiomDictionary)) {
        const QRect g = chengyu->geometry();
        // Needs the fixed size set above, since width() and height() enter the sum. With the
        // dictionary at left 100 and 800 wide, the dialog starts at 100 + (800 - 460) / 2 = 270.
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
}

bool IdiomPuzzlesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        // The pointer is only compared with the stored boxes. Another object gives -1 and the
        // first box gives 0; both fall through to normal handling, so Backspace in the first box
        // edits as usual.
        const int i = int(m_boxes.indexOf(static_cast<QLineEdit*>(watched)));
        if (i >= 1) {
            m_boxes[i]->clear();
            m_boxes[i - 1]->setFocus();
            // Consumes the key, so the Backspace that empties box i doesn't go on to any further
            // handling. The box before it gets the focus with its text intact.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void IdiomPuzzlesWindow::findFillIn() {
    QStringList boxes;
    // An empty box keeps its place in the list, so fillInMatches still sees which position each
    // character belongs to. Only the joined text used for the check and the label loses the
    // positions.
    for (QLineEdit* b : std::as_const(m_boxes))
        boxes << b->text().trimmed();
    if (boxes.join(QString()).isEmpty()) {
        warn(this, QStringLiteral("至少要输入一个汉字?"));
        return;
    }
    const QString index = QStringLiteral("chengyu.edt");
    // The whole index is read because the pattern is tested row by row below. If it gives no rows,
    // the method leaves yy and the summary as they were.
    const RowTable all = Catalogue::query(index, QStringLiteral("select id,chengyu,py2 from chengyu order by id asc"));
    if (all.isEmpty())
        return;
    Database& db = Catalogue::direct(index);
    // The select at the end takes every row of yy, so hits left from an earlier search would show
    // up as matches of this one.
    db.execute(QStringLiteral("delete from yy"));
    // Groups the inserts, so that a pattern with many matches doesn't commit once per row.
    Transaction tx(db);
    const int idCol = all.columnIndex(QStringLiteral("id"));
    const int idiomCol = all.columnIndex(QStringLiteral("chengyu"));
    const int pyCol = all.columnIndex(QStringLiteral("py2"));
    for (int r = 0; r < all.rowCount(); ++r) {
        const QString idiom = all.valueAt(r, idiomCol);
        if (!idioms::fillInMatches(idiom, boxes))
            continue;
        // The id goes in unquoted, as a number. The two texts pass through sqlEscape, because a
        // quote inside one would otherwise end the literal early.
        db.execute(QStringLiteral("replace INTO yy(id,chengyu,py2) VALUES (") + all.valueAt(r, idCol) +
                   QStringLiteral(",'") + sqlEscape(idiom) + QStringLiteral("','") + sqlEscape(all.valueAt(r, pyCol)) +
                   QStringLiteral("');"));
    }
    // The hits are committed before showci and the dictionary read yy through calls of their own.
    tx.commit();
    const QString statement = QStringLiteral("select id,chengyu,py2 from yy order by id asc");
    showci(statement, boxes.join(QString()));
    list(statement);
}

void IdiomPuzzlesWindow::findType() {
    const QString type = m_type->currentText().trimmed();
    if (type.isEmpty()) {
        warn(this, QStringLiteral("请选择一种查找类型?"));
        return;
    }
    // The item's caption is also the stored value: choosing AABB asks for ts = 'AABB'. Changing a
    // caption in the constructor therefore changes what is searched for.
    const QString statement = QStringLiteral("select id,chengyu,py2 from xx where ts = '") + sqlEscape(type) +
                              QStringLiteral("' order by id asc");
    showci(statement, type);
    list(statement);
}

void IdiomPuzzlesWindow::findDoubled() {
    const QString c = m_e5->text().trimmed();
    if (c.isEmpty()) {
        warn(this, QStringLiteral("请输入一个汉字?"));
        return;
    }
    const QString e = sqlEscape(c);
    // The character is written twice between the wildcards, so 人 gives like '%人人%': the pair may
    // stand anywhere in the idiom, but its two halves must be adjacent.
    const QString statement = QStringLiteral("select id,chengyu,py2 from chengyu where chengyu like '%") + e + e +
                              QStringLiteral("%' order by id asc");
    showci(statement, QStringLiteral("重叠字") + m_e5->text() + m_e5->text());
    list(statement);
}

// Runs the statement itself, apart from the dictionary's list, and collects the idioms for
// puzzleSummary. The list it passes is empty when nothing matches.
void IdiomPuzzlesWindow::showci(const QString& statement, const QString& label) {
    m_fm->clear();
    const RowTable rows = Catalogue::query(QStringLiteral("chengyu.edt"), statement);
    QStringList idioms;
    for (int r = 0; r < rows.rowCount(); ++r)
        idioms << rows.valueAt(r, QStringLiteral("chengyu"));
    m_fm->setPlainText(forView(idioms::puzzleSummary(label, idioms)));
}

void IdiomPuzzlesWindow::list(const QString& statement) {
    // The summary is already written by now, so without an open dictionary the search still shows
    // its result here. Warn leaves the message about an empty result to the dictionary.
    if (auto* dictionary = windows::get<IdiomList>(WindowId::IdiomDictionary))
        dictionary->showxx(statement, NotFound::Warn);
}

} // namespace mozhi
