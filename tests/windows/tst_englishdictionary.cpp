/*
 * Drives the English dictionary window through its boxes, list, menus and web view, and checks
 * what the user would see: the listed words, the numbered page files, the text of the loaded page,
 * message boxes, the clipboard and the windows it hands words to. A new fixture with small
 * headword and entry files is built before each test. The test then adds what it needs, such as a
 * style sheet or a server setting, and calls makeSuite, which opens the window and with it the
 * first entry. Page loading and some searches finish later than the call that starts them, so
 * those checks wait, while checks on type-ahead and page files compare at once.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/Suite.h"
#include "common/LinkLabel.h"
#include "common/WebView.h"
#include "settings/SiteSettings.h"
#include "speech/ReadAloud.h"
#include "store/Catalogue.h"
#include "store/Gbk.h"
#include "windows/english/EnglishDictionaryWindow.h"
#include "windows/english/TranslationAidWindow.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QWebEnginePage>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// The page's text as the view shows it, once it has loaded.
QString pageText(WebView* view) {
    // The page answers through a callback, so the wait keeps the event loop running until done is
    // set. After ten seconds a warning is logged and the text is still empty: a caller inside
    // QTRY_VERIFY asks again, another one fails its comparison.
    QString text;
    bool done = false;
    view->page()->toPlainText([&](const QString& t) {
        text = t;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        qWarning("the page gave no text");
    return text;
}

// The spy hears only signals sent after it is made. Call this straight after starting the load,
// with no event processing in between, or loadFinished may already have passed and the wait runs
// its full ten seconds. It checks that a load ended, not whether it succeeded.
bool waitLoaded(WebView* view) {
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    return loaded.wait(10000);
}

} // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each data row as
// well. The helpers above the slots are plain members so that they are not taken for tests.
class TestEndan : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    // Set by makeSuite. The widget helpers below search from this window, so none of them can be
    // used before makeSuite has run.
    EnglishDictionaryWindow* m_w = nullptr;

    QTableView* list() { return child<QTableView>(m_w, "DBGridEh1"); }
    QLineEdit* edit1() { return child<QLineEdit>(m_w, "Edit1"); }
    QLineEdit* eso() { return child<QLineEdit>(m_w, "eso"); }
    WebView* web() { return child<WebView>(m_w, "WebBrowser1"); }
    // Column 1 holds the displayed headword and column 0 the hidden id. The displayed text has a
    // blank in front, which is why the expected lists in these tests read " help" and not "help".
    QStringList words() {
        QStringList values;
        for (int r = 0; r < list()->model()->rowCount(); ++r)
            values << list()->model()->index(r, 1).data().toString();
        return values;
    }
    // Path inside the program folder. When the window keeps its pages in the user's cache, a test
    // has to build that path itself.
    QString pageFile(int n) { return m_fx->folder().filePath(QStringLiteral("html/%1.html").arg(n)); }
    // Page files are written in GBK and are decoded here before comparing. A file that cannot be
    // opened gives an empty string, so a missing page shows up as a failed contains check.
    QString fileText(int n) {
        QFile f(pageFile(n));
        return f.open(QIODevice::ReadOnly) ? gbk::decode(f.readAll()) : QString();
    }
    // Opening the window already writes page 1, so the html folder has to exist before the window
    // is asked for. Pass false when the test has made the folder itself or wants the write to
    // fail.
    void makeSuite(bool withHtml = true) {
        if (withHtml)
            QDir(m_fx->folder().path()).mkpath(QStringLiteral("html"));
        m_w = m_fx->window<EnglishDictionaryWindow>(WindowId::EnglishDictionary);
        QVERIFY(m_w);
        m_w->show();
    }
    // The selector is placed between single quotes in the script, so it must not contain one. The
    // selection is made inside the page and reaches selectedText later, hence the wait before a
    // menu action reads it.
    void selectInPage(const QString& selector) {
        runScript(
            web(),
            QStringLiteral("window.getSelection().selectAllChildren(document.querySelector('%1'))").arg(selector));
        QTRY_VERIFY(!web()->selectedText().isEmpty());
    }

private slots:
    void init() {
        m_fx.emplace();
        // enci.edt holds headwords without bodies, enci.dbf the full entries plus enci2 for the
        // start-up list. Tests rely on the differences: hello stands twice, as 11 and 13, to show
        // which of two equals is picked, while helpful and xylophone are in enci.dbf but not in
        // enci.edt, so listing them proves that the full file was read.
        m_fx->kit()
            .allFiles()
            .rows("enci.edt", "enci", "id|title",
                  {"10|hell", "11|hello", "12|help", "13|hello", "14|helm", "30|ice cream"})
            .rows("enci.dbf", "enci", "id|title|a",
                  {"10|hell|<S C=\"trans\">地狱</S>",
                   "11|hello|<S C=\"phonetic\">[həˈləu]</S>¦¦<S C=\"trans\"><S C=\"pos\">interj.</S> 喂</S>",
                   "12|help|<S C=\"trans\">帮助</S>", "13|hello|<S C=\"trans\">你好</S>",
                   "14|helm|<S C=\"trans\">舵</S>", "15|helpful|<S C=\"trans\">有帮助的</S>",
                   "16|helmet|<S C=\"trans\">头盔</S>", "20|你好|<S C=\"sense\">1. hello</S>",
                   "21|你好吗|<S C=\"sense\">1. how are you</S>", "30|ice cream|<S C=\"trans\">冰淇淋</S>",
                   "31|hellfire|<S C=\"trans\">地狱之火</S>",
                   "40|an extraordinarily long headword|<S C=\"trans\">长</S>", "50|xylophone|<S C=\"trans\">木琴</S>"})
            .rows("enci.dbf", "enci2", "id|title",
                  {"10|hell", "11|hello", "12|help", "14|helm", "15|helpful", "16|helmet", "20|你好", "30|ice cream"})
            .write();
        // The kit separates values by '|': the bodies' double bars are written as '¦¦'.
        Catalogue::execute(QStringLiteral("enci.dbf"), QStringLiteral("update enci set a=replace(a,'¦','|')"));
        Catalogue::closeDirect();
        // The idiom dictionary draws first; the start-up list begins above 11.
        m_fx->doubles().clock->randoms << 0 << 11;
    }
    // The site settings are shared by the whole process. Putting the defaults back keeps a server
    // set by one test from reaching the next one.
    void cleanup() {
        m_fx.reset();
        SiteSettings::setCurrent(SiteSettings{});
    }

    void startUpListAndFirstPage() {
        makeSuite();
        QCOMPARE(m_w->windowTitle(), QStringLiteral("墨知英语词典 (英汉-汉英 双解词典)"));
        // The start-up list takes the enci2 rows with an id above 11: 12, 14, 15, 16, 20 and 30.
        // Ids 10 and 11, hell and hello, fall outside.
        QCOMPARE(words(), (QStringList{" help", " helm", " helpful", " helmet", " 你好", " ice cream"}));
        QVERIFY(list()->isColumnHidden(0));
        QCOMPARE(list()->currentIndex().row(), 0);
        // Nobody has chosen a word yet: opening the window shows the entry of the first row and so
        // uses up page 1.
        QCOMPARE(m_w->pageCounter(), 1);
        QCOMPARE(m_w->currentWord(), QStringLiteral("help"));
        // The stored body uses a shorthand, S with C= for a span with a class. The file must hold
        // the expanded form, since the style sheet addresses the classes.
        QVERIFY(
            fileText(1).contains(QStringLiteral("<p class=\"word\">help</p>\r\n<span class=\"trans\">帮助</span>")));
        // The requested address is known as soon as the load is asked for, whereas url() may still
        // be the old one while the page loads.
        QCOMPARE(web()->page()->requestedUrl(), QUrl::fromLocalFile(pageFile(1)));
        QCOMPARE(child<QGroupBox>(m_w, "entryFrame")->title(), QStringLiteral("单词: help"));
        QCOMPARE(child<QLabel>(m_w, "Label2")->text(), QStringLiteral("联网查看:help"));
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    // The program folder is the working directory: the view still gets the page's full path.
    void pagesLoadFromTheWorkingDirectory() {
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_fx->folder().path()));
        Catalogue::setFolder(QString());
        makeSuite();
        // Put back before the checks, so that a relative page path would now point to another
        // folder. It also keeps later tests from inheriting the changed directory.
        QDir::setCurrent(before);
        QCOMPARE(web()->page()->requestedUrl(), QUrl::fromLocalFile(pageFile(1)));
        QTRY_VERIFY(pageText(web()).contains(QStringLiteral("帮助")));
    }

    // An empty listed means that the start-up list must stay. shown is the entry put on the page:
    // an id if it starts with a digit, needed where two rows share a headword, otherwise the word.
    void typeAhead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("shown");
        // Short English: the headword file first; under 150 rows the full file's rows follow,
        // those already listed left out: one row per headword. The equal headword is shown (the
        // last of equals), the first row stays current.
        QTest::newRow("short prefix, second pass") << "help" << QStringList{" help", " helpful"} << "help";
        // Both files answer with ids 11 and 13. The two rows of enci.edt are listed, the same
        // headwords from enci.dbf add nothing, and of the two equal rows the later one, 13, goes
        // on the page.
        QTest::newRow("exact headword further down, last of equals")
            << "hello" << QStringList{" hello", " hello"} << "13";
        // Only in the full file: not found, the list stays.
        QTest::newRow("short word only in the full file") << "xylo" << QStringList{} << "";
        // Seven letters and Chinese: the full file alone.
        QTest::newRow("seven letters") << "helpful" << QStringList{" helpful"} << "helpful";
        QTest::newRow("chinese") << "你好" << QStringList{" 你好", " 你好吗"} << "你好";
    }
    // The list is compared right after setText, without waiting: the type-ahead fills it before
    // setText returns. For "help", enci.edt gives row 12, then enci.dbf gives 12 and 15; 12 is
    // already listed, so helpful is the one row added.
    void typeAhead() {
        QFETCH(QString, text);
        QFETCH(QStringList, listed);
        QFETCH(QString, shown);
        makeSuite();
        const QStringList before = words();
        edit1()->setText(text);
        if (listed.isEmpty()) {
            QCOMPARE(words(), before);
            QCOMPARE(m_w->pageCounter(), 1);
        } else {
            QCOMPARE(words(), listed);
            QCOMPARE(list()->currentIndex().row(), 0);
            // One typed text uses one page, so the counter goes from 1 to 2. The page may show a
            // lower row than the current one: for "hello" row 0 is current while entry 13 is
            // shown.
            QCOMPARE(m_w->pageCounter(), 2);
            if (shown.at(0).isDigit())
                QCOMPARE(m_w->currentNumber(), shown);
            else
                QCOMPARE(m_w->currentWord(), shown);
        }
        // Unlike the quick search, the type-ahead stays silent when it finds nothing, since a
        // half-typed word often has no match.
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    // The hint is real text in the box, not a Qt placeholder, so the first click has to remove it.
    // A later click must leave what the user typed.
    void digitFirstAndPlaceholderDoNothing() {
        makeSuite();
        const QStringList before = words();
        QCOMPARE(edit1()->text(), QStringLiteral("请输入英语或汉字"));
        QTest::mouseClick(edit1(), Qt::LeftButton);
        QCOMPARE(edit1()->text(), QString());
        // The box changes twice, to "3" and to "3d". Both start with a digit, for which no search
        // statement is built, so neither the list nor the page moves.
        QTest::keyClicks(edit1(), QStringLiteral("3d"));
        QCOMPARE(words(), before);
        QCOMPARE(m_w->pageCounter(), 1);
        QTest::mouseClick(edit1(), Qt::LeftButton); // holds text: unchanged
        QCOMPARE(edit1()->text(), QStringLiteral("3d"));
    }

    // mode is the object name of the radio button to check. An empty listed means the previous
    // list must stay, an empty warning that no message box may appear.
    void quickSearch_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("warning");
        QTest::newRow("start") << "modeStart"
                               << "ice" << QStringList{" ice cream"} << "";
        QTest::newRow("end") << "modeEnd"
                             << "lm" << QStringList{" helm"} << "";
        QTest::newRow("exact") << "modeExact"
                               << "hell" << QStringList{" hell"} << "";
        // With ten letters the text is searched in the full file alone. The listed word is cut to
        // 24 bytes: "an extraordinarily long " is 2+1+15+1+4+1 = 24 with its last blank, so
        // "headword" is lost and the blank in front is added.
        QTest::newRow("fuzzy, long text: full file") << "modeFuzzy"
                                                     << "ordinarily" << QStringList{" an extraordinarily long "} << "";
        QTest::newRow("nothing found") << "modeStart"
                                       << "zzz" << QStringList{} << "没有检索结果,请检查输入内容是否有误?";
        // Blanks alone count as no input and get their own message, different from the one for a
        // search without a result.
        QTest::newRow("empty") << "modeFuzzy"
                               << "  " << QStringList{} << "请输入要查询的内容?";
        QTest::newRow("fuzzy, nothing found") << "modeFuzzy"
                                              << "qqq" << QStringList{} << "没有检索结果,请检查输入内容是否有误?";
    }
    void quickSearch() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, listed);
        QFETCH(QString, warning);
        makeSuite();
        const QStringList before = words();
        m_w->findChild<QRadioButton*>(mode)->setChecked(true);
        eso()->setText(text);
        QTest::keyClick(eso(), Qt::Key_Return); // Enter is "查找"
        // The modes that read every headword run on a worker: their answer comes a moment later.
        QTRY_COMPARE(words(), listed.isEmpty() ? before : listed);
        // When nothing is found, the list check above passes at once because the list has not
        // changed. This wait is then the one that gives a search on the worker time to answer.
        QTRY_COMPARE(m_fx->doubles().messages->texts(), warning.isEmpty() ? QStringList{} : QStringList{warning});
    }

    // A search that reads the whole file runs beside the window; whatever the user does next
    // overtakes it, and its late answer is dropped.
    void aNewerSearchOvertakesTheRunningOne() {
        makeSuite();
        m_w->findChild<QRadioButton*>("modeFuzzy")->setChecked(true);
        eso()->setText(QStringLiteral("ordinarily"));
        QTest::keyClick(eso(), Qt::Key_Return);
        // Each key starts its own type-ahead, so by the time this returns the fuzzy search has
        // been overtaken twice.
        QTest::keyClicks(edit1(), QStringLiteral("he")); // the type-ahead, on the interface thread
        const QStringList typed = words();
        QVERIFY(!typed.contains(QStringLiteral(" an extraordinarily long ")));
        // A dropped answer gives no signal to wait for. The event loop is run for a fixed time
        // instead, so that a late answer would have the chance to change the list and be noticed.
        QTest::qWait(300);
        QCOMPARE(words(), typed);
        QVERIFY(m_fx->doubles().messages->texts().isEmpty());
    }

    void seventhEntryReusesTheFirstPageFile() {
        makeSuite();
        // The start-up list has six rows and row 0 is already on page 1, so rows 1 to 5 fill pages
        // 2 to 6.
        for (int row = 1; row < 6; ++row)
            list()->setCurrentIndex(list()->model()->index(row, 1));
        QCOMPARE(m_w->pageCounter(), 6);
        QVERIFY(fileText(6).contains(QStringLiteral(">ice cream<")));
        // Row 5 is the entry on show. Without the check for this, a click would take another page
        // number and write the same entry again.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualRect(list()->model()->index(5, 1)).center());
        QCOMPARE(m_w->pageCounter(), 6); // a click on the entry shown writes nothing
        // The seventh entry shown: the counter goes from 6 back to 1 and 1.html is written anew,
        // so no more than six page files pile up.
        list()->setCurrentIndex(list()->model()->index(0, 1));
        QCOMPARE(m_w->pageCounter(), 1);
        QVERIFY(fileText(1).contains(QStringLiteral("<p class=\"word\">help</p>")));
        QTRY_COMPARE(web()->url(), QUrl::fromLocalFile(pageFile(1)));
        QTRY_VERIFY(pageText(web()).contains(QStringLiteral("帮助")));
        QVERIFY(pageText(web()).startsWith(QStringLiteral("help")));
    }

    // Once the first page is on show, a new entry replaces its body: no new load, the style
    // sheet's head kept, the page scrolled to the top, and the page file written as before.
    void laterEntriesReplaceTheBodyInPlace() {
        QFile css(m_fx->folder().filePath(QStringLiteral("html/encd.css")));
        QDir(m_fx->folder().path()).mkpath(QStringLiteral("html"));
        QVERIFY(css.open(QIODevice::WriteOnly));
        // The odd colour can come from nowhere but this sheet, so finding it later proves the
        // sheet still applies. The height makes the page long enough to scroll; on a short page
        // the position would be 0 anyway and the check below would prove nothing.
        css.write(".word { color: rgb(1, 2, 3); } body { height: 5000px; }");
        css.close();
        makeSuite();
        // The first page has to be on show before the next entry is chosen, because the body is
        // replaced in place only from then on.
        QTRY_VERIFY(pageText(web()).startsWith(QStringLiteral("help")));
        runScript(web(), QStringLiteral("window.scrollTo(0, 400)"));
        // Made after the first load, so a count above 0 can come only from an entry that started a
        // load of its own.
        QSignalSpy started(web()->page(), &QWebEnginePage::loadStarted);
        list()->setCurrentIndex(list()->model()->index(1, 1));
        QCOMPARE(m_w->pageCounter(), 2);
        QVERIFY(fileText(2).contains(QStringLiteral("<p class=\"word\">helm</p>")));
        QTRY_VERIFY(pageText(web()).startsWith(QStringLiteral("helm")));
        QVERIFY(pageText(web()).contains(QStringLiteral("舵")));
        QCOMPARE(runScript(web(), QStringLiteral("getComputedStyle(document.querySelector('p.word')).color")),
                 QVariant(QStringLiteral("rgb(1, 2, 3)")));
        QCOMPARE(runScript(web(), QStringLiteral("window.scrollY")).toInt(), 0);
        QCOMPARE(started.size(), 0);
        // The view keeps the address of page 1 although the entry was written to 2.html. Code that
        // needs the current page file must go by the counter, not by the view's address.
        QCOMPARE(web()->url(), QUrl::fromLocalFile(pageFile(1)));
        // Markup in a body is the entry's own and stays markup; the shorthand is expanded.
        m_w->shownr(QStringLiteral("SELECT * FROM enci where id='11' limit 1"));
        QTRY_COMPARE(runScript(web(), QStringLiteral("document.querySelectorAll('span.phonetic').length")).toInt(), 1);
        QCOMPARE(started.size(), 0);
    }

    void pagesKeepPhoneticSymbols() {
        makeSuite();
        // Typing hello puts entry 13 on the page, the last of the two equals. Entry 11, the one
        // with the phonetics, is therefore asked for by its own statement below.
        edit1()->setText(QStringLiteral("hello"));
        QTRY_VERIFY(pageText(web()).contains(QStringLiteral("你好")));
        m_w->shownr(QStringLiteral("SELECT * FROM enci where id='11' limit 1"));
        QTRY_VERIFY2(pageText(web()).contains(QStringLiteral("[həˈləu]")), qPrintable(pageText(web())));
    }

    // An installed folder is nobody's to write: the pages go to the user's cache folder, with
    // the style sheet beside them, and the program folder is left as it was.
    void anInstalledFolderKeepsItsPagesInTheUsersCache() {
        // Test mode moves the standard paths to a separate place. It has to be on before the cache
        // path is read, because that folder is removed with everything in it.
        QStandardPaths::setTestModeEnabled(true);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // Pages left by an earlier run would satisfy the exists checks below even if the window
        // wrote nothing.
        QDir(cache).removeRecursively();
        QDir(m_fx->folder().path()).mkpath(QStringLiteral("html"));
        QFile css(m_fx->folder().filePath(QStringLiteral("html/encd.css")));
        QVERIFY(css.open(QIODevice::WriteOnly));
        css.write(".word { color: red; }");
        css.close();
        // The presence of this empty file in the program folder is what sends the pages to the
        // cache.
        QFile marker(m_fx->folder().filePath(QStringLiteral("installed")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        makeSuite(false);
        const QString page = QDir(cache).filePath(QStringLiteral("html/1.html"));
        QCOMPARE(web()->page()->requestedUrl(), QUrl::fromLocalFile(page));
        QVERIFY(QFile::exists(page));
        // The pages link to the sheet beside them by a relative path, so without a copy in the
        // cache they would show unstyled.
        QVERIFY(QFile::exists(QDir(cache).filePath(QStringLiteral("html/encd.css"))));
        QVERIFY(!QFile::exists(pageFile(1)));
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
        QDir(cache).removeRecursively();
        QStandardPaths::setTestModeEnabled(false);
    }

    // The counter moves on before the file is written, so it is 1 even though there is no page 1.
    // The failed write then stops the action: one error box naming the file, no load in the view,
    // and the labels not touched.
    void missingPageFolderEndsTheActionWithAnErrorBox() {
        makeSuite(false);
        QCOMPARE(m_w->pageCounter(), 1);
        QCOMPARE(m_fx->doubles().messages->shown.size(), 1);
        QCOMPARE(m_fx->doubles().messages->shown.first().kind, MessageKind::Error);
        QVERIFY(m_fx->doubles().messages->shown.first().text.contains(QStringLiteral("1.html")));
        QCOMPARE(web()->page()->requestedUrl(), QUrl());
        // Still the text from before any entry was shown.
        QCOMPARE(child<QLabel>(m_w, "Label2")->text(), QStringLiteral("当前单词："));
    }

    void wordLinkFlipsAndOpensTheDetailPage() {
        SiteSettings site;
        site.server = QStringLiteral("http://example.test");
        SiteSettings::setCurrent(site);
        makeSuite();
        auto* label = child<QLabel>(m_w, "Label2");
        const QColor first = labelColour(label);
        edit1()->setText(QStringLiteral("ice"));
        // The link's colour changes with the new word, so the user notices that it now leads
        // elsewhere.
        QVERIFY(labelColour(label) != first);
        QCOMPARE(label->text(), QStringLiteral("联网查看:ice cream"));
        QTest::mouseClick(label, Qt::LeftButton);
        trigger(findAction(m_w, QStringLiteral("超详细:ice cream")));
        // Two equal addresses because the label and the menu action were each used once. Blanks in
        // the headword become plus signs.
        QCOMPARE(m_fx->doubles().browser->opened,
                 (QStringList{"http://example.test/en/ice+cream.html", "http://example.test/en/ice+cream.html"}));
    }

    void menuLookupsWithAndWithoutSelection() {
        makeSuite();
        // The texts of the two other windows are noted beforehand, so that a lookup without a
        // selection can be shown to leave them alone.
        QLineEdit* cidanBox = child<QLineEdit>(m_fx->suite().window(WindowId::WordDictionary), "Edit1");
        const QString cidanText = cidanBox->text();
        QWidget* zid = m_fx->suite().window(WindowId::CharacterDictionary);
        const QString zidText = child<QLineEdit>(zid, "Edit1")->text();
        edit1()->setText(QStringLiteral("你好"));
        QTRY_VERIFY(pageText(web()).contains(QStringLiteral("hello")));
        // Nothing selected: the English lookup empties Edit1 and nothing else happens.
        trigger(findAction(m_w, QStringLiteral("选中查英语词典")));
        QCOMPARE(edit1()->text(), QString());
        // Emptying Edit1 is a text change too, but blank text gives no search statement, so the
        // previous list stays.
        QCOMPARE(words(), (QStringList{" 你好", " 你好吗"}));
        trigger(findAction(m_w, QStringLiteral("选中查新华字典")));
        trigger(findAction(m_w, QStringLiteral("选中查汉语词典")));
        QCOMPARE(child<QLineEdit>(zid, "Edit1")->text(), zidText);
        QCOMPARE(cidanBox->text(), cidanText);

        selectInPage(QStringLiteral(".word"));
        QCOMPARE(web()->selectedText().trimmed(), QStringLiteral("你好"));
        trigger(findAction(m_w, QStringLiteral("选中查新华字典")));
        // The character dictionary looks up single characters and gets the first of the selection,
        // 你, while the word dictionary below gets both.
        QCOMPARE(child<QLineEdit>(zid, "Edit1")->text(), QStringLiteral("你"));
        QVERIFY(zid->isVisible());
        trigger(findAction(m_w, QStringLiteral("选中查汉语词典")));
        QCOMPARE(cidanBox->text(), QStringLiteral("你好"));
        trigger(findAction(m_w, QStringLiteral("选中查英语词典")));
        QCOMPARE(edit1()->text(), QStringLiteral("你好"));

        // An English selection goes nowhere but to this window.
        selectInPage(QStringLiteral(".sense"));
        trigger(findAction(m_w, QStringLiteral("选中查新华字典")));
        trigger(findAction(m_w, QStringLiteral("选中查汉语词典")));
        QCOMPARE(child<QLineEdit>(zid, "Edit1")->text(), QStringLiteral("你"));
        QCOMPARE(cidanBox->text(), QStringLiteral("你好")); // unchanged
    }

    void copyWholeEntryAndReadAloud() {
        makeSuite();
        // The copy is taken from the loaded page, so the entry has to be there before the menu
        // action runs.
        QTRY_VERIFY(pageText(web()).contains(QStringLiteral("帮助")));
        trigger(findAction(m_w, QStringLiteral("复制整个词条")));
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList{QStringLiteral("已经成功复制到剪贴板！发给你的好友吧")});
        // The message box comes with the action itself, but the clipboard may be filled a little
        // later, hence the wait.
        QTRY_VERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("帮助")));
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasHtml());

        m_fx->doubles().speechLog.clear();
        trigger(findAction(m_w, QStringLiteral("朗读单词")));
        QCOMPARE(m_fx->doubles().speechLog.size(), 2);
        // A log entry reads voice, action and, for speak, the text, parted by colons. The voice
        // name is taken from the first entry so that the test does not depend on what it is
        // called.
        const QString voice = m_fx->doubles().speechLog.at(0).section(QLatin1Char(':'), 0, 0);
        // Stop comes before speak, so a word still being read is cut off and not talked over.
        QCOMPARE(m_fx->doubles().speechLog, (QStringList{voice + ":stop", voice + ":speak:help"}));
        readaloud::stop(); // the Chinese voice is another one
        QVERIFY(!m_fx->doubles().speechLog.last().startsWith(voice + QLatin1Char(':')));
    }

    void helpAndTranslateButtons() {
        makeSuite();
        QTest::mouseClick(child<QLabel>(m_w, "soHelp"), Qt::LeftButton);
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList{QStringLiteral(
                     "墨知英语词典为 英汉-汉英 双解词典 \r\n\r\n文本框内既可输入英语单词也可输入汉字！\r\n")});
        QTest::mouseClick(child<QPushButton>(m_w, "fybtn"), Qt::LeftButton);
        QVERIFY(m_fx->suite().window(WindowId::TranslationAid)->isVisible());
    }

    // handed is what must arrive in this window. The character window passes on the first two
    // characters of the three selected.
    void lookupsFromTheIdiomAndCharacterWindows_data() {
        QTest::addColumn<int>("sender");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("handed");
        QTest::newRow("idiom window, english word") << int(WindowId::IdiomDictionary) << "hello"
                                                    << "hello";
        QTest::newRow("character window, chinese") << int(WindowId::CharacterDictionary) << "你好啊"
                                                   << "你好";
    }
    void lookupsFromTheIdiomAndCharacterWindows() {
        QFETCH(int, sender);
        QFETCH(QString, selection);
        QFETCH(QString, handed);
        makeSuite();
        // Hidden first, so that the visibility check at the end proves the lookup brings the
        // window up.
        m_w->hide();
        QWidget* from = m_fx->suite().window(WindowId(sender));
        auto* memo = child<QPlainTextEdit>(from, "Memo1");
        // The ellipses make the memo longer than the selection; handing over the whole memo text
        // would fail the comparisons.
        memo->setPlainText(QStringLiteral("…") + selection + QStringLiteral("…"));
        selectText(memo, selection);
        trigger(findAction(from, QStringLiteral("选中查英语")));
        QCOMPARE(edit1()->text(), handed);
        QCOMPARE(eso()->text(), handed);
        QCOMPARE(words().first(), QLatin1Char(' ') + handed);
        QVERIFY(m_w->isVisible());
    }

    void translationWindow() {
        makeSuite();
        auto* fanyi = m_fx->window<TranslationAidWindow>(WindowId::TranslationAid);
        // No server: the page is the program's own, and the title says what it does.
        QCOMPARE(fanyi->windowTitle(), QStringLiteral("英汉互译　逐词释义（本机词典，无需联网）"));
        QCOMPARE(fanyi->view()->url(), QUrl()); // no local site in this test: nothing loaded
        // A page that reports every command disabled, and one that reports them enabled; each
        // records the commands it is asked to run.
        const QString page = QStringLiteral(
            "<html><body>text<script>window.ran = [];"
            "document.queryCommandEnabled = function(c) { return %1; };"
            "document.execCommand = function(c) { window.ran.push(c); return true; };</script></body></html>");
        // In the same order as the commands expected below: copy, paste, cut, select all.
        const QStringList items = {"复制", "粘贴", "剪切", "全选"};
        for (const bool enabled : {false, true}) {
            // Loading the page again starts window.ran afresh, so the second pass does not see
            // commands from the first.
            fanyi->view()->setHtml(page.arg(enabled ? "true" : "false"));
            QVERIFY(waitLoaded(fanyi->view()));
            for (const QString& item : items)
                trigger(findAction(fanyi, item));
            const QStringList expected = enabled ? QStringList{"Copy", "PASTE", "cut", "selectall"} : QStringList{};
            QTRY_COMPARE(runScript(fanyi->view(), QStringLiteral("window.ran")).toStringList(), expected);
        }
        // Made before the action, or a quick reload could finish unheard.
        QSignalSpy reloaded(fanyi->view(), &QWebEngineView::loadFinished);
        trigger(findAction(fanyi, QStringLiteral("刷新")));
        QVERIFY(reloaded.wait(10000));
    }

    void translationPageComesFromTheServer() {
        SiteSettings site;
        // Nothing has to answer at this address: the test compares what the view asks for, not
        // what it gets.
        site.server = QStringLiteral("http://127.0.0.1:9");
        SiteSettings::setCurrent(site);
        makeSuite();
        // Asked for when the window is first shown, not before: a page nobody looks at costs
        // no engine process.
        auto* fanyi = m_fx->window<TranslationAidWindow>(WindowId::TranslationAid);
        QCOMPARE(fanyi->view()->page()->requestedUrl(), QUrl());
        fanyi->show();
        QCOMPARE(fanyi->view()->page()->requestedUrl(), QUrl(QStringLiteral("http://127.0.0.1:9/fy/")));
        QCOMPARE(fanyi->windowTitle(), QStringLiteral("英汉互译　需要联网"));
        // 翻译句子 takes the text typed in the quick-search box, then the list's box.
        eso()->setText(QStringLiteral(" good morning 你好 "));
        QTest::mouseClick(child<QPushButton>(m_w, "fybtn"), Qt::LeftButton);
        // The outer blanks are trimmed, the inner ones become %20, and the Chinese characters are
        // sent as percent-encoded UTF-8, not as the GBK used in the page files.
        QCOMPARE(fanyi->view()->page()->requestedUrl(),
                 QUrl(QStringLiteral("http://127.0.0.1:9/fy/?q=good%20morning%20%E4%BD%A0%E5%A5%BD")));
        // With the quick-search box empty, the text of the list's box is taken instead.
        eso()->clear();
        edit1()->setText(QStringLiteral("hello"));
        QTest::mouseClick(child<QPushButton>(m_w, "fybtn"), Qt::LeftButton);
        QCOMPARE(fanyi->view()->page()->requestedUrl(), QUrl(QStringLiteral("http://127.0.0.1:9/fy/?q=hello")));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after the class.
MOZHI_TEST_MAIN(TestEndan)
#include "tst_englishdictionary.moc"
