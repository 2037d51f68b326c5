/*
 * Drives the real Kangxi dictionary window and its radical picker against small fixture databases.
 * Before each test a new fixture writes the data and a local start page; the slot then fetches its
 * window, acts through the widgets, and reads back the list, the heading and the recorded
 * messages. Searches, row changes and radical picks all end in the same list and heading, which
 * the helpers read. Pages load asynchronously, so checks on them wait, while the others follow the
 * action directly.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "LocalServer.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/Suite.h"
#include "common/WebView.h"
#include "settings/SiteSettings.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "windows/kangxi/KangxiDictionaryWindow.h"
#include "windows/kangxi/KangxiRadicalIndexWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

class TestKangxi : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    // Each slot that uses the helpers below sets this first, since they all look up their widgets
    // through it. The value left by an earlier test must not be used, as its fixture has been
    // reset.
    KangxiDictionaryWindow* m_w = nullptr;

    QTableView* list() { return child<QTableView>(m_w, "DBGrid1"); }
    QString heading() { return child<QLineEdit>(m_w, "DBEdit1")->text(); }
    // Reads column 0 from the model, so rows scrolled out of view are included and the order is
    // that of the list.
    QStringList ids() {
        QStringList values;
        for (int r = 0; r < list()->model()->rowCount(); ++r)
            values << list()->model()->index(r, 0).data().toString();
        return values;
    }
    // Clicks the button instead of calling the window, so the test takes the same path as the
    // user. The text is passed on exactly as given.
    void search(const QString& text) {
        child<QLineEdit>(m_w, "Edit1")->setText(text);
        QTest::mouseClick(child<QPushButton>(m_w, "findButton"), Qt::LeftButton);
    }
    // A failing check returns only from this helper, not from the slot that called it; the failure
    // is still recorded.
    void checkColumns() {
        QVERIFY(!list()->isColumnHidden(0));
        QCOMPARE(list()->columnWidth(0), 50);
        QCOMPARE(list()->columnWidth(1), 50);
        QCOMPARE(list()->columnWidth(2), 42);
    }

private slots:
    // Runs before every slot, so rows added or settings changed on one window's data do not reach
    // the next test. The databases have to be written before a window is fetched.
    void init() {
        m_fx.emplace();
        // 𠀀 lies beyond the basic plane (Extension B), as many Kangxi characters do.
        m_fx->kit()
            .allFiles()
            .rows("kangxi.db", "kangxi", "id|zi|bs",
                  {"1|一|一", "2|丁|一", "3|\U00020000|一", "4|人|人", "5|仁|人", "6|𠆢|人"})
            .rows("kangxi.db", "kxbs", "shu|bs", {"1|一", "1|丨", "2|人", "2|二"})
            .write();
        QDir(m_fx->folder().path()).mkpath(QStringLiteral("html"));
        // The file is closed when init returns, before a window can load it.
        QFile start(m_fx->folder().filePath(QStringLiteral("html/kangxi.html")));
        QVERIFY(start.open(QIODevice::WriteOnly));
        start.write("<html><body>start</body></html>");
    }
    // Runs after a failed test too, so the next emplace starts from an empty optional.
    void cleanup() { m_fx.reset(); }

    void creation() {
        m_w = m_fx->window<KangxiDictionaryWindow>(WindowId::KangxiDictionary);
        QVERIFY(m_w);
        QCOMPARE(m_w->windowTitle(), QStringLiteral("墨知康熙字典"));
        QCOMPARE(ids(), (QStringList{"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(list()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("汉字"));
        QCOMPARE(list()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("部首"));
        checkColumns();
        // The first row is shown: its heading, with the ASCII colon of a row change.
        QCOMPARE(heading(), QStringLiteral(" 【汉字】:一"));
        // The start page, once the window shows.
        m_w->show();
        // Loading finishes later than show returns, so the comparison is repeated until the
        // address arrives.
        QTRY_COMPARE(child<WebView>(m_w, "WebBrowser1")->url().fileName(), QStringLiteral("kangxi.html"));
    }

    void searchByCharacter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("heading");
        // Row 5 of the fixture is 仁, so exactly one id remains.
        QTest::newRow("in the index") << "仁" << QStringList{"5"} << " 【汉字】:仁";
        QTest::newRow("beyond the basic plane") << "\U00020000" << QStringList{"3"} << " 【汉字】:\U00020000";
        // Not in the index: the list empties, a message says so, the heading stays with the entry
        // shown before.
        QTest::newRow("absent") << "无" << QStringList{} << " 【汉字】:一";
        // The text is bound as typed, untrimmed.
        QTest::newRow("untrimmed") << " 仁" << QStringList{} << " 【汉字】:一";
        // Bound, never spliced into the statement.
        QTest::newRow("quote") << "一' or '1'='1" << QStringList{} << " 【汉字】:一";
    }
    void searchByCharacter() {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        QFETCH(QString, heading);
        m_w = m_fx->window<KangxiDictionaryWindow>(WindowId::KangxiDictionary);
        search(text);
        QCOMPARE(ids(), rows);
        // The fetched column variable hides the helper, so the helper is reached through this.
        QCOMPARE(this->heading(), heading);
        // The message is tied to the empty result: one text when no row was found, none otherwise.
        QCOMPARE(m_fx->doubles().messages->texts(),
                 rows.isEmpty() ? QStringList{QStringLiteral("没有检索结果,请检查输入内容是否有误?")} : QStringList{});
    }

    // Simplified input the index does not hold finds the traditional headword whose simplified
    // form it is; the designed search keeps what it finds.
    void simplifiedFindsItsTraditionalHeadword() {
        {
            // The inner block closes this connection before the window opens the same database.
            Database db = Catalogue::openBound(QStringLiteral("kangxi.db"));
            db.execute(QStringLiteral("insert into kangxi(id,zi,bs) values (7,'馬','馬'),(8,'無','火')"));
            // kxzi links a simplified form to the id of its headword: 马 is no zi in kangxi, but
            // leads to id 7 and so to 馬. 仁 is entered in both tables to show that a direct
            // headword still gives one row.
            db.execute(QStringLiteral("insert into kxzi(id,simplified) values (7,'马'),(8,'无'),(5,'仁')"));
        }
        m_w = m_fx->window<KangxiDictionaryWindow>(WindowId::KangxiDictionary);
        search(QStringLiteral("马"));
        QCOMPARE(ids(), QStringList{"7"});
        QCOMPARE(heading(), QStringLiteral(" 【汉字】:馬"));
        QCOMPARE(m_w->currentHeadword(), QStringLiteral("馬"));
        search(QStringLiteral("仁")); // a headword, though also listed as a simplified form
        QCOMPARE(ids(), QStringList{"5"});
        // The same character finds nothing in the plain fixture; here its kxzi row leads to id 8.
        search(QStringLiteral("无"));
        QCOMPARE(ids(), QStringList{"8"});
        QCOMPARE(m_fx->doubles().messages->texts(), QStringList{});
    }

    // Text of blanks alone is stopped before any search, so the warning appears and all six rows
    // stay. Blanks around a character, by contrast, are searched as typed.
    void blankSearchWarns() {
        m_w = m_fx->window<KangxiDictionaryWindow>(WindowId::KangxiDictionary);
        search(QStringLiteral("  "));
        QCOMPARE(m_fx->doubles().messages->shown.size(), 1);
        QCOMPARE(m_fx->doubles().messages->shown.at(0).kind, MessageKind::Warning);
        QCOMPARE(m_fx->doubles().messages->shown.at(0).text, QStringLiteral("请输入要查询的内容?"));
        QCOMPARE(ids().size(), 6);
    }

    // The colon tells the two paths apart: a click writes the full-width one, a row change the
    // ASCII one. Row index 3 is 人, and the Down key moves on to 仁.
    void clickShowsTheFullWidthHeading() {
        m_w = m_fx->window<KangxiDictionaryWindow>(WindowId::KangxiDictionary);
        m_w->show();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualRect(list()->model()->index(3, 1)).center());
        QCOMPARE(heading(), QStringLiteral(" 【汉字】：人"));
        QCOMPARE(m_w->currentHeadword(), QStringLiteral("人"));
        QTest::keyClick(list(), Qt::Key_Down);
        QCOMPARE(heading(), QStringLiteral(" 【汉字】:仁"));
    }

    void radicalPicker() {
        m_w = m_fx->window<KangxiDictionaryWindow>(WindowId::KangxiDictionary);
        // The picker is fetched before the dictionary opens it, so that its state before the first
        // showing can be checked.
        auto* picker = m_fx->window<KangxiRadicalIndexWindow>(WindowId::KangxiRadicalIndex);
        QCOMPARE(picker->windowTitle(), QStringLiteral("康熙字典 部首检字 "));
        // The buttons are made when the picker is first shown.
        QVERIFY(picker->findChildren<QPushButton*>().isEmpty());
        m_w->show();
        QTest::mouseClick(child<QPushButton>(m_w, "radicalButton"), Qt::LeftButton);
        QVERIFY(picker->isVisible());
        // Headers by stroke count, radicals in stored order.
        auto* header = child<QPushButton>(picker, "head_2");
        // Rows of buttons overlap by one pixel: the first starts at y 5, and the second at 5 + 24
        // - 1 = 28.
        QCOMPARE(header->geometry(), QRect(10, 5 + 24 - 1, 30, 24));
        // 丨 is the second radical with one stroke. The first begins at x 42 and each further one
        // 32 to the right, so it stands at 74, still in the top row.
        QCOMPARE(child<QPushButton>(picker, "pick_丨")->geometry(), QRect(42 + 32, 5, 30, 24));
        QVERIFY(child<QPushButton>(picker, "pick_丨")->isVisible());
        // A pick filters the list by bs and hides the picker; the heading moves to the first row
        // of the result.
        QTest::mouseClick(child<QPushButton>(picker, "pick_人"), Qt::LeftButton);
        QCOMPARE(ids(), (QStringList{"4", "5", "6"}));
        QVERIFY(!picker->isVisible());
        QCOMPARE(child<QLineEdit>(m_w, "Edit2")->text(), QString());
        QCOMPARE(heading(), QStringLiteral(" 【汉字】:人"));

        // "刷新全部" brings the whole index back, with its widths.
        list()->setColumnWidth(1, 90);
        QTest::mouseClick(child<QPushButton>(m_w, "refreshButton"), Qt::LeftButton);
        QCOMPARE(ids().size(), 6);
        checkColumns();
        // The same radical again works again.
        picker->choose(QStringLiteral("人"));
        QCOMPARE(ids(), (QStringList{"4", "5", "6"}));
        // 丨 is offered by kxbs, but no row of kangxi has it as bs, so the list is empty.
        picker->choose(QStringLiteral("丨"));
        QCOMPARE(ids(), QStringList{});

        // Closing the dictionary closes a showing picker.
        picker->show();
        m_w->close();
        QVERIFY(!picker->isVisible());
    }

    void entryPagesComeFromTheServer() {
        LocalServer server;
        server.answer(QStringLiteral("/kangxi2.php?id=1"), QByteArray("<html><body>一</body></html>"));
        server.answer(QStringLiteral("/kangxi2.php?id=5"), QByteArray("<html><body>仁</body></html>"));
        SiteSettings online;
        // The address is known only once the local server exists, and it is put into the current
        // settings before the window is created.
        online.server = server.address();
        SiteSettings::setCurrent(online);
        m_w = m_fx->window<KangxiDictionaryWindow>(WindowId::KangxiDictionary);
        // The start page first; an entry's page once the user moves to one.
        m_w->show();
        QTRY_COMPARE(child<WebView>(m_w, "WebBrowser1")->url().fileName(), QStringLiteral("kangxi.html"));
        // The first entry is already selected and the server could answer for id 1, yet nothing
        // may be requested until the user moves.
        QCOMPARE(server.paths().filter(QStringLiteral("kangxi2")), QStringList{});
        search(QStringLiteral("仁"));
        // The request reaches the server before the view reports its new address, so each is
        // waited for separately.
        QTRY_VERIFY(server.paths().contains(QStringLiteral("/kangxi2.php?id=5")));
        QTRY_COMPARE(child<WebView>(m_w, "WebBrowser1")->url().toString(),
                     server.address() + QStringLiteral("/kangxi2.php?id=5"));
    }

    void fontLinksExplainBoxes_data() {
        QTest::addColumn<QString>("label");
        QTest::newRow("温馨提示") << "tipLabel";
        QTest::newRow("显示乱码问题") << "fontLabel";
    }
    // Both labels lead to the same explanation, so a single expected text serves the two rows.
    void fontLinksExplainBoxes() {
        QFETCH(QString, label);
        m_w = m_fx->window<KangxiDictionaryWindow>(WindowId::KangxiDictionary);
        m_w->show();
        // A label has no clicked signal of its own, so the press and release are sent to the
        // widget itself.
        QTest::mouseClick(child<QLabel>(m_w, label.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(m_fx->doubles().messages->shown.size(), 1);
        QCOMPARE(m_fx->doubles().messages->shown.at(0).text,
                 QStringLiteral("温馨提示：\r\n\r\n遇到个别超级生僻字或繁体字显示为方框“□”,“??”或空白，\r\n\r\n"
                                "请自行下载超大字符集安装unicode字体，可显示7万多汉字。"));
    }
};

MOZHI_TEST_MAIN(TestKangxi)
#include "tst_kangxidictionary.moc"
