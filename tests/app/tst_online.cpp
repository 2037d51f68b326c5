/*
 * Checks what the program does with a server: the update check in the menus, the ping on
 * activation, and the ticker that turns caption and address pairs into rotating labels. A local
 * server gives prepared answers and records the requests, while doubles record message boxes and
 * opened addresses instead of showing them. A test prepares its answers and calls goOnline()
 * before it makes the window under test, then compares the recorded requests, messages and
 * addresses. Ticker intervals, the link and the limit for the version check outlive a window, so
 * they are put back between tests. The text and pair splitting is tested directly, without a
 * window.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "LocalServer.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "app/OnlineServices.h"
#include "app/TickerWindow.h"
#include "app/WebClient.h"
#include "common/LinkLabel.h"
#include "settings/SiteSettings.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <memory>

using namespace mozhi;
using namespace mozhi::test;

namespace {
// Differs from the local server's address, so opening the home page shows up in the browser double
// and not among the server's requests.
const QString kHome = QStringLiteral("https://home.example/");
// Path and query together, because the server's recorded paths are compared as whole strings.
const QString kVersion = QStringLiteral("/en/ver.php?soft=kyt");
const QString kTicker = QStringLiteral("/en/haokyt.php");
} // namespace

class TestOnline : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    // Made anew for each test, so the request lists start empty and can be compared in full.
    std::unique_ptr<LocalServer> m_server;
    // Not owned; init() fetches it again for each test.
    Doubles* m_doubles = nullptr;

    // Points the settings at this test's server. It needs the server from init() and has to run
    // before the window that is to use it is made.
    void goOnline() {
        SiteSettings s;
        s.server = m_server->address();
        s.homePage = kHome;
        s.web = QStringLiteral("www.example");
        SiteSettings::setCurrent(s);
    }

    // The texts of the boxes shown, in order. One box of another kind replaces the whole list with
    // a marked text, so a comparison with the expected texts fails and prints the offending
    // message.
    QStringList plainTexts() const {
        QStringList out;
        for (const RecordedMessage& m : m_doubles->messages->shown) {
            if (m.kind != MessageKind::Plain)
                return {QStringLiteral("a box with an icon: ") + m.text};
            out << m.text;
        }
        return out;
    }

private slots:
    void init() {
        m_doubles = &installDoubles();
        m_folder = std::make_unique<ProgramFolder>();
        m_server = std::make_unique<LocalServer>();
        // Short intervals keep the ticker tests quick. They apply to the class, not to one window,
        // so they are set before a TickerWindow exists and cleanup() puts the defaults back.
        TickerWindow::setIntervals({10, 600, 40});
        // The current link is read through a free function and so outlives a ticker window; a link
        // left by one test would mislead the next.
        ticker::reset();
    }
    void cleanup() {
        TickerWindow::setIntervals({});
        // menuCheck() lowers this limit to 500 ms for the whole class.
        MainWindow::setVersionCheckLimit(online::kMenuCheckLimitMs);
        ticker::reset();
        m_server.reset();
        m_folder.reset();
    }

    void splitTickerItems_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("pairs") << "新版|http://a/1|论坛|http://b/2"
                               << QStringList{"新版", "http://a/1", "论坛", "http://b/2"};
        // Outside quotes a blank or a tab separates items just as a bar does.
        QTest::newRow("blanks split outside quotes") << "a b|c\td" << QStringList{"a", "b", "c", "d"};
        QTest::newRow("quoted keeps blanks") << "\"新 版本\"|http://a" << QStringList{"新 版本", "http://a"};
        // Inside a quoted item two quotes stand for one, and the outer pair is dropped, which
        // gives 说 "好".
        QTest::newRow("doubled quotes") << "\"说 \"\"好\"\"\"|x" << QStringList{"说 \"好\"", "x"};
        // Blanks next to a bar belong to that one separator and make no empty items of their own.
        QTest::newRow("blanks around delimiters") << "  a |  b  \r\n" << QStringList{"a", "b"};
        // Two bars with nothing between them do make an empty item, so the later captions and
        // addresses keep their places.
        QTest::newRow("empty item") << "a||b" << QStringList{"a", "", "b"};
        QTest::newRow("trailing delimiter") << "a|b|" << QStringList{"a", "b", ""};
        // A page of nothing but blanks gives no items at all, not one empty item.
        QTest::newRow("nothing") << "  \n " << QStringList{};
    }
    void splitTickerItems() {
        QFETCH(QString, page);
        QFETCH(QStringList, items);
        QCOMPARE(online::splitTickerItems(page), items);
    }

    void pairsDropOddItem() {
        // Five items make two pairs; "c" has no address and is dropped.
        const auto pairs = online::tickerPairs({"a", "1", "b", "2", "c"});
        QCOMPARE(pairs.size(), 2);
        QCOMPARE(pairs[1].caption, QStringLiteral("b"));
        QCOMPARE(pairs[1].address, QStringLiteral("2"));
    }

    void pageText_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("text");
        // Plain text keeps its blanks, so whoever reads a number from a page has to allow for
        // them.
        QTest::newRow("plain") << QByteArray(" 2001 \n") << QByteArray("text/plain") << " 2001 \n";
        // The title is left out, the tags go and the entity becomes a plain ampersand.
        QTest::newRow("html body only")
            << QByteArray("<html><head><title>t</title></head><body><p>a&amp;b|c</p></body></html>")
            << QByteArray("text/html") << "a&b|c";
        // The character set comes from the content type; read as UTF-8 these bytes would not give
        // 新版.
        QTest::newRow("gbk") << QByteArray("\xd0\xc2\xb0\xe6|x") << QByteArray("text/html; charset=gbk") << "新版|x";
    }
    void pageText() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, text);
        QCOMPARE(web::pageText(body, contentType), text);
    }

    void menuCheck_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("homeOpened");
        // For the menu check 2001 is newer and 2000 is current. The home page opens in both cases,
        // and stays shut when the check itself fails.
        QTest::newRow("newer") << "menuCheckUpdate" << 200 << QByteArray("2001") << false << online::kNewVersionText
                               << true;
        QTest::newRow("same") << "menuCheckUpdate" << 200 << QByteArray("2000") << false << online::kUpToDateText
                              << true;
        // The answer " 3091 " counts as a number in spite of its blanks, and the pop-up item
        // behaves like the menu item.
        QTest::newRow("blanks, from the pop-up")
            << "popupCheckUpdate" << 200 << QByteArray(" 3091 ") << false << online::kNewVersionText << true;
        QTest::newRow("not a number") << "menuCheckUpdate" << 200 << QByteArray("v2") << false << online::kNetworkText
                                      << false;
        // The status decides before the body does: the 2001 in an error page is not taken as a
        // version.
        QTest::newRow("error status") << "menuCheckUpdate" << 500 << QByteArray("2001") << false << online::kNetworkText
                                      << false;
        // The server takes the request but stays silent, so it is the time limit that ends the
        // check.
        QTest::newRow("no answer") << "menuCheckUpdate" << 200 << QByteArray() << true << online::kNetworkText << false;
    }
    void menuCheck() {
        QFETCH(QString, item);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, silent);
        QFETCH(QString, message);
        QFETCH(bool, homeOpened);
        m_server->answer(kVersion, LocalServer::Answer{status, answer, "text/html", silent});
        goOnline();
        // Keeps the silent row short: it gives up after half a second.
        MainWindow::setVersionCheckLimit(500);
        MainWindow main;
        // The comparisons below do not poll, so they rely on the check being finished, by an
        // answer or by the limit, when trigger() returns.
        trigger(main.findChild<QAction*>(item));

        QCOMPARE(plainTexts(), QStringList{message});
        QCOMPARE(m_doubles->browser->opened, homeOpened ? QStringList{kHome} : QStringList{});
        // The whole list is compared, so one extra request would fail the test.
        QCOMPARE(m_server->paths(), QStringList{kVersion});
        QCOMPARE(m_server->requests[0].userAgent, web::clientUserAgent());
        QCOMPARE(m_server->requests[0].accept, QByteArray("text/html, */*"));
    }

    void offlineSendsNothing() {
        // No server set: the menus, the ticker and the activation ping stay quiet.
        MainWindow main;
        TickerWindow ticker;
        main.show();
        main.activateWindow();
        // The ping goes out when the window becomes active. Without this wait the test could pass
        // simply because that moment never came.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Gives a stray request or message time to appear before the lists are found empty.
        QTest::qWait(100);
        QVERIFY(m_doubles->messages->shown.isEmpty());
        QVERIFY(m_doubles->browser->opened.isEmpty());
        QVERIFY(m_server->requests.isEmpty());
        QVERIFY(!ticker.findChild<QTimer*>(QStringLiteral("readerTimer"))->isActive());
        // Nothing offered that cannot work: the items that need the server are greyed, with a hint.
        for (const char* name : {"menuCheckUpdate", "popupCheckUpdate"}) {
            QAction* item = main.findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY2(!item->isEnabled(), name);
            QCOMPARE(item->toolTip(), kNoAddressHint);
        }
    }

    void aBrowserThatIsNotThereIsReported() {
        // The browser double now refuses addresses. The message must then carry the full address,
        // so that the user can open it by hand.
        m_doubles->browser->takes = false;
        openAddress(QStringLiteral("http://127.0.0.1:1/zidian/4E2D.html"));
        QCOMPARE(
            m_doubles->messages->texts(),
            QStringList{QStringLiteral("无法打开浏览器。请在浏览器中打开：\nhttp://127.0.0.1:1/zidian/4E2D.html")});
    }

    void activationPing() {
        goOnline();
        m_server->answer(QStringLiteral("/softtj.php?soft=kytindex&r=s&f=20260101"), QByteArray("ok"));
        MainWindow main;
        // The ping's last field, f=20260101, is this date, so it is checked before the request is.
        QCOMPARE(main.firstRunDate(), QStringLiteral("20260101"));
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTRY_COMPARE(m_server->paths(), QStringList{QStringLiteral("/softtj.php?soft=kytindex&r=s&f=20260101")});
        QVERIFY(m_doubles->messages->shown.isEmpty());
    }

    void tickerRotates() {
        goOnline();
        m_server->answer(kVersion, QByteArray("3090"));
        // Five items: the quoted caption keeps its blank, two pairs are used and "odd" is dropped,
        // hence pairCount() of 2.
        m_server->answer(kTicker, QByteArray("\"新 版本\"|http://a/1|论坛|http://b/2|odd"));
        QWidget window;
        LinkLabel* first = tickerLabel(&window);
        LinkLabel* second = tickerLabel(&window);
        const QString design = first->text();
        // Until the ticker has a list, its link leads to the home page.
        QCOMPARE(ticker::link(), kHome);

        TickerWindow z;
        QTRY_VERIFY(z.rotating());
        QCOMPARE(z.pairCount(), 2);
        QTRY_COMPARE(first->text(), QStringLiteral("新 版本"));
        // Both labels change in the same step, so the second needs no polling once the first has
        // the caption.
        QCOMPARE(second->text(), QStringLiteral("新 版本"));
        QCOMPARE(ticker::link(), QStringLiteral("http://a/1"));
        QTRY_COMPARE(first->text(), QStringLiteral("论坛"));
        QCOMPARE(ticker::link(), QStringLiteral("http://b/2"));
        QTRY_COMPARE(first->text(), QStringLiteral("新 版本")); // round again
        QVERIFY(first->text() != design);

        // The version page is asked for first and the list second; tickerFailuresAreSilent() shows
        // that the second depends on the first.
        QCOMPARE(m_server->paths(), (QStringList{kVersion, kTicker}));
        for (const LocalServer::Request& r : m_server->requests)
            QCOMPARE(r.userAgent, web::tickerUserAgent());
        QVERIFY(m_doubles->messages->shown.isEmpty()); // 3090 is not above the threshold
    }

    void tickerAnnouncesVersion() {
        goOnline();
        // One above the 3090 that stays silent in tickerRotates(). The menu check has a lower mark
        // and reports 2001 already.
        m_server->answer(kVersion, QByteArray("3091"));
        m_server->answer(kTicker, QByteArray("a|http://a"));
        TickerWindow z;
        QTRY_COMPARE(plainTexts(), QStringList{online::kNewVersionText});
        QCOMPARE(m_doubles->browser->opened, QStringList{kHome});
    }

    void tickerStaysWithOnePair() {
        goOnline();
        m_server->answer(kVersion, QByteArray("100"));
        // One pair leaves nothing to rotate to, so the label keeps its first text and the link
        // stays at the home page.
        m_server->answer(kTicker, QByteArray("only|http://a/1"));
        QWidget window;
        LinkLabel* label = tickerLabel(&window);
        const QString design = label->text();
        TickerWindow z;
        QTRY_VERIFY(!z.findChild<QTimer*>(QStringLiteral("readerTimer"))->isActive());
        // Longer than the short intervals of 10 and 40 from init(), so a rotation that starts late
        // would have a chance to show.
        QTest::qWait(150);
        QVERIFY(!z.rotating());
        QCOMPARE(label->text(), design);
        QCOMPARE(ticker::link(), kHome);
    }

    void tickerFailuresAreSilent_data() {
        QTest::addColumn<int>("versionStatus");
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QStringList>("asked");
        // The body holds a valid number, so it is the status 404 that keeps the list from being
        // asked for.
        QTest::newRow("version page fails: the list is not asked for")
            << 404 << QByteArray("1") << QStringList{kVersion};
        // Here the list is still asked for, but the labels do not start to rotate.
        QTest::newRow("version is not a number") << 200 << QByteArray("new") << QStringList{kVersion, kTicker};
    }
    void tickerFailuresAreSilent() {
        QFETCH(int, versionStatus);
        QFETCH(QByteArray, version);
        QFETCH(QStringList, asked);
        goOnline();
        m_server->answer(kVersion, LocalServer::Answer{versionStatus, version});
        // Two full pairs, enough to rotate in tickerRotates(), so standing still must come from
        // the version page.
        m_server->answer(kTicker, QByteArray("a|http://a|b|http://b"));
        TickerWindow z;
        QTRY_VERIFY(!z.findChild<QTimer*>(QStringLiteral("readerTimer"))->isActive());
        QTest::qWait(150);
        QVERIFY(!z.rotating());
        QCOMPARE(m_server->paths(), asked);
        QVERIFY(m_doubles->messages->shown.isEmpty());
        QVERIFY(m_doubles->browser->opened.isEmpty());
    }
};

MOZHI_TEST_MAIN(TestOnline)
#include "tst_online.moc"
