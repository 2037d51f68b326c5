/*
 * Runs the stroke order window against a local HTTP server that plays the animation site, and
 * checks when it warns, when it asks the server and when it falls back to the local page. A search
 * looks up the first character typed; a character with an animation leads to a request with its
 * code, and the page that comes back is either kept or replaced by nozi.html. Each time a page
 * settles the window emits pageSettled, and the tests count these signals to tell one load from
 * two. Fixture, server and window are made anew for each test.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "LocalServer.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/Suite.h"
#include "common/WebView.h"
#include "settings/SiteSettings.h"
#include "windows/characters/CharacterDictionaryWindow.h"
#include "windows/characters/StrokeOrderWindow.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

class TestXuexi : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    // Held by pointer so that a test can take the server away while the window still has its
    // address.
    std::unique_ptr<LocalServer> m_server;
    // Fetched in init() for each test and not to be used after cleanup() has ended the suite.
    StrokeOrderWindow* m_w = nullptr;

    QLineEdit* input() { return child<QLineEdit>(m_w, "Edit1"); }
    WebView* view() { return child<WebView>(m_w, "WebBrowser1"); }
    void search(const QString& text) {
        input()->setText(text);
        QTest::mouseClick(child<QPushButton>(m_w, "searchButton"), Qt::LeftButton);
    }
    // Keeps the requests for animations only, with the code in the query, so one list shows both
    // how many were made and for which character.
    QStringList animationRequests() { return m_server->paths().filter(QStringLiteral("/ziswf2.php")); }

private slots:
    void init() {
        m_fx.emplace();
        m_fx->kit()
            .allFiles()
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"1|墨|mò|土|lfof|lfof|15|58A8|251143111211121|1", "2|一|yī|一|ggll|ggll|1|4E00|1| ",
                   "3|囧|jiǒng|囗|lwi|lwi|7|56E7|2534341|1"})
            .write();
        // The local page must exist before the window is shown, because the window opens with it.
        QDir(m_fx->folder().path()).mkpath(QStringLiteral("html"));
        QFile page(m_fx->folder().filePath(QStringLiteral("html/nozi.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>no animation</body></html>");
        page.close();

        // The animation server: 墨 has an animation, 囧 answers with a page that has none.
        m_server = std::make_unique<LocalServer>();
        // The code in the request is the ucode column of the row, 58A8 for 墨. This answer has the
        // embed_hsk0 element, and the one for 囧 below has not; that is the difference between a
        // page that is kept and one that is replaced.
        m_server->answer(QStringLiteral("/ziswf2.php?code=58A8"),
                         QByteArray("<html><body><div id=\"embed_hsk0\">墨</div></body></html>"));
        m_server->answer(QStringLiteral("/ziswf2.php?code=56E7"), QByteArray("<html><body>sorry</body></html>"));
        SiteSettings online;
        online.server = QStringLiteral("http://127.0.0.1:1"); // the animations have a server of their own
        online.animationServer = m_server->address();
        // Set before the window is made, so no page is asked for under other settings.
        SiteSettings::setCurrent(online);

        m_w = m_fx->window<StrokeOrderWindow>(WindowId::StrokeOrder);
        QVERIFY(m_w);
        // Placed before show() so that the first settling is counted. Waiting for it keeps the
        // opening page out of the counts that the tests take with spies of their own.
        QSignalSpy started(m_w, &StrokeOrderWindow::pageSettled);
        m_w->show();
        QTRY_COMPARE(view()->url().fileName(), QStringLiteral("nozi.html"));
        QTRY_COMPARE(started.size(), 1);
    }
    // The suite ends first, while server and fixture are still there for its windows. Resetting
    // the server is harmless where a test has already done so.
    void cleanup() {
        m_fx->endSuite();
        m_server.reset();
        m_fx.reset();
    }

    void creation() {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("动画演示汉字笔顺"));
        QCOMPARE(view()->size(), QSize(201, 201));
        QCOMPARE(input()->toolTip(), QStringLiteral("本文框内只能输入汉字"));
    }

    void lettersAndDigitsCannotBeTyped() {
        m_w->show();
        input()->setFocus();
        for (const QChar c : QStringLiteral("a墨1Z一9")) {
            // ASCII characters have keys that can be clicked; a Chinese character has none, so it
            // is sent as the text of an unknown key. Of the six typed, 墨 and 一 remain.
            if (c.unicode() < 0x80)
                QTest::keyClick(input(), char(c.unicode()), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
            else
                QTest::sendKeyEvent(QTest::Click, input(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QCOMPARE(input()->text(), QStringLiteral("墨一"));
    }

    void warnings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        QTest::newRow("blank") << "  "
                               << "请输入要查询的内容?";
        QTest::newRow("not in the file") << "龘"
                                         << "没有搜索结果,请检查输入内容是否有误?";
        // The swf column of 一 is blank in the fixture, so the warning comes from the file alone
        // and the server is not asked.
        QTest::newRow("no animation") << "一"
                                      << "此字暂无笔顺动画！";
        // Only the first character counts.
        QTest::newRow("first of two") << "一墨"
                                      << "此字暂无笔顺动画！";
        // A quote mark is looked up like other text and ends as not found.
        QTest::newRow("quote") << "'"
                               << "没有搜索结果,请检查输入内容是否有误?";
    }
    void warnings() {
        QFETCH(QString, text);
        QFETCH(QString, warning);
        search(text);
        QCOMPARE(m_fx->doubles().messages->shown.size(), 1);
        QCOMPARE(m_fx->doubles().messages->shown.at(0).kind, MessageKind::Warning);
        QCOMPARE(m_fx->doubles().messages->shown.at(0).text, warning);
        // In each of these cases the search stops before the network, and the page on view stays.
        QCOMPARE(animationRequests(), QStringList{});
        QCOMPARE(view()->url().fileName(), QStringLiteral("nozi.html"));
    }

    void animationPageIsKept() {
        QSignalSpy settled(m_w, &StrokeOrderWindow::pageSettled);
        search(QStringLiteral("墨一"));
        QTRY_COMPARE(settled.size(), 1);
        // The signal's argument is true when the animation page was accepted.
        QCOMPARE(settled.at(0).at(0).toBool(), true);
        QCOMPARE(animationRequests(), QStringList{QStringLiteral("/ziswf2.php?code=58A8")});
        QCOMPARE(view()->url().toString(), m_server->address() + QStringLiteral("/ziswf2.php?code=58A8"));
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    // The finish of a page still loading when the animation is asked for does not count as the
    // animation's: the animation stays.
    void searchWhileAnotherPageLoads() {
        QSignalSpy settled(m_w, &StrokeOrderWindow::pageSettled);
        // Starts a load that may finish only after the search has begun.
        view()->setHtml(QStringLiteral("<html><body>loading</body></html>"));
        search(QStringLiteral("墨"));
        // Waits for the last signal to report an animation instead of counting, since the first
        // load may or may not give a signal of its own.
        QTRY_VERIFY(!settled.isEmpty() && settled.last().at(0).toBool());
        // Leaves time for a late finish to replace the page, which would show in the address
        // checked next.
        QTest::qWait(300);
        QCOMPARE(view()->url().toString(), m_server->address() + QStringLiteral("/ziswf2.php?code=58A8"));
    }

    void pageWithoutAnimationFallsBackOnce() {
        QSignalSpy settled(m_w, &StrokeOrderWindow::pageSettled);
        search(QStringLiteral("囧"));
        // The server's page, then the local page; the local page itself never falls back again.
        QTRY_COMPARE(settled.size(), 2);
        QTRY_COMPARE(view()->url().fileName(), QStringLiteral("nozi.html"));
        // A local page that fell back again would give a third signal within this time.
        QTest::qWait(300);
        QCOMPARE(settled.size(), 2);
        QCOMPARE(animationRequests(), QStringList{QStringLiteral("/ziswf2.php?code=56E7")});
    }

    void unreachableServerFallsBack() {
        // The settings still hold the address, but nothing answers there any more.
        m_server.reset();
        QSignalSpy settled(m_w, &StrokeOrderWindow::pageSettled);
        search(QStringLiteral("墨"));
        // The failed request settles first and the local page second, the same two steps as for a
        // page without an animation.
        QTRY_COMPARE(settled.size(), 2);
        QCOMPARE(view()->url().fileName(), QStringLiteral("nozi.html"));
    }

    void characterDictionaryHandsOver() {
        auto* zid = m_fx->window<CharacterDictionaryWindow>(WindowId::CharacterDictionary);
        zid->setQuickSearch(QStringLiteral("墨"));
        zid->show();
        QSignalSpy settled(m_w, &StrokeOrderWindow::pageSettled);
        trigger(findAction(zid, QStringLiteral("书写笔顺")));
        // Checked without waiting: the character is in the field as soon as the action returns,
        // and only the page comes later.
        QCOMPARE(input()->text(), QStringLiteral("墨"));
        QVERIFY(m_w->isVisible());
        // A single signal means that the animation was accepted at once, as a fallback would add a
        // second.
        QTRY_COMPARE(settled.size(), 1);
        QCOMPARE(animationRequests(), QStringList{QStringLiteral("/ziswf2.php?code=58A8")});
    }
};

MOZHI_TEST_MAIN(TestXuexi)
#include "tst_strokeorder.moc"
