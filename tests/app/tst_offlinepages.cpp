// The windows that show pages, with no server set: every page comes from the program's own site
// or its folder, and does its work there (an animation plays, a sentence is glossed).
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/IntroDialog.h"
#include "app/Suite.h"
#include "common/WebView.h"
#include "site/LocalSite.h"
#include "windows/characters/StrokeOrderWindow.h"
#include "windows/english/TranslationAidWindow.h"
#include "windows/kangxi/KangxiDictionaryWindow.h"
#include "windows/tools/LanguageToolsWindow.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWebEngineView>
#include <memory>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// Puts the text in a one-element JSON array and adds "[0]", so the JSON writer does the quoting
// and escaping. The text hello world becomes ["hello world"][0], which JavaScript evaluates back
// to the same string, whatever quotes or line breaks it holds.
QString literal(const QString& text) {
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)) + QStringLiteral("[0]");
}

// The processes this one started, by name.
QStringList childProcesses() {
    QStringList names;
    const QString self = QString::number(QCoreApplication::applicationPid());
    // Linux lists each running process as a numbered folder here; the other folders are weeded out
    // below.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // Skips folders without a readable stat file, and processes that ended after the listing
        // was taken.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        // A process name may itself contain blanks and brackets, so the fields are counted from
        // the last closing bracket.
        const qsizetype close = line.lastIndexOf(QLatin1Char(')'));
        // After the bracket and one blank come the state (section 0) and the parent's process id
        // (section 1). For "42 (abc) S 7" section 1 is "7". Grandchildren have another parent and
        // are left out.
        if (close < 0 || line.mid(close + 2).section(QLatin1Char(' '), 1, 1) != self)
            continue;
        // The name stands between the first opening and the last closing bracket. Linux cuts it to
        // 15 characters, so callers should filter by the beginning of a name.
        names << line.mid(line.indexOf(QLatin1Char('(')) + 1, close - line.indexOf(QLatin1Char('(')) - 1);
    }
    return names;
}

// Gives an empty string while the document has no body yet, so a polling check can call it during
// a load.
QString bodyText(QWebEngineView* view) {
    return runScript(view, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
}

} // namespace

// Each test gets its own folder of dictionaries, its own local site and its own windows from
// init(). The tests then show a window, wait for the address of its web view and look into the
// loaded page with a script.
class TestOfflinePages : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    std::unique_ptr<LocalSite> m_site;

