/*
 * Drives the literature library window with a small catalogue of divisions, books and volumes and
 * a table of their texts. The catalogue tree is filled when the window is first activated and
 * volumes are added as books open, so the tests activate and expand before they click. Catalogue
 * searches and the full-text scan fill a second tree, whose stored result is read again at later
 * activations. The scan lets events through while it runs, which is how its progress and the
 * locked controls can be observed. Window and fixture are made anew for each test.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "common/Windows.h"
#include "store/Catalogue.h"
#include "windows/literature/LiteratureLibraryWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// Gives the top level only, in display order. Message nodes such as "无检索结果..." are ordinary items
// and show up here too.
QStringList titles(const QTreeWidget* tree) {
    QStringList t;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        t << tree->topLevelItem(i)->text(0);
    return t;
}

// A placeholder counts as a child, so a book that has not been opened yet gives "loading..", not
// an empty list.
QStringList titles(const QTreeWidgetItem* item) {
    QStringList t;
    for (int i = 0; i < item->childCount(); ++i)
        t << item->child(i)->text(0);
    return t;
}

// Searches all levels, but sees only items that already exist: a volume is not found until its
// book has been opened. With equal titles the first one is returned.
QTreeWidgetItem* find(const QTreeWidget* tree, const QString& title) {
    const QList<QTreeWidgetItem*> found = tree->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The click goes to real coordinates, so the item must be on screen: an item under a collapsed
// parent has no valid rectangle. A failed check marks the test as failed but leaves only this
// helper, and the caller continues.
void clickItem(QTreeWidget* tree, QTreeWidgetItem* item) {
    QVERIFY(item);
    tree->scrollToItem(item);
    const QRect r = tree->visualItemRect(item);
    QVERIFY(r.isValid());
    // visualItemRect() gives viewport coordinates, so the click is sent to the viewport and not to
    // the tree widget itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
}

// The position is the index of a character in the document, not of a caret: for 5 the cursor goes
// to 6 and reports the format of character 5.
bool isRed(QTextEdit* view, int position) {
    QTextCursor c(view->document());
    c.setPosition(position + 1); // the format of the character before the cursor
    return c.charFormat().foreground().color() == QColor(Qt::red);
}

} // namespace

class TestGdwx : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    // Owned by the test and not by the fixture, so cleanup() has to destroy it in the right order.
    std::unique_ptr<LiteratureLibraryWindow> m_w;

    QTreeWidget* browse() { return child<QTreeWidget>(m_w.get(), "TreeView1"); }
    QTreeWidget* results() { return child<QTreeWidget>(m_w.get(), "TreeView2"); }
    QTextEdit* rc() { return child<QTextEdit>(m_w.get(), "rc"); }
    QLineEdit* eso() { return child<QLineEdit>(m_w.get(), "eso"); }
    QPushButton* findButton() { return child<QPushButton>(m_w.get(), "findButton"); }

    // Activation is granted by the window system some time after the request. Without the wait,
    // tests would look at trees that the activation has yet to fill.
    void activate(QWidget* w) {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    // Another window in front, then this one again: a second activation.
    void reactivate() {
        QWidget other;
        other.resize(100, 100);
        activate(&other);
        activate(m_w.get());
    }
    // The mode is the object name of a radio button. For a full-text search the click returns only
    // when the scan is over, so callers can check the result on the next line.
    void searchFor(const char* mode, const QString& text) {
        child<QRadioButton>(m_w.get(), mode)->setChecked(true);
        eso()->setText(text);
        QTest::mouseClick(findButton(), Qt::LeftButton);
    }
    // Compares the visible text and gives null when there is no such item.
    QAction* menuItem(const QString& text) {
        for (QAction* a : child<QMenu>(m_w.get(), "entryMenu")->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Goes from the outside in, because expanding the book is what loads its volumes, and a volume
    // can be clicked only when its ancestors are open.
    void openVolume(const QString& division, const QString& subdivision, const QString& book) {
        find(browse(), division)->setExpanded(true);
        find(browse(), subdivision)->setExpanded(true);
        find(browse(), book)->setExpanded(true);
    }

private slots:
    void init() {
        m_fx.emplace();
        // In zclb.db pid names the parent row: 乾卦 1451 belongs to 周易 43, that to 易类 3, that to 经部
        // 1, and 0 marks the top. cnt equals the number of children, 2 for 周易 and 0 for 尚书. In
        // gdwx.dbf lbid points to the catalogue row of a text and pid to its book; 易类, 正史类, 史部 and
        // 尚书 have no text at all, which the click tests rely on.
        m_fx->kit()
            .rows("zclb.db", "lb", "id|t|pid|yid|cnt|zz",
                  {"1|经部|0|1|1|\\N", "2|史部|0|2|1|\\N", "3|易类|1|3|2|\\N", "4|正史类|2|4|1|\\N",
                   "43|周易|3|43|2|王弼", "44|尚书|3|44|0|孔安国", "45|史记|4|45|3|司马迁", "1451|乾卦|43|1451|0|王弼",
                   "1452|坤卦|43|1452|0|\\N", "1453|本纪一|45|1453|0|司马迁", "1454|本纪二|45|1454|0|司马迁",
                   "10000|列传一|45|10000|0|司马迁"})
            .rows("gdwx.dbf", "wenxue", "id|nr|pid|lbid",
                  {"1|经部总叙|1|1", "43|周易者，群经之首。|43|43", "1451|天行健，君子以自强不息。之所以|43|1451",
                   "1452|地势坤，君子以厚德载物。|43|1452", "1453|□太史公曰：天下之所以□|45|1453",
                   "1454|项羽者，下相人也。|45|1454", "10000|列传之文。|45|10000"})
            .count(counts::Count::Books, 3)
            .count(counts::Count::Volumes, 5)
            .write();
        // Created after write(), since the title already shows the stored counts of books and
        // volumes.
        m_w = std::make_unique<LiteratureLibraryWindow>();
    }
    void cleanup() {
        // The window goes first because it works with the fixture's folder and doubles. Clearing
        // the registry then drops pointers to doubles on the stack of a test that failed before it
        // could clear them itself.
        m_w.reset();
        windows::clear();
        m_fx.reset();
    }

    void layout() {
        // The numbers are the two counts stored by init(), 3 books and 5 volumes.
        QCOMPARE(m_w->windowTitle(), QStringLiteral("中国古典文学 四库全书 (3部 5卷)"));
        QVERIFY(child<QRadioButton>(m_w.get(), "modeBooks")->isChecked());
        QCOMPARE(child<QRadioButton>(m_w.get(), "modeTexts")->toolTip(), QStringLiteral("搜索章节卷文章内容"));
        auto* tabs = child<QTabWidget>(m_w.get(), "PageControl1");
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabText(0), QStringLiteral("浏览全部"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("检索结果"));
        QStringList items;
        for (QAction* a : child<QMenu>(m_w.get(), "entryMenu")->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items,
                 (QStringList{"复制选中", "全选", "-", "朗读所选内容", "停止朗读", "-", "选中查全库", "-", "选中查字典",
                              "选中查词典", "选中查英语", "-", "复制全文", "在阅读器中打开", "-", "关于墨知..."}));
        // These actions are looked up by object name; 复制全文 also exists as a menu item, and
        // copyAndRead() shows that the two behave differently.
        QCOMPARE(m_w->findChild<QAction*>("readAll")->toolTip(), QStringLiteral("全文朗读"));
        QCOMPARE(m_w->findChild<QAction*>("stopReading")->toolTip(), QStringLiteral("暂停朗读"));
        QCOMPARE(m_w->findChild<QAction*>("copyAll")->toolTip(), QStringLiteral("复制全文"));
    }

    // Categories and books at the first activation; volumes when their book opens.
    void browseLevels() {
        QCOMPARE(browse()->topLevelItemCount(), 0); // nothing before the window is first shown
        activate(m_w.get());
        QCOMPARE(titles(browse()), (QStringList{"经部", "史部"}));
        QVERIFY(browse()->topLevelItem(0)->isExpanded());
        QTreeWidgetItem* yi = find(browse(), QStringLiteral("易类"));
        QTreeWidgetItem* zhouyi = find(browse(), QStringLiteral("周易"));
        QTreeWidgetItem* shangshu = find(browse(), QStringLiteral("尚书"));
        QCOMPARE(titles(yi), (QStringList{"周易", "尚书"}));
        QCOMPARE(zhouyi->childCount(), 0);

        yi->setExpanded(true); // placeholders one level ahead
        QCOMPARE(titles(zhouyi), QStringList{"loading.."});
        QCOMPARE(shangshu->childCount(), 0);
        zhouyi->setExpanded(true);
        QCOMPARE(titles(zhouyi), (QStringList{"乾卦", "坤卦"}));
        zhouyi->setExpanded(false);
        zhouyi->setExpanded(true); // only the first expansion loads
        QCOMPARE(titles(zhouyi), (QStringList{"乾卦", "坤卦"}));

        // Folder icons for nodes with children, the document icon for leaves.
        const auto key = [](QTreeWidgetItem* i) { return i->icon(0).cacheKey(); };
        QCOMPARE(key(zhouyi), key(yi));
        QCOMPARE(key(shangshu), key(find(browse(), QStringLiteral("乾卦"))));
        QVERIFY(key(shangshu) != key(zhouyi));
        // The icon must also give a picture for the selected state, or it would vanish from a
        // highlighted row.
        QVERIFY(!zhouyi->icon(0).pixmap(16, QIcon::Selected).toImage().isNull());

        reactivate(); // built once
        QCOMPARE(titles(browse()), (QStringList{"经部", "史部"}));
        QCOMPARE(titles(zhouyi), (QStringList{"乾卦", "坤卦"}));
    }

    void browseClicksShowTexts() {
        activate(m_w.get());
        openVolume(QStringLiteral("经部"), QStringLiteral("易类"), QStringLiteral("周易"));
        clickItem(browse(), find(browse(), QStringLiteral("乾卦")));
        QCOMPARE(m_w->entryText(), QStringLiteral("【乾卦】　　王弼\r\n\r\n天行健，君子以自强不息。之所以"));
        // For a volume the current book is its parent: 乾卦 is 1451, but 43 is expected.
        QCOMPARE(m_w->currentBook(), 43);
        clickItem(browse(), find(browse(), QStringLiteral("周易"))); // a book shows its own text
        QCOMPARE(m_w->entryText(), QStringLiteral("【周易】　　王弼\r\n\r\n周易者，群经之首。"));
        // Row 3 has no entry among the texts, so the click leaves the view as the previous one
        // filled it.
        clickItem(browse(), find(browse(), QStringLiteral("易类"))); // no text: the entry stays
        QCOMPARE(m_w->entryText(), QStringLiteral("【周易】　　王弼\r\n\r\n周易者，群经之首。"));
        clickItem(browse(), find(browse(), QStringLiteral("经部")));
        // A catalogue row without a compiler still gets the two wide blanks after its title,
        // followed by nothing.
        QCOMPARE(m_w->entryText(), QStringLiteral("【经部】　　\r\n\r\n经部总叙"));

        openVolume(QStringLiteral("史部"), QStringLiteral("正史类"), QStringLiteral("史记"));
        clickItem(browse(), find(browse(), QStringLiteral("本纪一")));
        QCOMPARE(m_w->entryText(), QStringLiteral("【本纪一】　　司马迁\r\n\r\n太史公曰：天下之所以")); // no "□"
        QCOMPARE(m_w->currentBook(), 45);
    }

    void searchTextWarnings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty") << "  "
                               << "请输入要查询的内容?";
        // Two conditions apart from emptiness are told apart: this text is long enough but has no
        // Chinese character, while the next row has one but is too short once trimmed.
        QTest::newRow("latin and digits") << "zhou1"
                                          << "请输入汉字再检索?";
        QTest::newRow("one character") << " 周 "
                                       << "数据多,至少要输入两个汉字检索！";
    }
    void searchTextWarnings() {
        QFETCH(QString, text);
        QFETCH(QString, warning);
        activate(m_w.get());
        searchFor("modeTexts", text);
        QCOMPARE(m_fx->doubles().messages->texts(), QStringList{warning});
        QCOMPARE(child<QTabWidget>(m_w.get(), "PageControl1")->currentIndex(), 0);
        // A refused search leaves the first tab in front and the message node in the results tree.
        QCOMPARE(titles(results()), QStringList{"无检索结果..."});
    }

    void catalogueSearches_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("books");
        QTest::addColumn<QStringList>("volumes"); // of the first book, once expanded
        // A match on the book's own title brings the whole book, although neither volume title
        // contains 周易.
        QTest::newRow("book title: the book with all its volumes")
            << "modeBooks"
            << "周易" << QStringList{"周易"} << QStringList{"乾卦", "坤卦"};
        QTest::newRow("book title with a quote: nothing") << "modeBooks"
                                                          << "周'易" << QStringList{"无检索结果..."} << QStringList{};
        QTest::newRow("volume title: the volumes under their book")
            << "modeTitles"
            << "乾卦" << QStringList{"周易"} << QStringList{"乾卦"};
        QTest::newRow("volume title: several volumes")
            << "modeTitles"
            << "本纪" << QStringList{"史记"} << QStringList{"本纪一", "本纪二"};
        // 周易 and 乾卦 carry this compiler, 坤卦 has none. The book does not bring its other volume
        // along, unlike in the title search.
        QTest::newRow("compiler: only the rows whose compiler matches")
            << "modeCompilers"
            << "王弼" << QStringList{"周易"} << QStringList{"乾卦"};
        QTest::newRow("compiler: a book without volumes is a leaf") << "modeCompilers"
                                                                    << "孔安国" << QStringList{"尚书"} << QStringList{};
    }
    void catalogueSearches() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, books);
        QFETCH(QStringList, volumes);
        activate(m_w.get());
        searchFor(mode.toLatin1().constData(), text);
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
        QCOMPARE(child<QTabWidget>(m_w.get(), "PageControl1")->currentIndex(), 1);
        QCOMPARE(titles(results()), books);
        // The first result is made current, so the tree has a starting point for the keyboard.
        QCOMPARE(results()->currentItem(), results()->topLevelItem(0));
        QTreeWidgetItem* first = results()->topLevelItem(0);
        // Volumes are loaded on expansion here as well; without it the list would hold the
        // placeholder.
        first->setExpanded(true);
        QCOMPARE(titles(first), volumes);
        // Only a full-text search leaves a word to mark in the texts. A catalogue search must not,
        // or titles would be marked in unrelated entries.
        QCOMPARE(m_w->highlightWord(), QString());
    }

    void fullTextSearch() {
        activate(m_w.get());
        QStringList shown; // every top-level node the results tree got, in order
        // The intermediate states are gone by the time searchFor() returns, so each insertion is
        // noted as it happens. An invalid parent index means the top level; inserted volumes are
        // left out.
        connect(results()->model(), &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex& parent, int first, int last) {
                    if (!parent.isValid())
                        for (int r = first; r <= last; ++r)
                            shown << results()->model()->index(r, 0).data().toString();
                });
        searchFor("modeTexts", QStringLiteral("君子"));
        // The book is shown at the first hit, long before the scan's end, and again with the whole
        // result at the end.
        QCOMPARE(shown, (QStringList{"正在检索稍等...", "周易", "正在检索稍等...", "已经检索10000卷...",
                                     "正在生成数据...", "周易"}));
        QCOMPARE(titles(results()), QStringList{"周易"});
        QCOMPARE(m_w->highlightWord(), QStringLiteral("君子"));

        QTreeWidgetItem* book = results()->topLevelItem(0);
        QCOMPARE(titles(book), QStringList{"loading.."});
        clickItem(results(), book); // a book with volumes shows nothing
        QCOMPARE(m_w->entryText(), QString());
        book->setExpanded(true);
        QCOMPARE(titles(book), (QStringList{"乾卦", "坤卦"}));

        clickItem(results(), book->child(1));
        QCOMPARE(m_w->entryText(), QStringLiteral("【坤卦】　　\r\n\r\n地势坤，君子以厚德载物。"));
        // 君子 covers the positions at and at + 1. The neighbours on both sides are checked too, so
        // marking that is shifted by one or runs on is noticed.
        const int at = int(rc()->toPlainText().indexOf(QStringLiteral("君子")));
        QVERIFY(isRed(rc(), at));
        QVERIFY(isRed(rc(), at + 1));
        QVERIFY(!isRed(rc(), at - 1));
        QVERIFY(!isRed(rc(), at + 2));
        QCOMPARE(rc()->textCursor().selectedText(), QStringLiteral("君子"));
        QCOMPARE(rc()->textCursor().selectionStart(), at);
        QVERIFY(rc()->hasFocus());
        QCOMPARE(m_w->highlightWord(), QStringLiteral("君子")); // kept by results-tree clicks

        // A browse-tree click clears the word.
        openVolume(QStringLiteral("经部"), QStringLiteral("易类"), QStringLiteral("周易"));
        clickItem(browse(), find(browse(), QStringLiteral("坤卦")));
        QCOMPARE(m_w->highlightWord(), QString());
        // The same entry is shown again, so the position found above still points to 君子, now
        // without its colour.
        QVERIFY(!isRed(rc(), at));

        // The result is the work tables' and comes back at the next activation.
        reactivate();
        QCOMPARE(titles(results()), QStringList{"周易"});
        // The book was expanded before; being collapsed now shows that the nodes were built again
        // and not just left standing.
        QCOMPARE(results()->topLevelItem(0)->isExpanded(), false);
    }

    void fullTextWithoutResultKeepsThePreviousResult() {
        activate(m_w.get());
        searchFor("modeBooks", QStringLiteral("史记"));
        QCOMPARE(titles(results()), QStringList{"史记"});
        searchFor("modeTexts", QStringLiteral("不存在"));
        // The message takes the place of the books on screen only. The stored result of the title
        // search stays, and the reactivation below brings it back.
        QCOMPARE(titles(results()), QStringList{"无检索结果..."});
        clickItem(results(), results()->topLevelItem(0)); // a message node does nothing
        QCOMPARE(m_w->entryText(), QString());
        reactivate();
        QCOMPARE(titles(results()), QStringList{"史记"});
    }

    // Bytes of 君子 that straddle two characters are no hit; the search is case-sensitive.
    void fullTextMatchesWholeCharacters() {
        activate(m_w.get());
        searchFor("modeTexts", QStringLiteral("天行健"));
        QCOMPARE(titles(results()), QStringList{"周易"});
        // Both volumes contain 君子以, but only 坤卦 goes on with 厚, so the book must list one volume
        // and not two.
        searchFor("modeTexts", QStringLiteral("君子以厚"));
        results()->topLevelItem(0)->setExpanded(true);
        QCOMPARE(titles(results()->topLevelItem(0)), QStringList{"坤卦"});
    }

    void currentBookComesFirst() {
        activate(m_w.get());
        // The words occur in 乾卦 of book 43 and in 本纪一 of book 45, which gives catalogue order as
        // long as no book is current.
        searchFor("modeTexts", QStringLiteral("之所以"));
        QCOMPARE(titles(results()), (QStringList{"周易", "史记"}));
        openVolume(QStringLiteral("史部"), QStringLiteral("正史类"), QStringLiteral("史记"));
        // The click makes 45 the current book, so the same search now puts 史记 before 周易.
        clickItem(browse(), find(browse(), QStringLiteral("本纪一")));
        searchFor("modeTexts", QStringLiteral("之所以"));
        QCOMPARE(titles(results()), (QStringList{"史记", "周易"}));
    }

    // During the scan the search controls are off, a second search cannot start, the results
    // tree shows progress and the browse tree and entry view keep working.
    void scanKeepsTheWindowUsable() {
        activate(m_w.get());
        openVolume(QStringLiteral("经部"), QStringLiteral("易类"), QStringLiteral("周易"));
        bool checked = false;
        // Queued before the search starts and run when the scan first lets events through, so the
        // body executes in the middle of the scan.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(m_w->isSearching());
            QVERIFY(!eso()->isEnabled());
            QVERIFY(!findButton()->isEnabled());
            QVERIFY(!child<QRadioButton>(m_w.get(), "modeBooks")->isEnabled());
            QCOMPARE(titles(results()), QStringList{"正在检索稍等..."});
            // Three ways to start a search are tried: the button, the return key and a direct
            // call. The call does not pass through a disabled widget, so search() has to refuse by
            // itself.
            QTest::mouseClick(findButton(), Qt::LeftButton);
            QTest::keyClick(eso(), Qt::Key_Return);
            m_w->search();
            clickItem(browse(), find(browse(), QStringLiteral("乾卦")));
            QCOMPARE(m_w->entryText(), QStringLiteral("【乾卦】　　王弼\r\n\r\n天行健，君子以自强不息。之所以"));
            // A failed check inside the lambda leaves only the lambda. The flag, tested after the
            // search, shows that it ran and got to its end.
            checked = true;
        });
        // 本纪 occurs in volume titles but in none of the texts, so the scan reads the whole table
        // and finds nothing.
        searchFor("modeTexts", QStringLiteral("本纪"));
        QVERIFY(checked);
        QVERIFY(!m_w->isSearching());
        QVERIFY(eso()->isEnabled());
        QVERIFY(findButton()->isEnabled());
        QCOMPARE(titles(results()), QStringList{"无检索结果..."}); // one search, not two
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    void copyAndRead() {
        activate(m_w.get());
        openVolume(QStringLiteral("经部"), QStringLiteral("易类"), QStringLiteral("周易"));
        clickItem(browse(), find(browse(), QStringLiteral("乾卦")));
        const QString entry = QStringLiteral("【乾卦】　　王弼\r\n\r\n天行健，君子以自强不息。之所以");

        trigger(menuItem(QStringLiteral("复制全文")));
        // The menu item copies without a word, while the action of the same caption below confirms
        // with a message. Both add the line that names the source.
        QCOMPARE(QApplication::clipboard()->text(), entry + QStringLiteral("\r\n数据来源：墨知大辞典"));
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
        // Emptied so that the second check cannot pass on what the first copy left behind.
        QApplication::clipboard()->clear();
        trigger(m_w->findChild<QAction*>("copyAll"));
        QCOMPARE(QApplication::clipboard()->text(), entry + QStringLiteral("\r\n数据来源：墨知大辞典"));
        QCOMPARE(m_fx->doubles().messages->texts(), QStringList{"已经成功复制到剪贴板！发给你的好友吧"});

        // From the caret to the end; the two line breaks before the text count one each.
        QTextCursor c = rc()->textCursor();
        // This gives position 14. Counted with \r\n as in entryText() it would be 16, and reading
        // would start two characters too late.
        c.setPosition(int(QStringLiteral("【乾卦】　　王弼\n\n天行健，").size()));
        rc()->setTextCursor(c);
        trigger(m_w->findChild<QAction*>("readAll"));
        // Only the end of the log entry is compared; what precedes the command is not under test
        // here.
        QVERIFY(m_fx->doubles().speechLog.last().endsWith(QStringLiteral(":speak:君子以自强不息。之所以")));
        trigger(m_w->findChild<QAction*>("stopReading"));
        QVERIFY(m_fx->doubles().speechLog.last().endsWith(QStringLiteral(":stop")));

        selectText(rc(), QStringLiteral("天行健"));
        trigger(menuItem(QStringLiteral("朗读所选内容")));
        QVERIFY(m_fx->doubles().speechLog.last().endsWith(QStringLiteral(":speak:天行健")));
    }

    void selectionItems() {
        activate(m_w.get());
        openVolume(QStringLiteral("经部"), QStringLiteral("易类"), QStringLiteral("周易"));
        clickItem(browse(), find(browse(), QStringLiteral("乾卦")));
        // The doubles live on this function's stack, so the registry must let go of them before it
        // returns, as the last line does.
        RecordingDictionary zid, cidan, endan;
        windows::set(WindowId::CharacterDictionary, &zid);
        windows::set(WindowId::WordDictionary, &cidan);
        windows::set(WindowId::EnglishDictionary, &endan);

        selectText(rc(), QStringLiteral("天行健，"));
        trigger(menuItem(QStringLiteral("选中查全库")));
        QCOMPARE(eso()->text(), QStringLiteral("天行健，"));
        selectText(rc(), QStringLiteral("王弼\n\n天行"));
        trigger(menuItem(QStringLiteral("选中查全库")));
        // The editor keeps one character per line break, but the search field receives \r\n for
        // each, as in entryText().
        QCOMPARE(eso()->text(), QStringLiteral("王弼\r\n\r\n天行"));
        QCOMPARE(titles(results()), QStringList{"无检索结果..."}); // nothing searched

        selectText(rc(), QStringLiteral("天行健"));
        trigger(menuItem(QStringLiteral("选中查字典")));
        trigger(menuItem(QStringLiteral("选中查词典")));
        trigger(menuItem(QStringLiteral("选中查英语")));
        // From the same three selected characters the character dictionary gets the first one, the
        // word and English dictionaries the first two.
        QCOMPARE(zid.received, QStringList{"天"});
        QCOMPARE(cidan.received, QStringList{"天行"});
        QCOMPARE(endan.received, QStringList{"天行"});
        windows::clear();
    }

    // A database error in the middle of a scan ends it; the window is not left locked.
    void scanErrorUnlocksTheWindow() {
        activate(m_w.get());
        {
            // The table is dropped through a second connection that is closed again before the
            // search, so the scan meets a file without its texts.
            Database texts = Catalogue::openBound(QStringLiteral("gdwx.dbf"));
            texts.execute(QStringLiteral("drop table wenxue"));
        }
        searchFor("modeTexts", QStringLiteral("君子"));
        // One message of the error kind: the failure is reported once and does not pass for a
        // search without hits.
        QCOMPARE(m_fx->doubles().messages->shown.size(), 1);
        QCOMPARE(m_fx->doubles().messages->shown.first().kind, MessageKind::Error);
        QVERIFY(!m_w->isSearching());
        QVERIFY(eso()->isEnabled());
        QVERIFY(findButton()->isEnabled());
    }
};

MOZHI_TEST_MAIN(TestGdwx)
#include "tst_literaturelibrary.moc"
