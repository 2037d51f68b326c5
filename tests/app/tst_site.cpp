#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"

#include "app/Suite.h"
#include "common/PageAddress.h"
#include "common/SiteSettings.h"
#include "site/LocalSite.h"
#include "site/SitePages.h"
#include "windows/characters/Tfzid.h"
#include "windows/idioms/Tfchengyu.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTimer>

#include <memory>

using namespace mozhi;
using namespace mozhi::test;

namespace {

struct Answer {
    int status = 0;
    QString body;
};

// One request to the site, waited for.
Answer request(const QString& address, const QByteArray& method = "GET", const QByteArray& host = {})
{
    QNetworkAccessManager network;
    QNetworkRequest r{QUrl(address)};
    if (!host.isEmpty())
        r.setRawHeader("Host", host);
    QNetworkReply* reply = network.sendCustomRequest(r, method);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), QString::fromUtf8(reply->readAll())};
    delete reply;
    return a;
}

} // namespace

class TestSite : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    Doubles* m_doubles = nullptr;

    // The content the pages are made from; the tables of parameters and hosts need none.
    void writeContent()
    {
        m_folder->kit()
            .allFiles()
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"4|墨|mò|土|LFOF|LFOF|15|58A8|254312111213444|\\N", "9|乙|yǐ|乙|NNLL|NNLL|1|4E59|5|\\N"})
            .rows("hanzi.dbf", "bzi", "id|jbjs|xxjs", {"4|写字绘画用的<b>黑色</b>颜料。|书画用的颜料。", "9||"})
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2|pingyin|sp", {"7|一心一意|yi|yī xīn yī yì|yxyy"})
            .rows("chengyu.dbf", "chengyu", "id|diangu|chuchu|lizi|jinyi|fanyi|oth",
                  {"7|形容做事专心。|《三国志》|他一心一意地读书。|专心致志|三心二意|\\N"})
            .write();
    }