private slots:
    void init() {
        m_fx.emplace();
        m_fx->kit()
            .allFiles()
            // 乤 is marked as animated, but no animation data exists for it.
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"1|墨|mò|土|lfof|lfof|15|58A8|251143111211121|1", "2|乤|hé|乙|pfnn|pfnn|6|4E64|252152|1"})
            .rows("enci.dbf", "enci", "id|title|a",
                  {"1|hello|<S C=\"trans\"><S C=\"pos\">interj.</S> 喂</S>", "2|world|<S C=\"trans\">n. 世界</S>",
                   "10|天下|<S C=\"sense\">1. land under heaven</S>",
                   "13|天下太平|<S C=\"sense\">1. the whole world at peace</S>"})
            // The gloss cuts Chinese by the dictionaries' headwords.
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2|pingyin|sp", {"1|天下太平|tian|tiān xià tài píng|txtp"})
            .rows("kangxi.db", "kangxi", "id|zi|bs", {"1|一|一", "2|𪚶|龜"})
            .rows("kangxi.db", "kxzi",
                  "id|page|position|strokes|total|mandarin|hanyu|definition|traditional|simplified",
                  {"1|75|1|0|1|yī|yī|one; a, an; alone||", "2|1538|12|5|21|||turtle||"})
            .write();
        // The folder's own pages, and the libraries the site serves from it.
        const QDir app(QStringLiteral(MOZHI_APP_DIR));
        QDir(m_fx->folder().path()).mkpath(QStringLiteral("html"));
        // QFile::copy makes no folders, so html has to exist before this loop.
        for (const char* name : {"html/nozi.html", "html/kangxi.html"})
            QVERIFY(QFile::copy(app.filePath(QString::fromLatin1(name)),
                                m_fx->folder().filePath(QString::fromLatin1(name))));
        QVERIFY(QFile::link(app.filePath(QStringLiteral("web")), m_fx->folder().filePath(QStringLiteral("web"))));

        m_site = std::make_unique<LocalSite>();
        // The tests build the addresses they expect from base(), so none of them depends on a
        // fixed port.
        QVERIFY(m_site->start(0));
        m_fx->suite(); // every window, before the test begins
    }
    void cleanup() {
        // Taken down in the reverse order of init(): the windows first, then the site their pages
        // come from, then the folder the site serves.
        m_fx->endSuite();
        m_site.reset();
        m_fx.reset();
    }

    // Making every window starts no web engine: its helper processes come with the first page a
    // user looks at.
    void startUpMakesNoPage() {
        // That something does not happen cannot be polled for, so helper processes get half a
        // second to turn up before the check.
        QTest::qWait(500);
        QCOMPARE(childProcesses().filter(QStringLiteral("QtWebEngine")), QStringList{});
        auto* fanyi = m_fx->window<TranslationAidWindow>(WindowId::TranslationAid);
        fanyi->show();
        QTRY_VERIFY_WITH_TIMEOUT(!childProcesses().filter(QStringLiteral("QtWebEngine")).isEmpty(), 20000);
    }

    void strokeOrderAnimatesOrFallsBack() {
        auto* xuexi = m_fx->window<StrokeOrderWindow>(WindowId::StrokeOrder);
        auto* view = xuexi->findChild<WebView*>(QStringLiteral("WebBrowser1"));
        // The spy must be there before the window is shown, or the signal for the start page could
        // be missed.
        QSignalSpy settled(xuexi, &StrokeOrderWindow::pageSettled);
        xuexi->show();
        QTRY_COMPARE(view->url().fileName(), QStringLiteral("nozi.html"));
        QTRY_COMPARE_WITH_TIMEOUT(settled.size(), 1, 20000); // the start page
        // The start page's signal is dropped, so that the next one counted belongs to 墨.
        settled.clear();
        xuexi->lookUpStrokeOrder(QStringLiteral("墨"));
        QTRY_COMPARE_WITH_TIMEOUT(settled.size(), 1, 20000);
        QCOMPARE(settled.at(0).at(0).toBool(), true);
        // 58A8 is the hexadecimal code of 墨, as in the ucode column that init() wrote.
        QCOMPARE(view->url().toString(), m_site->base() + QStringLiteral("/ziswf2.php?code=58A8"));
        // hanzi-writer draws the character's strokes into the marked element.
        QTRY_VERIFY_WITH_TIMEOUT(
            runScript(view, QStringLiteral("document.querySelectorAll('#embed_hsk0 svg path').length")).toInt() > 10,
            20000);

        // The spy is not cleared this time: entry 0 still belongs to 墨, entry 1 reports the failed
        // animation with false, and entry 2 follows once the start page is back. Hence the count
        // of 3.
        xuexi->lookUpStrokeOrder(QStringLiteral("乤"));
        QTRY_COMPARE_WITH_TIMEOUT(settled.size(), 3, 20000);
        QCOMPARE(settled.at(1).at(0).toBool(), false);
        QCOMPARE(view->url().fileName(), QStringLiteral("nozi.html"));
        // Falling back is silent; a missing animation is no reason for a message box.
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    void kangxiPages_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("fact");
        QTest::newRow("basic plane") << "一"
                                     << "1"
                                     << "one; a, an; alone";
        // This character lies outside the basic plane and takes two UTF-16 units in a QString, so
        // a search that handled single units would miss its row.
        QTest::newRow("extension B") << "𪚶"
                                     << "2"
                                     << "turtle";
    }
    void kangxiPages() {
        QFETCH(QString, character);
        QFETCH(QString, id);
        QFETCH(QString, fact);
        auto* kangxi = m_fx->window<KangxiDictionaryWindow>(WindowId::KangxiDictionary);
        auto* view = kangxi->findChild<WebView*>(QStringLiteral("WebBrowser1"));
        kangxi->show();
        kangxi->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(character);
        kangxi->searchCharacter();
        // The id in the address is that of the character's row in the kangxi table, so 𪚶 must lead
        // to id=2.
        QTRY_COMPARE_WITH_TIMEOUT(view->url().toString(), m_site->base() + QStringLiteral("/kangxi2.php?id=") + id,
                                  20000);
        // The address can be right before the text has arrived, so the body is polled. Once the
        // definition is there the character is checked without waiting.
        QTRY_VERIFY_WITH_TIMEOUT(bodyText(view).contains(fact), 20000);
        QVERIFY(bodyText(view).contains(character));
    }

    void translationGlossesWordByWord_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("glosses");
        QTest::newRow("English") << "hello world" << QStringList{"喂", "世界"};
        // The text must be taken as one headword. Cut into 天下 and 太平 it would show "land under
        // heaven" and not this gloss.
        QTest::newRow("Chinese") << "天下太平" << QStringList{"the whole world at peace"};
    }
    void translationGlossesWordByWord() {
        QFETCH(QString, text);
        QFETCH(QStringList, glosses);
        auto* fanyi = m_fx->window<TranslationAidWindow>(WindowId::TranslationAid);
        auto* view = fanyi->findChild<WebView*>(QStringLiteral("WebBrowser1"));
        fanyi->show();
        QTRY_COMPARE_WITH_TIMEOUT(view->url().toString(), m_site->base() + QStringLiteral("/fy/"), 20000);
        // Waits for the page's own wording, since the script below needs the text box and the form
        // to exist.
        QTRY_VERIFY_WITH_TIMEOUT(bodyText(view).contains(QStringLiteral("逐词释义")), 20000);
        // Typed into the page's box and sent, as a user would.
        runScript(view, QStringLiteral("document.querySelector('textarea[name=q]').value = %1;"
                                       " document.querySelector('form').submit(); true")
                            .arg(literal(text)));
        // The answer is a new page, so each gloss is polled for. The glosses are in the other
        // language than the text, so the echoed input cannot satisfy the check.
        for (const QString& gloss : glosses)
            QTRY_VERIFY_WITH_TIMEOUT(bodyText(view).contains(gloss), 20000);
        // The same page is the translation tab of the tools window.
        auto* tools = m_fx->window<LanguageToolsWindow>(WindowId::LanguageTools);
        tools->show();
        tools->selectPage(LanguageToolsWindow::Translation);
        QTRY_COMPARE_WITH_TIMEOUT(tools->page(LanguageToolsWindow::Translation)->url().toString(),
                                  m_site->base() + QStringLiteral("/fy/"), 20000);
    }

    void introShowsWhatTheProgramHolds() {
        auto* intro = m_fx->window<IntroDialog>(WindowId::Intro);
        auto* view = intro->findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
        // Stops here if the view is not found under this name, because the next lines use the
        // pointer.
        QVERIFY(view);
        intro->show();
        QTRY_COMPARE_WITH_TIMEOUT(view->url().toString(), m_site->base() + QStringLiteral("/about.html"), 20000);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so moc's output has to be included after it.
MOZHI_TEST_MAIN(TestOfflinePages)
#include "tst_offlinepages.moc"
