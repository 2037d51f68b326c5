/*
 * Checks the dictionary site at two levels: the route, host and text rules by direct calls, and
 * whole answers over HTTP from a LocalSite started inside the test process. Each test row gets new
 * doubles and a new program folder; tests that need entries call writeContent() before they ask
 * for a page, since the pages are made from that folder. Ordinary requests go through request(),
 * while tests of connection handling use RawClient to send exact bytes and see when the site
 * closes. Client and site share this process, so the waiting helpers keep the event loop running
 * instead of sleeping.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "app/Suite.h"
#include "lookup/EnglishSearch.h"
#include "lookup/Language.h"
#include "lookup/WordSearch.h"
#include "settings/PageAddress.h"
#include "settings/SiteSettings.h"
#include "site/LocalSite.h"
#include "site/SitePages.h"
#include "store/Catalogue.h"
#include "windows/characters/CharacterDictionaryWindow.h"
#include "windows/idioms/IdiomDictionaryWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// The field order matters: request() fills this by position. A status of 0 means that no HTTP
// status came back, for instance because the connection failed or the wait ran out.
struct Answer {
    int status = 0;
    QString body;
    QByteArray allowOrigin; // Access-Control-Allow-Origin
};

// One request to the site, waited for.
Answer request(const QString& address, const QByteArray& method = "GET", const QByteArray& host = {}) {
    // The manager owns its replies and ends with this function, so everything the caller needs is
    // copied into the Answer first.
    QNetworkAccessManager network;
    // Braces here, since with parentheses the line would declare a function instead of an object.
    QNetworkRequest r{QUrl(address)};
    // Left empty, the Host header is the one Qt derives from the address; a test passes its own to
    // pose as a request for another name.
    if (!host.isEmpty())
        r.setRawHeader("Host", host);
    // A custom request takes the method as bytes, so one helper covers GET as well as methods the
    // site refuses, such as POST.
    QNetworkReply* reply = network.sendCustomRequest(r, method);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The upper bound for a request that gets no answer: after five seconds the loop ends, the
    // reply is still unfinished, and the status reads as 0, which fails the caller's comparison
    // instead of hanging the run.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    // A missing status attribute is an invalid variant, which toInt() turns into 0. The body is
    // decoded as UTF-8, so callers can compare Chinese text directly.
    Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), QString::fromUtf8(reply->readAll()),
             reply->rawHeader("Access-Control-Allow-Origin")};
    delete reply;
    return a;
}

// Waits until the condition holds or the time is up; whether it holds.
template <typename Condition> bool waitFor(Condition condition, int ms) {
    // The condition runs repeatedly and at least twice, so it may sample or count but must not
    // rely on being called once. QTest::qWait() handles events between the checks, which is what
    // lets sockets make progress.
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QTest::qWait(10);
    // Asked once more after the loop, so a condition that came true during the last pause still
    // counts.
    return condition();
}

// A raw client: sends bytes and keeps what comes back.
struct RawClient {
    // Declared before the constructor's connections use it. The lambdas there hold this object's
    // address, so a RawClient must stay where it was built; a list of clients therefore keeps
    // pointers and not the objects themselves.
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray received;
    // Tells a connection the site ended from one that is merely silent; it is set by the socket's
    // signal, so it changes only while events are handled.
    bool closed = false;
    explicit RawClient(quint16 port) {
        QObject::connect(socket.get(), &QTcpSocket::readyRead, [this] { received += socket->readAll(); });
        QObject::connect(socket.get(), &QTcpSocket::disconnected, [this] { closed = true; });
        // Returns before the connection stands. A test that needs it established waits with
        // waitForConnected().
        socket->connectToHost(QHostAddress::LocalHost, port);
    }
    // Bytes are buffered and leave as the event loop runs, so a send has no effect on the site
    // until the test waits for something.
    void send(const QByteArray& bytes) { socket->write(bytes); }
};

// Percent-encodes the UTF-8 bytes, so 墨 becomes %E5%A2%A8. The result is pure ASCII, which is why
// reading it as Latin-1 loses nothing.
QString enc(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Holds the five characters that matter in HTML text and attributes: both angle brackets, the
// ampersand and both quotes. It must not contain a vertical bar, which separates the columns in
// writeContent().
const QString kHostile = QStringLiteral("<b>&\"'");
// The exact form expected of kHostile. It also catches escaping twice: if the ampersand were
// replaced after the brackets, the text would begin with &amp;lt; instead.
const QString kHostileEscaped = QStringLiteral("&lt;b&gt;&amp;&quot;&#39;");

// Creates the missing parent folders, then replaces the file's content. A failed QVERIFY returns
// from this helper alone: the test is marked as failed, but its caller runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Qt Test pairs each slot with the slot of the same name plus _data and runs it once per row, with
// init() and cleanup() around every row. A row therefore cannot lean on content or servers left by
// the one before.
class TestSite : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    // Set anew by init() and not deleted here; the test of the windows reads from it which
    // addresses were opened.
    Doubles* m_doubles = nullptr;

    // The content the pages are made from; the tables of parameters and hosts need none.
    void writeContent() {
        // The first string of a table names its columns and each row gives the values in that
        // order, split at the vertical bar. The rows are chosen for the tests: entries with
        // kHostile prove escaping, 天, 天下, 太平 and 天下太平 compete for the longest match, and kxzw ties
        // 𪚶 to a text whose headword is 龜. Changing an id or a reading here changes the paths and
        // texts expected below.
        m_folder->kit()
            .allFiles()
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"4|墨|mò|土|LFOF|LFOF|15|58A8|254312111213444|1", "9|乙|yǐ|乙|NNLL|NNLL|1|4E59|5|\\N",
                   "1|一|yī|一|GGLL|GGLL|1|4E00|1|1"})
            .rows("hanzi.dbf", "bzi", "id|jbjs|xxjs", {"4|写字绘画用的<b>黑色</b>颜料。|书画用的颜料。", "9||"})
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2|pingyin|sp", {"7|一心一意|yi|yī xīn yī yì|yxyy"})
            .rows("chengyu.dbf", "chengyu", "id|diangu|chuchu|lizi|jinyi|fanyi|oth",
                  {"7|形容做事专心。|《三国志》|他一心一意地读书。|专心致志|三心二意|\\N"})
            .rows("ciyu.edt", "ciyu", "id|ci", {"5|一心一意", "6|" + kHostile, "14|天下", "15|天下太平"})
            .rows("ciyu.dbf", "ciyu", "id|py|py1|nr", {"5|yī xīn yī yì|yixinyiyi|心思专一。", "6|||说明" + kHostile})
            .rows("sici.idb", "sici", "id|tm|zz|nd|tc|lb",
                  {"3|静夜思|李白|唐代|五言绝句|思乡", "4|将进酒|李白|唐代|乐府|饮酒",
                   "5|无题" + kHostile + "|" + kHostile + "|唐代||"})
            .rows("sici.idb", "poet", "zz|nd|js", {"李白|唐代|字太白，号青莲居士。"})
            .rows("sici.dbf", "sici", "id|nr|yw|zs|jx",
                  {"3|床前明月光，疑是地上霜。|||", "4|君不见黄河之水天上来。|||", "5|" + kHostile + "|||"})
            .rows("enci.dbf", "enci", "id|title|a",
                  {"1|hello|<S C=\"trans\"><S C=\"pos\">interj.</S> 喂</S>", "2|world|<S C=\"trans\">n. 世界</S>",
                   "3|bad|<script>alert(1)</script><S C=\"def\">" + kHostile + "</S>",
                   "10|天|<S C=\"sense\">1. heaven</S>", "11|天下|<S C=\"sense\">1. land under heaven</S>",
                   "12|太平|<S C=\"sense\">1. peace and security</S>",
                   "13|天下太平|<S C=\"sense\">1. the whole world at peace</S>"})
            .rows("kangxi.db", "kangxi", "id|zi|bs", {"1|一|一", "2|𪚶|龜", "3|" + kHostile + "|" + kHostile})
            .rows(
                "kangxi.db", "kxzi", "id|page|position|strokes|total|mandarin|hanyu|definition|traditional|simplified",
                {"1|75|1|0|1|yī|yī|one; a, an; alone||", "2|1538|12|5|21|||turtle||", "3|1|1|0|1|||" + kHostile + "||"})
            .rows("kangxi.db", "kxwen", "id|zi|juan|page|variants|wen",
                  {"1|一|子集上|3|弌|《唐韻》：於悉切。\n又，同也。\n\n《韻補》叶於利切。",
                   "2|龜|亥集下|1550||&kxr-00145;，古文龜字。&kxr-00999;",
                   "3|" + kHostile + "|" + kHostile + "|1|" + kHostile + "|" + kHostile + "&kxr-00145;" + kHostile})
            .rows("kangxi.db", "kxzw", "id|wid|how", {"1|1|0", "2|2|1", "3|3|0"})
            .write();
        // The one glyph picture in the folder. The text of kxwen also refers to kxr-00999, which
        // stays without a file on purpose. The bytes need not be a real image, since the test
        // compares them unread.
        writeFile(m_folder->filePath("kangxi/kxr-00145.png"), "PNG-00145");
    }

private slots:
    // Runs before every data row, not once per test function, so each row starts with a folder of
    // its own.
    void init() {
        m_doubles = &installDoubles();
        m_folder = std::make_unique<ProgramFolder>();
    }
    // Qt Test calls this after a failed check too, so a test that returns early needs no tidying
    // of its own.
    void cleanup() {
        localsite::clear();
        m_folder.reset();
    }

    // These rows judge the shape of a path, not whether an entry exists, which is why no content
    // is written. Paths are given as they stand in a request, still percent-encoded.
    void parameters_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("served");
        QTest::newRow("character") << "/zidian/58A8.html" << true;
        QTest::newRow("character, lower case, extension B") << "/zidian/2a6d6.html" << true;
        QTest::newRow("too short a code") << "/zidian/5A.html" << false;
        // The last code point is 10FFFF, so this is the first value past the end; the length of
        // six digits is not what rules it out.
        QTest::newRow("beyond Unicode") << "/zidian/110000.html" << false;
        // D800 opens the range of surrogates, which are halves of UTF-16 pairs and not characters,
        // though the number is well formed.
        QTest::newRow("a surrogate") << "/zidian/D800.html" << false;
        QTest::newRow("not hex") << "/zidian/58G8.html" << false;
        // %2F decodes to a slash, so the check must hold for the decoded text as well: here it
        // would read ../58A8.
        QTest::newRow("a path in the code") << "/zidian/..%2F58A8.html" << false;
        QTest::newRow("idiom") << "/chengyu/7_yi.html" << true;
        QTest::newRow("idiom, no key") << "/chengyu/7_.html" << true;
        // Ten digits can exceed what a 32-bit integer holds; 1234567890 itself would still fit, so
        // it is the length that is refused.
        QTest::newRow("idiom id too long") << "/chengyu/1234567890_yi.html" << false;
        QTest::newRow("idiom id with a quote") << "/chengyu/7'_yi.html" << false;
        QTest::newRow("idiom with a query") << "/chengyu/7_yi.html?x=1" << false;
        // Built by the word window's own function, so a change in how the window forms its key
        // fails here instead of giving dead links. The English row below does the same with
        // detailPath().
        QTest::newRow("word, as the word window forms it")
            << "/cidian/" + words::wordPageKey("5", "yixinyiyi") + ".html" << true;
        QTest::newRow("word, empty key") << "/cidian/5_.html" << true;
        QTest::newRow("word key with a quote") << "/cidian/5_yi'.html" << false;
        QTest::newRow("word key with a path") << "/cidian/5_../x.html" << false;
        QTest::newRow("English, as the English window forms it") << english::detailPath("ice cream") << true;
        QTest::newRow("English, percent-encoded") << "/en/ice%20cream.html" << true;
        QTest::newRow("English, apostrophe and dot") << "/en/o'clock.html" << true;
        QTest::newRow("English, a Chinese headword") << "/en/天下.html" << true;
        QTest::newRow("English, a slash encoded") << "/en/..%2Fetc.html" << false;
        QTest::newRow("English, NUL") << "/en/a%00b.html" << false;
        QTest::newRow("English, markup") << "/en/%3Cscript%3E.html" << false;
        // Together with the next row this fixes the limit for a headword: 64 letters pass and 65
        // do not.
        QTest::newRow("English, 64 letters") << "/en/" + QString(64, 'a') + ".html" << true;
        QTest::newRow("English, 65 letters") << "/en/" + QString(65, 'a') + ".html" << false;
        // A plus sign counts as a blank here, so nothing is left to look up.
        QTest::newRow("English, blanks only") << "/en/+.html" << false;
        QTest::newRow("poem") << "/shici/3.html" << true;
        QTest::newRow("poem id not a number") << "/shici/3a.html" << false;
        QTest::newRow("poet, as the poetry window forms it") << "/shici/so.php?tid=2&wd=" + enc("李白") + "&f=" << true;
        QTest::newRow("poet, without f") << "/shici/so.php?tid=2&wd=%E6%9D%8E%E7%99%BD" << true;
        QTest::newRow("poet, another search kind") << "/shici/so.php?tid=1&wd=%E6%9D%8E%E7%99%BD&f=" << false;
        // A repeated key is refused outright, so there is no question of which value would win.
        QTest::newRow("poet, a key twice") << "/shici/so.php?tid=2&wd=a&wd=b&f=" << false;
        QTest::newRow("poet, an unknown key") << "/shici/so.php?tid=2&wd=a&f=&x=1" << false;
        QTest::newRow("poet, empty name") << "/shici/so.php?tid=2&wd=&f=" << false;
        QTest::newRow("poet, NUL in the name") << "/shici/so.php?tid=2&wd=a%00b&f=" << false;
        QTest::newRow("poet, overlong name") << "/shici/so.php?tid=2&wd=" + QString(33, 'a') + "&f=" << false;
        // Accepted, unlike markup in an English headword: a poet's name is shown as text, and
        // routes_data() checks that it comes out escaped.
        QTest::newRow("poet, markup is only text") << "/shici/so.php?tid=2&wd=%3Cscript%3E&f=" << true;
        QTest::newRow("stroke order") << "/ziswf2.php?code=58A8" << true;
        QTest::newRow("stroke order, extension B") << "/ziswf2.php?code=2A6D6" << true;
        // Code 002F is the slash and 002E the dot. Stroke data is stored in files named after the
        // character itself, so a code outside the ideographs could turn into part of a path.
        QTest::newRow("stroke order, not an ideograph") << "/ziswf2.php?code=002F" << false;
        QTest::newRow("stroke order, a dot") << "/ziswf2.php?code=002E" << false;
        QTest::newRow("stroke order, not hex") << "/ziswf2.php?code=58X8" << false;
        QTest::newRow("stroke order, a path") << "/ziswf2.php?code=../58A8" << false;
        QTest::newRow("stroke order, no code") << "/ziswf2.php" << false;
        QTest::newRow("stroke order, overlong code") << "/ziswf2.php?code=0058A8A" << false;
        QTest::newRow("Kangxi") << "/kangxi2.php?id=1" << true;
        QTest::newRow("Kangxi, id not a number") << "/kangxi2.php?id=1%20or%201" << false;
        QTest::newRow("Kangxi, id too long") << "/kangxi2.php?id=1234567890" << false;
        QTest::newRow("Kangxi, another key") << "/kangxi2.php?n=1" << false;
        QTest::newRow("Kangxi glyph") << "/kangxi/kxr-00145.png" << true;
        // Glyph numbers have exactly five digits; this row and the next stand on either side of
        // that.
        QTest::newRow("Kangxi glyph, four digits") << "/kangxi/kxr-0145.png" << false;
        QTest::newRow("Kangxi glyph, six digits") << "/kangxi/kxr-001450.png" << false;
        QTest::newRow("Kangxi glyph, a letter") << "/kangxi/kxr-0014a.png" << false;
        QTest::newRow("Kangxi glyph, another edition's name") << "/kangxi/kxr-00251-twsj.png" << false;
        QTest::newRow("Kangxi glyph, with a query") << "/kangxi/kxr-00145.png?x=1" << false;
        QTest::newRow("Kangxi glyph, a path") << "/kangxi/..%2Fkangxi.db" << false;
        QTest::newRow("translation aid") << "/fy/" << true;
        QTest::newRow("translation aid, a text") << "/fy/?q=hello+world" << true;
        QTest::newRow("translation aid, another key") << "/fy/?text=hello" << false;
        QTest::newRow("pinyin data") << "/pinyin.json?q=%E5%A2%A8" << true;
        QTest::newRow("pinyin data, tone numbers") << "/pinyin.json?q=%E5%A2%A8&tone=num" << true;
        QTest::newRow("pinyin data, no tones") << "/pinyin.json?q=x&tone=none" << true;
        // Two tone forms can be named, num and none; leaving the key out is the third choice and
        // gives tone marks.
        QTest::newRow("pinyin data, another tone form") << "/pinyin.json?q=x&tone=ruby" << false;
        QTest::newRow("pinyin data, no text") << "/pinyin.json?tone=num" << false;
        QTest::newRow("pinyin data, another key") << "/pinyin.json?q=x&callback=f" << false;
        QTest::newRow("about") << "/about.html" << true;
        // True although the library's file is absent from this folder: being a route and having
        // something to send are separate questions. missingRecords() expects 404 for the same
        // path.
        QTest::newRow("animation library") << "/web/hanzi-writer.min.js" << true;
        QTest::newRow("another file of the library's folder") << "/web/hanzi-writer-data/墨.json" << false;
        QTest::newRow("style") << "/site.css" << true;
        QTest::newRow("not a route") << "/tts/" << false;
        QTest::newRow("version check stays with the server") << "/en/ver.php?soft=kyt" << false;
    }
    void parameters() {
        QFETCH(QString, path);
        QFETCH(bool, served);
        // Asked without a server, so a failure points at the route rules and not at the
        // connection.
        QCOMPARE(site::serves(path), served);
        // Checked one way round: a refused path must give 404 from render() too, but a served one
        // may also give 404 here, because the folder has no entries.
        if (!served)
            QCOMPARE(site::render(path).status, 404);
    }

    void hosts_data() {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("allowed");
        // The Host header must name this machine and the port the site listens on. 18431 is merely
        // the number hosts() passes in; nothing listens on it during this test.
        QTest::newRow("loopback") << QByteArray("127.0.0.1:18431") << true;
        QTest::newRow("localhost, any case") << QByteArray("LocalHost:18431") << true;
        QTest::newRow("another port") << QByteArray("127.0.0.1:80") << false;
        QTest::newRow("no port") << QByteArray("127.0.0.1") << false;
        QTest::newRow("a name that resolves here") << QByteArray("evil.example:18431") << false;
        QTest::newRow("none") << QByteArray() << false;
    }
    void hosts() {
        QFETCH(QByteArray, host);
        QFETCH(bool, allowed);
        QCOMPARE(site::hostAllowed(host, 18431), allowed);
    }

    void glossText_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        QTest::newRow("form blanks and escapes") << "hello+world%21"
                                                 << "hello world!";
        // Shows the order of the two steps: plus signs turn into blanks before the percent codes
        // are decoded. The other way round, %2B would become a plus and then a blank, giving "1
        // 1".
        QTest::newRow("a real plus") << "1%2B1"
                                     << "1+1";
        // %07c is the control character 07 followed by the letter c, so both controls turn into
        // one blank each and the letters stay.
        QTest::newRow("NUL and controls become blanks") << "a%00b%07c"
                                                        << "a b c";
        QTest::newRow("line breaks stay") << "a%0Ab"
                                          << "a\nb";
        // Works as long as kGlossLimit is below 600; a higher limit would need a longer query
        // here.
        QTest::newRow("cut at the limit") << QString(600, 'a') << QString(site::kGlossLimit, 'a');
        // U+2A6D6 takes two UTF-16 units. After kGlossLimit - 1 letters, the limit falls between
        // them, so the whole character is dropped and the result is one unit shorter than the
        // limit.
        QTest::newRow("never inside a surrogate pair")
            << QString(site::kGlossLimit - 1, 'a') + enc(QString::fromUcs4(U"\U0002A6D6"))
            << QString(site::kGlossLimit - 1, 'a');
    }
    void glossText() {
        QFETCH(QString, query);
        QTEST(site::glossText(query), "text");
    }

    // Without a configured server, onlinePage() points at the running local site, and a path that
    // site does not serve yields an empty string. Once a server is set it takes both paths, even
    // though the local site is still running.
    void addressDecision() {
        LocalSite siteServer;
        // Port 0 lets the system choose a free port, so tests do not clash with a running program;
        // base() then tells the address to use.
        QVERIFY(siteServer.start(0));
        const QString local = siteServer.base();
        QCOMPARE(onlinePage(QStringLiteral("/zidian/58A8.html")), local + QStringLiteral("/zidian/58A8.html"));
        QCOMPARE(onlinePage(QStringLiteral("/tts/")), QString()); // not served here: no address
        SiteSettings online;
        online.server = QStringLiteral("https://example.org");
        SiteSettings::setCurrent(online);
        QCOMPARE(onlinePage(QStringLiteral("/zidian/58A8.html")),
                 QStringLiteral("https://example.org/zidian/58A8.html"));
        QCOMPARE(onlinePage(QStringLiteral("/tts/")), QStringLiteral("https://example.org/tts/"));
    }

    void takenPortFallsBackToAFreeOne() {
        writeContent();
        QTcpServer squatter;
        // The squatter takes a free port and keeps it until the test ends, which guarantees that
        // the port asked for next is taken.
        QVERIFY(squatter.listen(QHostAddress::LocalHost, 0));
        LocalSite siteServer;
        QVERIFY(siteServer.start(squatter.serverPort()));
        QVERIFY(siteServer.port() != 0);
        QVERIFY(siteServer.port() != squatter.serverPort());
        // A different port number alone would not show that the site works there; this request
        // does.
        QCOMPARE(request(siteServer.base() + QStringLiteral("/site.css")).status, 200);
    }

    // Any local process may connect: the site closes what the request asks to close, what is not
    // HTTP, and what idles, so no client holds the program's sockets for good.
    void connectionsAreClosed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("closedAtOnce"); // false: left open for the next request
        // The port is not known until the site has started, so the Host line is written without it
        // and completed by the test. The text ends after a header line; each row adds the blank
        // line that ends the request.
        const QByteArray get = "GET /site.css HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        QTest::newRow("HTTP/1.1 keeps the connection") << get + "\r\n" << true << false;
        QTest::newRow("Connection: close") << get + "Connection: close\r\n\r\n" << true << true;
        QTest::newRow("HTTP/1.0") << QByteArray("GET /site.css HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n") << true << true;
        QTest::newRow("HTTP/1.0 keep-alive")
            << QByteArray("GET /site.css HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n") << true
            << false;
        // Starts like a TLS handshake record and holds no blank line, so no complete HTTP request
        // can ever be read from it. The first wait of the test then ends by the closing and not by
        // an answer.
        QTest::newRow("TLS hello") << QByteArray::fromHex("160301020001") + QByteArray(200, '\x03') << false << true;
        QTest::newRow("garbage") << QByteArray("hello there\r\n\r\n") << false << true;
        QTest::newRow("not a version") << QByteArray("GET / SPDY/3\r\n\r\n") << false << true;
    }
    void connectionsAreClosed() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, answered);
        QFETCH(bool, closedAtOnce);
        writeContent();
        LocalSite siteServer;
        // The times depend on each other: idleMs must exceed the 500 ms used below to see whether
        // a connection stays open, and stay under the 3000 ms allowed for it to be closed as idle.
        siteServer.setLimits({.maxOpen = 100, .idleMs = 1500, .requestMs = 3000});
        QVERIFY(siteServer.start(0));
        RawClient client(siteServer.port());
        QVERIFY(client.socket->waitForConnected(2000));
        const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(siteServer.port());
        // Puts the real port into the copied row. Rows without a Host line pass through unchanged.
        client.send(QByteArray(bytes).replace("Host: 127.0.0.1", host));
        // Ends on the end of the reply's headers or on a closing, whichever comes first, so both
        // the answered and the refused rows finish without running into the time limit.
        QCOMPARE(waitFor([&] { return client.received.contains("\r\n\r\n") || client.closed; }, 3000), true);
        QCOMPARE(client.received.startsWith("HTTP/1.1 200"), answered);
        // For rows that keep the connection the expected result is false, so the full half second
        // is waited out on purpose.
        QCOMPARE(waitFor([&] { return client.closed; }, 500), closedAtOnce);
        if (!closedAtOnce) {
            // Still open: a second request is answered on it; then idleness closes it.
            client.received.clear();
            // What was received has just been emptied, so the status line found next belongs to
            // the second answer.
            client.send("GET /site.css HTTP/1.1\r\n" + host + "\r\n\r\n");
            QVERIFY(waitFor([&] { return client.received.startsWith("HTTP/1.1 200"); }, 2000));
            QVERIFY(waitFor([&] { return client.closed; }, 3000));
        }
        // The client sees the closing on its own socket; the site's count is a separate matter and
        // may fall a moment later, hence the wait.
        QVERIFY(waitFor([&] { return siteServer.openConnections() == 0; }, 1000));
    }

    // Two hundred clients that connect and say nothing, or half a request: the site holds no more
    // than its limit at once, closes them all within the limits, and answers a page after them.
    void idleClientsDoNotExhaustTheSite() {
        writeContent();
        LocalSite siteServer;
        siteServer.setLimits({.maxOpen = 50, .idleMs = 400, .requestMs = 1000});
        QVERIFY(siteServer.start(0));
        std::vector<std::unique_ptr<RawClient>> clients;
        // Odd clients send a request that breaks off inside a header, even ones send nothing,
        // which makes a hundred of each kind. Objects are held by pointer because their signal
        // handlers keep their address.
        for (int i = 0; i < 200; ++i) {
            clients.push_back(std::make_unique<RawClient>(siteServer.port()));
            if (i % 2)
                clients.back()->send("GET /site.css HTTP/1.1\r\nHo"); // half a request
        }
        // The condition below doubles as the sampling point: at each check, about every 10 ms, it
        // keeps the highest number of open connections seen so far.
        int mostOpen = 0;
        // Ten seconds are ample: even if clients over the limit had to wait their turn, 200
        // clients in groups of 50 make four rounds, each bounded by the request limit of one
        // second.
        QVERIFY(waitFor(
            [&] {
                mostOpen = std::max(mostOpen, siteServer.openConnections());
                return std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->closed; });
            },
            10000));
        // Without this, the check of the upper limit would also pass if no connection had been
        // seen at all.
        QVERIFY(mostOpen > 0);
        QVERIFY(mostOpen <= 50);
        QCOMPARE(siteServer.openConnections(), 0);
        QCOMPARE(request(siteServer.base() + QStringLiteral("/site.css")).status, 200);
    }

    // A client that keeps sending one byte now and then never completes a request: the request's
    // own time limit closes it even though it never idles.
    void aDawdlingRequestIsClosed() {
        writeContent();
        LocalSite siteServer;
        // A byte every 150 ms stays well inside the 400 ms idle limit, so the idle limit does not
        // apply and the request limit of 1000 ms has to do the closing.
        siteServer.setLimits({.maxOpen = 100, .idleMs = 400, .requestMs = 1000});
        QVERIFY(siteServer.start(0));
        RawClient slow(siteServer.port());
        QVERIFY(slow.socket->waitForConnected(2000));
        QElapsedTimer since;
        since.start();
        // No blank line follows, so the request stays incomplete however much of it is sent.
        // Inside this test the name hides the request() helper.
        const QByteArray request = "GET /site.css HTTP/1.1\r\nX-Long: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
        // Sent in full this would take far longer than the test allows: the 32 bytes before the
        // run of letters alone need 32 x 150 ms, or 4.8 seconds. The loop stops as soon as the
        // site has closed.
        for (qsizetype i = 0; i < request.size() && !slow.closed; ++i) {
            slow.send(request.mid(i, 1));
            QTest::qWait(150);
        }
        QVERIFY(slow.closed);
        // Ties the closing to the limit of one second, with room for a slow machine.
        QVERIFY(since.elapsed() < 2500);
    }

    void pages() {
        writeContent();
        LocalSite siteServer;
        QVERIFY(siteServer.start(0));
        // The path has the code in lower case while the table stores 58A8, so this also shows that
        // the case of the digits does not matter for finding the entry.
        const Answer zi = request(siteServer.base() + QStringLiteral("/zidian/58a8.html"));
        QCOMPARE(zi.status, 200);
        QVERIFY(zi.body.contains(QStringLiteral("<span class=\"big\">墨</span>")));
        QVERIFY(zi.body.contains(QStringLiteral("LFOF")));
        // Content is text, never markup.
        QVERIFY(zi.body.contains(QStringLiteral("写字绘画用的&lt;b&gt;黑色&lt;/b&gt;颜料。")));
        // The check above finds the escaped form; this one rules out that the raw form appears
        // somewhere else on the same page.
        QVERIFY(!zi.body.contains(QStringLiteral("<b>黑色")));

        const Answer idiom = request(siteServer.base() + QStringLiteral("/chengyu/7_yi.html"));
        QCOMPARE(idiom.status, 200);
        QVERIFY(idiom.body.contains(QStringLiteral("<h1>一心一意</h1>")));
        QVERIFY(idiom.body.contains(QStringLiteral("三心二意")));

        // 4E01 is a well-formed code without a row, so the 404 comes from the lookup; for
        // /etc/passwd it comes from the lack of a route.
        QCOMPARE(request(siteServer.base() + QStringLiteral("/zidian/4E01.html")).status, 404); // no such record
        QCOMPARE(request(siteServer.base() + QStringLiteral("/chengyu/8_yi.html")).status, 404);
        QCOMPARE(request(siteServer.base() + QStringLiteral("/etc/passwd")).status, 404);
        QCOMPARE(request(siteServer.base() + QStringLiteral("/zidian/58A8.html"), "POST").status, 405);
        // The port is the right one, so the foreign name is the sole reason for the 403.
        const QByteArray foreign = "rebound.example:" + QByteArray::number(siteServer.port());
        QCOMPARE(request(siteServer.base() + QStringLiteral("/zidian/58A8.html"), "GET", foreign).status, 403);
    }

    // Every route answers over HTTP with its entry; content is always text, never markup.
    void routes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("contains");
        QTest::newRow("word") << "/cidian/5_yixinyiyi.html"
                              << QStringList{"<h1>一心一意</h1>", "yī xīn yī yì", "心思专一。"};
        QTest::newRow("word, escaped") << "/cidian/6_.html"
                                       << QStringList{"<h1>" + kHostileEscaped + "</h1>", "说明" + kHostileEscaped};
        // The dictionary's S elements turn into spans whose class is "en-" plus the value of C, so
        // C="pos" becomes en-pos. This is the markup of the entry that is allowed to take effect.
        QTest::newRow("English") << "/en/hello.html"
                                 << QStringList{
                                        "<h1>hello</h1>",
                                        "<span class=\"en-trans\"><span class=\"en-pos\">interj.</span> 喂</span>"};
        QTest::newRow("English, capitalised") << "/en/World.html" << QStringList{"<h1>world</h1>", "世界"};
        // In one entry, the unknown script element must appear as text while the S element beside
        // it still becomes a span; escaping everything or nothing would fail here.
        QTest::newRow("English, markup of the body escaped")
            << "/en/bad.html"
            << QStringList{"&lt;script&gt;alert(1)&lt;/script&gt;", "<span class=\"en-def\">" + kHostileEscaped};
        QTest::newRow("English, a Chinese headword")
            << "/en/%E5%A4%A9%E4%B8%8B.html" << QStringList{"land under heaven"};
        // The link carries two encodings: the poet's name is percent-encoded for the address, and
        // its ampersands are written as &amp; for the HTML attribute.
        QTest::newRow("poem") << "/shici/3.html"
                              << QStringList{
                                     "<h1>静夜思</h1>", "床前明月光，疑是地上霜。", "【作者小传】",
                                     "<a href=\"/shici/so.php?tid=2&amp;wd=%E6%9D%8E%E7%99%BD&amp;f=\">李白</a>"};
        QTest::newRow("poem, escaped") << "/shici/5.html"
                                       << QStringList{"<h1>无题" + kHostileEscaped + "</h1>", kHostileEscaped + "\n"};
        QTest::newRow("poet") << "/shici/so.php?tid=2&wd=%E6%9D%8E%E7%99%BD&f="
                              << QStringList{"<h1>李白</h1>", "字太白，号青莲居士。",
                                             "<a href=\"/shici/3.html\">静夜思</a>",
                                             "<a href=\"/shici/4.html\">将进酒</a>"};
        QTest::newRow("poet, escaped") << "/shici/so.php?tid=2&wd=" + enc(kHostile) + "&f="
                                       << QStringList{"<h1>" + kHostileEscaped + "</h1>",
                                                      "<a href=\"/shici/5.html\">无题" + kHostileEscaped};
        // A blank line in the stored text starts a new block and a single line break a new
        // paragraph. Entry 1 therefore gives a first block of two paragraphs and a second block of
        // one.
        QTest::newRow("Kangxi") << "/kangxi2.php?id=1"
                                << QStringList{
                                       "<div class=\"kx\">一</div>",
                                       "《康熙字典》子集上，第 3 页；异体：弌",
                                       "<div class=\"kxwen-yin\"><p>《唐韻》：於悉切。</p><p>又，同也。</p></div>"
                                       "<div class=\"kxwen-yin\"><p>《韻補》叶於利切。</p></div>",
                                       "GPL-3.0",
                                       "第 75 页，第 1 字",
                                       "one; a, an; alone",
                                       "<a href=\"/zidian/4E00.html\">",
                                       "Unicode, Inc."};
        // Entry 2 is 𪚶, but its text is stored under 龜, so the page has to say so. Of the two
        // glyph references, 00145 has a picture and becomes an image; 00999 has none and becomes
        // the sign 〓 with the number as its title.
        QTest::newRow("Kangxi, extension B, no dictionary link, text under another headword")
            << "/kangxi2.php?id=2"
            << QStringList{"<div class=\"kx\">𪚶</div>", "字头作「龜」", "turtle", "U+2A6B6",
                           "<p><img class=\"kxr\" src=\"/kangxi/kxr-00145.png\" alt=\"kxr-00145\">，古文龜字。"
                           "<span class=\"kxr-none\" title=\"kxr-00999\">〓</span></p>"};
        // The glyph reference stands directly between two pieces of hostile text: its own
        // ampersand must be recognised, while the others are escaped.
        QTest::newRow("Kangxi, escaped") << "/kangxi2.php?id=3"
                                         << QStringList{"<div class=\"kx\">" + kHostileEscaped + "</div>",
                                                        "《康熙字典》" + kHostileEscaped + "，第 1 页",
                                                        "异体：" + kHostileEscaped,
                                                        "<p>" + kHostileEscaped + "<img class=\"kxr\""};
        QTest::newRow("character with its animation")
            << "/zidian/58A8.html" << QStringList{"src=\"/ziswf2.php?code=58A8\""};
        QTest::newRow("gloss of English")
            << "/fy/?q=hello+world" << QStringList{"逐词释义", "<a href=\"/en/hello.html\">hello</a>",
                                                   "喂",       "<a href=\"/en/world.html\">world</a>",
                                                   "世界",     ">hello world</textarea>"};
        // 天, 天下 and 太平 are entries too, so taking the first match instead of the longest would
        // split the text and miss this meaning.
        QTest::newRow("gloss of Chinese, the longest headword")
            << "/fy/?q=" + enc("天下太平") << QStringList{"天下太平</a>", "the whole world at peace"};
        QTest::newRow("gloss, an unknown word") << "/fy/?q=zzz" << QStringList{">zzz</td>", "词典中没有此词"};
        // The query is put back into the page's text field, so a typed end tag must not close that
        // field.
        QTest::newRow("gloss, the text escaped")
            << "/fy/?q=" + enc("</textarea><b>") << QStringList{"&lt;/textarea&gt;&lt;b&gt;</textarea>"};
        QTest::newRow("about, counts from the report")
            << "/about.html" << QStringList{"新华字典汉字", "20,924 条", "CC BY-SA 4.0"};
    }
    void routes() {
        QFETCH(QString, path);
        QFETCH(QStringList, contains);
        writeContent();
        // The source of the count on the about page: 20924 from the first line appears there as
        // 20,924. It is written for every row, though just that one reads it.
        writeFile(m_folder->filePath("content-report.txt"), "hanzi.edt azi: 20924 rows\nhanzi.edt py: 0 rows\n");
        LocalSite siteServer;
        QVERIFY(siteServer.start(0));
        // Links the two levels: a path that answers over HTTP must also be one that serves()
        // accepts.
        QVERIFY(site::serves(path));
        const Answer a = request(siteServer.base() + path);
        QCOMPARE(a.status, 200);
        for (const QString& text : contains)
            QVERIFY2(a.body.contains(text), qPrintable(text + "\n---\n" + a.body));
        // Applied to every row, including those that do not name an escaped text, so raw content
        // fails the test wherever it shows up.
        QVERIFY2(!a.body.contains(kHostile), "content came through as markup");
        QVERIFY(!a.body.contains("<script>alert"));
    }

    // The 汉字转拼音 page's data: each character with its reading in its sentence as the language
    // engine gives it, in the tone form asked for; readable by the program's file: pages alone as
    // data (no other page of the site allows other origins).
    void pinyinData() {
        writeContent();
        language::forgetShared();
        LocalSite siteServer;
        QVERIFY(siteServer.start(0));
        QByteArray origin;
        // Flattens the JSON into one line to compare: each item as its character, with a colon and
        // the reading if it is marked Chinese, joined by blanks. It also notes the origin header
        // of the latest call for the check after it.
        auto items = [&](const QString& query) {
            const Answer a = request(siteServer.base() + "/pinyin.json?" + query);
            origin = a.allowOrigin;
            QStringList out;
            for (const QJsonValue v : QJsonDocument::fromJson(a.body.toUtf8())["items"].toArray()) {
                const QJsonObject o = v.toObject();
                out << o["origin"].toString() + (o["isZh"].toBool() ? ":" + o["pinyin"].toString() : QString());
            }
            return out.join(QLatin1Char(' '));
        };
        // The reading follows the sentence: 一 is yì before first-tone 心 and yí before fourth-tone
        // 意. The blank in the query is an item of its own, hence three blanks in a row, and the
        // Latin letters come singly.
        QCOMPARE(items("q=" + enc("一心一意，墨 ok")), QStringLiteral("一:yì 心:xīn 一:yí 意:yì ， 墨:mò   o k"));
        QCOMPARE(origin, QByteArray("*"));
        // With nothing after it, 一 keeps its own first tone, here written as a number.
        QCOMPARE(items("q=" + enc("墨一") + "&tone=num"), QStringLiteral("墨:mo4 一:yi1"));
        QCOMPARE(items("q=" + enc("墨") + "&tone=none"), QStringLiteral("墨:mo"));
        // Still marked as Chinese, but with an empty reading, so the colon stands alone.
        QCOMPARE(items("q=" + enc("𪚶")), QStringLiteral("𪚶:")); // an ideograph of no known reading
        QVERIFY(request(siteServer.base() + "/about.html").allowOrigin.isEmpty());
    }

    void missingRecords_data() {
        QTest::addColumn<QString>("path");
        // Every path here has a valid shape and fails for want of an entry or a file, which sets
        // these cases apart from the refused paths in parameters_data().
        QTest::newRow("word") << "/cidian/99_a.html";
        QTest::newRow("English") << "/en/nothing.html";
        QTest::newRow("poem") << "/shici/99.html";
        QTest::newRow("poet") << "/shici/so.php?tid=2&wd=%E6%9D%9C%E7%94%AB&f=";
        QTest::newRow("Kangxi") << "/kangxi2.php?id=99";
        QTest::newRow("Kangxi, id 0") << "/kangxi2.php?id=0";
        QTest::newRow("animation library not installed") << "/web/hanzi-writer.min.js";
    }
    void missingRecords() {
        QFETCH(QString, path);
        writeContent();
        LocalSite siteServer;
        QVERIFY(siteServer.start(0));
        QCOMPARE(request(siteServer.base() + path).status, 404);
    }

    // The dictionary's own text opens the Kangxi page, before the facts; the pictures of its
    // glyphs come from the program folder by number. A file from before the text shows the page
    // as it was: the facts alone.
    void kangxiText() {
        writeContent();
        // Calls render() directly: the text and its order are in question here, so no server is
        // started.
        const auto body = [](const QString& path) { return QString::fromUtf8(site::render(path).body); };
        const QString page = body("/kangxi2.php?id=1");
        // indexOf() gives -1 for a missing text, which is less than any position; without this
        // check the comparison of order below would pass with no text at all.
        QVERIFY(page.indexOf("《唐韻》") >= 0);
        QVERIFY(page.indexOf("《唐韻》") < page.indexOf("<table class=\"facts\">"));
        const site::Page glyph = site::render("/kangxi/kxr-00145.png");
        QCOMPARE(glyph.status, 200);
        QCOMPARE(glyph.contentType, QByteArray("image/png"));
        QCOMPARE(glyph.body, QByteArray("PNG-00145"));
        QCOMPARE(site::render("/kangxi/kxr-00999.png").status, 404); // referenced, not in the folder
        {
            // The extra scope closes this connection before the page is made again from the
            // changed file.
            Database db = Catalogue::openBound(QStringLiteral("kangxi.db"));
            db.execute(QStringLiteral("DROP TABLE kxzw"));
            db.execute(QStringLiteral("DROP TABLE kxwen"));
        }
        const QString before = body("/kangxi2.php?id=1");
        // The credit for the text goes with the text: a page without it must not name its licence
        // either.
        QVERIFY(!before.contains("kxwen"));
        QVERIFY(!before.contains("GPL-3.0"));
        QVERIFY(before.contains("<div class=\"kx\">一</div>"));
        QVERIFY(before.contains("one; a, an; alone"));
    }

    // The animation page holds the marker only when the character has stroke data; the data
    // is inlined so that it cannot end the script it sits in.
    void strokeOrderMarker() {
        writeContent();
        // Valid JSON whose note holds an end tag for a script. The page puts this data inside its
        // own script, where the raw tag would end the script early.
        writeFile(m_folder->filePath("web/hanzi-writer-data/墨.json"),
                  R"({"strokes":["M 1 2"],"medians":[[[1,2]]],"note":"</script><b>"})");
        // Present but unreadable as JSON, while 一 gets no file at all; the loop below expects the
        // same page for both.
        writeFile(m_folder->filePath("web/hanzi-writer-data/乙.json"), "not json");
        writeFile(m_folder->filePath("web/hanzi-writer.min.js"), "var HanziWriter = {};");
        LocalSite siteServer;
        QVERIFY(siteServer.start(0));
        const Answer withData = request(siteServer.base() + "/ziswf2.php?code=58A8");
        QCOMPARE(withData.status, 200);
        // This id is the marker that tells a page with an animation from one without.
        QVERIFY(withData.body.contains("id=\"embed_hsk0\""));
        QVERIFY(withData.body.contains("\"medians\":[[[1,2]]]"));
        QVERIFY(withData.body.contains("loopCharacterAnimation"));
        QVERIFY(withData.body.contains("charDataLoader"));
        QVERIFY(!withData.body.contains("</script><b>"));
        // 4E59 is 乙 and 4E00 is 一. Missing strokes are no error: the page answers with 200 and
        // says that there is no animation.
        for (const QString code : {"4E59", "4E00"}) { // data that does not parse; no data at all
            const Answer without = request(siteServer.base() + "/ziswf2.php?code=" + code);
            QCOMPARE(without.status, 200);
            QVERIFY(!without.body.contains("embed_hsk0"));
            QVERIFY(without.body.contains("此字暂无笔顺动画"));
        }
        const Answer script = request(siteServer.base() + "/web/hanzi-writer.min.js");
        QCOMPARE(script.status, 200);
        QCOMPARE(script.body, QStringLiteral("var HanziWriter = {};"));
    }

    void windowsOpenLocalPages() {
        writeContent();
        // Started before the windows form any address, so that the links lead to this site and not
        // to a configured server.
        LocalSite siteServer;
        QVERIFY(siteServer.start(0));
        Suite suite;
        auto* zid = suite.get<CharacterDictionaryWindow>(WindowId::CharacterDictionary);
        zid->setQuickSearch(QStringLiteral("墨"));
        // The action's text contains the character found, so it can be found by this name only if
        // the search for 墨 succeeded.
        trigger(findAction(zid, QStringLiteral("网上查[墨]")));
        auto* chengyu = suite.get<IdiomDictionaryWindow>(WindowId::IdiomDictionary);
        chengyu->searchFromOutside(QStringLiteral("一"));
        trigger(findAction(chengyu, QStringLiteral("网上:一心一意")));

        // The browser double records addresses instead of opening them. Comparing the whole list
        // checks their order and that nothing else was opened.
        QCOMPARE(m_doubles->browser->opened, (QStringList{siteServer.base() + QStringLiteral("/zidian/58A8.html"),
                                                          siteServer.base() + QStringLiteral("/chengyu/7_yi.html")}));
        // Requests what the windows produced, so the addresses they form and the routes the site
        // serves cannot drift apart unnoticed.
        for (const QString& address : m_doubles->browser->opened) {
            const Answer a = request(address);
            QCOMPARE(a.status, 200);
        }
        QVERIFY(request(m_doubles->browser->opened[1]).body.contains(QStringLiteral("一心一意")));
    }
};

// The class is declared in a source file, so the generated moc code has to be included after it
// for its slots to be known to Qt Test.
MOZHI_TEST_MAIN(TestSite)
#include "tst_site.moc"