private slots:
    void init()
    {
        m_doubles = &installDoubles();
        m_folder = std::make_unique<ProgramFolder>();
    }
    void cleanup()
    {
        localsite::clear();
        m_folder.reset();
    }

    void parameters_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("served");
        QTest::newRow("character") << "/zidian/58A8.html" << true;
        QTest::newRow("character, lower case, extension B") << "/zidian/2a6d6.html" << true;
        QTest::newRow("too short a code") << "/zidian/5A.html" << false;
        QTest::newRow("beyond Unicode") << "/zidian/110000.html" << false;
        QTest::newRow("a surrogate") << "/zidian/D800.html" << false;
        QTest::newRow("not hex") << "/zidian/58G8.html" << false;
        QTest::newRow("a path in the code") << "/zidian/..%2F58A8.html" << false;
        QTest::newRow("idiom") << "/chengyu/7_yi.html" << true;
        QTest::newRow("idiom, no key") << "/chengyu/7_.html" << true;
        QTest::newRow("idiom id too long") << "/chengyu/1234567890_yi.html" << false;
        QTest::newRow("idiom id with a quote") << "/chengyu/7'_yi.html" << false;
        QTest::newRow("idiom with a query") << "/chengyu/7_yi.html?x=1" << false;
        QTest::newRow("style") << "/site.css" << true;
        QTest::newRow("not a route") << "/tts/" << false;
        QTest::newRow("version check stays with the server") << "/en/ver.php?soft=kyt" << false;
    }
    void parameters()
    {
        QFETCH(QString, path);
        QFETCH(bool, served);
        QCOMPARE(site::serves(path), served);
        if (!served)
            QCOMPARE(site::render(path).status, 404);
    }

    void hosts_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("loopback") << QByteArray("127.0.0.1:18431") << true;
        QTest::newRow("localhost, any case") << QByteArray("LocalHost:18431") << true;
        QTest::newRow("another port") << QByteArray("127.0.0.1:80") << false;
        QTest::newRow("no port") << QByteArray("127.0.0.1") << false;
        QTest::newRow("a name that resolves here") << QByteArray("evil.example:18431") << false;
        QTest::newRow("none") << QByteArray() << false;
    }
    void hosts()
    {
        QFETCH(QByteArray, host);
        QFETCH(bool, allowed);
        QCOMPARE(site::hostAllowed(host, 18431), allowed);
    }

    void addressDecision()
    {
        LocalSite siteServer;
        QVERIFY(siteServer.start(0));
        const QString local = siteServer.base();
        QCOMPARE(onlinePage(QStringLiteral("/zidian/58A8.html")), local + QStringLiteral("/zidian/58A8.html"));
        QCOMPARE(onlinePage(QStringLiteral("/tts/")), QString()); // not served here: no address
        SiteSettings online;
        online.server = QStringLiteral("https://example.org");
        SiteSettings::setCurrent(online);
        QCOMPARE(onlinePage(QStringLiteral("/zidian/58A8.html")), QStringLiteral("https://example.org/zidian/58A8.html"));
        QCOMPARE(onlinePage(QStringLiteral("/tts/")), QStringLiteral("https://example.org/tts/"));
    }

    void takenPortFallsBackToAFreeOne()
    {
        writeContent();
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress::LocalHost, 0));
        LocalSite siteServer;
        QVERIFY(siteServer.start(squatter.serverPort()));
        QVERIFY(siteServer.port() != 0);
        QVERIFY(siteServer.port() != squatter.serverPort());
        QCOMPARE(request(siteServer.base() + QStringLiteral("/site.css")).status, 200);
    }

    void pages()
    {
        writeContent();
        LocalSite siteServer;
        QVERIFY(siteServer.start(0));
        const Answer zi = request(siteServer.base() + QStringLiteral("/zidian/58a8.html"));
        QCOMPARE(zi.status, 200);
        QVERIFY(zi.body.contains(QStringLiteral("<span class=\"big\">墨</span>")));
        QVERIFY(zi.body.contains(QStringLiteral("LFOF")));
        // Content is text, never markup.
        QVERIFY(zi.body.contains(QStringLiteral("写字绘画用的&lt;b&gt;黑色&lt;/b&gt;颜料。")));
        QVERIFY(!zi.body.contains(QStringLiteral("<b>黑色")));

        const Answer idiom = request(siteServer.base() + QStringLiteral("/chengyu/7_yi.html"));
        QCOMPARE(idiom.status, 200);
        QVERIFY(idiom.body.contains(QStringLiteral("<h1>一心一意</h1>")));
        QVERIFY(idiom.body.contains(QStringLiteral("三心二意")));

        QCOMPARE(request(siteServer.base() + QStringLiteral("/zidian/4E00.html")).status, 404); // no such record
        QCOMPARE(request(siteServer.base() + QStringLiteral("/chengyu/8_yi.html")).status, 404);
        QCOMPARE(request(siteServer.base() + QStringLiteral("/etc/passwd")).status, 404);
        QCOMPARE(request(siteServer.base() + QStringLiteral("/zidian/58A8.html"), "POST").status, 405);
        const QByteArray foreign = "rebound.example:" + QByteArray::number(siteServer.port());
        QCOMPARE(request(siteServer.base() + QStringLiteral("/zidian/58A8.html"), "GET", foreign).status, 403);
    }

    void windowsOpenLocalPages()
    {
        writeContent();
        LocalSite siteServer;
        QVERIFY(siteServer.start(0));
        Suite suite;
        auto* zid = suite.get<Tfzid>(WindowId::zid);
        zid->setQuickSearch(QStringLiteral("墨"));
        trigger(findAction(zid, QStringLiteral("网上查[墨]")));
        auto* chengyu = suite.get<Tfchengyu>(WindowId::chengyu);
        chengyu->searchFromOutside(QStringLiteral("一"));
        trigger(findAction(chengyu, QStringLiteral("网上:一心一意")));

        QCOMPARE(m_doubles->browser->opened,
                 (QStringList{siteServer.base() + QStringLiteral("/zidian/58A8.html"),
                              siteServer.base() + QStringLiteral("/chengyu/7_yi.html")}));
        for (const QString& address : m_doubles->browser->opened) {
            const Answer a = request(address);
            QCOMPARE(a.status, 200);
        }
        QVERIFY(request(m_doubles->browser->opened[1]).body.contains(QStringLiteral("一心一意")));
    }
};

MOZHI_TEST_MAIN(TestSite)
#include "tst_site.moc"
