/*
 * Drives the language tools window through its own widgets: searches for five-stroke codes,
 * code-table pictures, and the tabs that convert text in web pages. A scripted dialog supplies the
 * answers a user would type, a recording window takes the pictures, and the outcome is read back
 * from the result box or by running scripts in the page. Each test gets a new program folder with
 * a small character table and copies of the real pages, so the conversions run the program's own
 * scripts. The doubles live as long as the test object and are emptied before each test.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/MainWindow.h"
#include "app/Suite.h"
#include "common/Pictures.h"
#include "common/WebView.h"
#include "lookup/Language.h"
#include "site/LocalSite.h"
#include "windows/tools/LanguageToolsWindow.h"
#include "windows/words/ClassicalChineseWindow.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrlQuery>
#include <QWebEngineSettings>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// Stands in for the picture window: records what it was asked to show instead of showing it.
class RecordingPictureWindow : public QDialog, public PictureWindow {
public:
    void setPicture(const QString& file, const QSize& size) override { shown << qMakePair(file, size); }
    // Returns at once. A real modal loop would hold up the simulated click until somebody closed
    // the dialog.
    int exec() override {
        ++modal;
        return QDialog::Accepted;
    }
    QList<QPair<QString, QSize>> shown;
    // Counted apart from the pictures, so a test can tell a picture that was opened modally from
    // one that was merely set.
    int modal = 0;
};

} // namespace

class TestPywb : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    // Borrowed from the fixture and fetched again by init(); it must not be used after cleanup()
    // has reset m_fx.
    LanguageToolsWindow* m_w = nullptr;
    ScriptedSearchDialog m_dialog;
    RecordingPictureWindow m_pictures;

    QPlainTextEdit* result() { return child<QPlainTextEdit>(m_w, "Memo1"); }
    QTabWidget* tabs() { return child<QTabWidget>(m_w, "PageControl1"); }
    // Finds the button by its object name, which is why the data rows below can carry plain names.
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(m_w, button), Qt::LeftButton); }

private slots:
    void init() {
        // For i = 7 the loop below writes "107|万|||gg007|gg007|1|4e07||": the id is 100 + i, the
        // character U+4E00 + i, and the code is padded to three digits so that text order and
        // number order agree.
        m_fx.emplace();
        QStringList gg;
        // 105 characters whose 1986 code starts with gg, stored out of code order.
        for (int i = 104; i >= 0; --i)
            gg << QStringLiteral("%1|%2|||gg%3|gg%3|1|%4||")
                      .arg(100 + i)
                      .arg(QChar(0x4E00 + i))
                      .arg(i, 3, 10, QLatin1Char('0'))
                      .arg(0x4E00 + i, 4, 16);
        // 长 has two records whose 1986 and 1998 codes are swapped, which lets a test see which of
        // the two codes decides the order of a listing.
        m_fx->kit()
            .allFiles()
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  QStringList{"1|墨|mò|土|lfof|lfof|15|58A8|251143111211121|1", "2|长|cháng|长|ta|tayi|4|957F||",
                              "3|长|zhǎng|长|tayi|ta|4|957F||"} +
                      gg)
            .write();
        // The real pages, and the libraries they load from beside them.
        QDir(m_fx->folder().path()).mkpath(QStringLiteral("py"));
        const QDir app(QStringLiteral(MOZHI_APP_DIR));
        for (const char* name : {"py/pinyin.html", "py/fanti.html", "py/gushu.html", "py/py.css"})
            QVERIFY(QFile::copy(app.filePath(QString::fromLatin1(name)),
                                m_fx->folder().filePath(QString::fromLatin1(name))));
        // The library folder is linked as a whole because QFile::copy works on single files. The
        // pages find it beside them under the same relative path as in the real folder.
        QVERIFY(QFile::link(app.filePath(QStringLiteral("web")), m_fx->folder().filePath(QStringLiteral("web"))));
        m_w = m_fx->window<LanguageToolsWindow>(WindowId::LanguageTools);
        QVERIFY(m_w);
        // The dialog outlives the fixture, so a caption or an unused answer from the previous test
        // would otherwise be taken for one of this test.
        m_dialog.captions.clear();
        m_dialog.prompts.clear();
        m_dialog.answers.clear();
        // The doubles are registered after the window has been fetched, so they take effect only
        // if the window looks them up when it needs them.
        windows::set(WindowId::SearchWord, &m_dialog);
        m_pictures.shown.clear();
        m_pictures.modal = 0;
        windows::set(WindowId::Picture, &m_pictures);
    }
    void cleanup() { m_fx.reset(); }

    void creation() {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("五笔字典+汉字转拼音+繁体简体转换"));
        // The blanks around some captions belong to the tab texts and are compared exactly.
        const QStringList captions{" 五笔字典  ", "汉字转拼音", "繁简体转换", " 英汉互译 ", " 古文竖排 "};
        QCOMPARE(tabs()->count(), captions.size());
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(tabs()->tabText(i), captions.at(i));
        QCOMPARE(result()->toPlainText(), QString());
        QVERIFY(result()->isReadOnly());
        // A page is asked for when its tab is first shown.
        QCOMPARE(m_w->page(LanguageToolsWindow::Pinyin)->page()->requestedUrl(), QUrl());
        m_w->show();
        const std::pair<int, const char*> pages[] = {{LanguageToolsWindow::Pinyin, "pinyin.html"},
                                                     {LanguageToolsWindow::Script, "fanti.html"},
                                                     {LanguageToolsWindow::Vertical, "gushu.html"}};
        for (const auto& [tab, file] : pages) {
            // Checked just before the tab's own turn: opening the earlier tabs must not have
            // started this page too.
            QCOMPARE(m_w->page(tab)->page()->requestedUrl(), QUrl());
            m_w->selectPage(tab);
            // Loading runs in the browser engine after selectPage() returns, so the address is
            // polled rather than read once.
            QTRY_COMPARE(m_w->page(tab)->url().fileName(), QString::fromLatin1(file));
        }
    }

    void wubiSearches_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        // The blanks around the answer show that it is trimmed before the search.
        QTest::newRow("codes of a character") << "codeButton"
                                              << "请输入一个汉字..."
                                              << " 墨 " << QStringList{"【汉字】墨  【86版】lfof  【98版】lfof"};
        QTest::newRow("a character with two records")
            << "codeButton"
            << "请输入一个汉字..."
            << "长" << QStringList{"【汉字】长  【86版】ta  【98版】tayi", "【汉字】长  【86版】tayi  【98版】ta"};
        // The two letters are the start of lfof: a code is searched by prefix, not as a whole.
        QTest::newRow("characters of a code") << "characterButton"
                                              << "请输入五笔编码..."
                                              << "lf" << QStringList{"【汉字】墨  【86版】lfof  【98版】lfof"};
        // Both records start with "ta" in either code. Sorting by the 1986 code puts ta before
        // tayi, the order expected here; sorting by the 1998 code would turn the two lines round.
        QTest::newRow("code prefix in code order")
            << "characterButton"
            << "请输入五笔编码..."
            << "ta" << QStringList{"【汉字】长  【86版】ta  【98版】tayi", "【汉字】长  【86版】tayi  【98版】ta"};
    }
    void wubiSearches() {
        QFETCH(QString, button);
        QFETCH(QString, prompt);
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        // The answer has to be waiting before the click, since the dialog is asked while the click
        // is being handled.
        m_dialog.answers.enqueue(answer);
        click(button.toLatin1().constData());
        QCOMPARE(m_dialog.captions, QStringList{QStringLiteral("五笔字典")});
        QCOMPARE(m_dialog.prompts, QStringList{prompt});
        // The whole list is compared, so a surplus line or another order fails as well as a
        // missing one.
        QCOMPARE(result()->toPlainText().split(QLatin1Char('\n')), lines);
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    // The 105 records are stored from gg104 down to gg000. Sorting first and then cutting at 100
    // gives gg000 to gg099; cutting first would keep gg104 to gg005 and lose the first five codes.
    void codePrefixListsAtMostAHundred() {
        m_dialog.answers.enqueue(QStringLiteral("gg"));
        click("characterButton");
        const QStringList lines = result()->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 100);
        QCOMPARE(lines.first(), QStringLiteral("【汉字】一  【86版】gg000  【98版】gg000"));
        QCOMPARE(lines.last(), QStringLiteral("【汉字】%1  【86版】gg099  【98版】gg099").arg(QChar(0x4E00 + 99)));
    }

    void nothingFoundOrNothingAsked_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<bool>("warned");
        QTest::newRow("no such character") << "codeButton" << std::optional<QString>(QStringLiteral("龘")) << true;
        QTest::newRow("no such code") << "characterButton" << std::optional<QString>(QStringLiteral("zzz")) << true;
        // Put into the statement as it stands, the quote would end the literal early and cause a
        // database error. The row expects the same single warning as for an unknown code.
        QTest::newRow("quote") << "characterButton" << std::optional<QString>(QStringLiteral("l'")) << true;
        QTest::newRow("blank") << "codeButton" << std::optional<QString>(QStringLiteral("   ")) << false;
        // An optional without a value stands for a dialog that was dismissed, unlike the blank
        // text above, which was confirmed.
        QTest::newRow("cancelled") << "characterButton" << std::optional<QString>() << false;
    }
    void nothingFoundOrNothingAsked() {
        QFETCH(QString, button);
        QFETCH(std::optional<QString>, answer);
        QFETCH(bool, warned);
        // A result from before: a search that finds nothing empties it, one not made keeps it.
        m_dialog.answers.enqueue(QStringLiteral("墨"));
        click("codeButton");
        const QString before = result()->toPlainText();
        // Guards the comparisons below: with an empty box before the second search, "emptied" and
        // "kept" would look the same.
        QVERIFY(!before.isEmpty());
        m_dialog.answers.enqueue(answer);
        click(button.toLatin1().constData());
        if (warned) {
            // Exactly one message also proves that the successful first search showed none.
            QCOMPARE(m_fx->doubles().messages->shown.size(), 1);
            QCOMPARE(m_fx->doubles().messages->shown.at(0).kind, MessageKind::Warning);
            QCOMPARE(m_fx->doubles().messages->shown.at(0).text, QStringLiteral("请检查输入内容是否有误?"));
            QCOMPARE(result()->toPlainText(), QString());
        } else {
            QVERIFY(m_fx->doubles().messages->shown.isEmpty());
            QCOMPARE(result()->toPlainText(), before);
        }
    }

    void codeTables_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("keyboard") << "Image1"
                                  << "py/a.jpg" << QSize(835, 501);
        QTest::newRow("first level") << "firstLevelButton"
                                     << "py/b.jpg" << QSize(557, 419);
        QTest::newRow("second level") << "secondLevelButton"
                                      << "py/c.jpg" << QSize(471, 575);
    }
    void codeTables() {
        QFETCH(QString, trigger);
        QFETCH(QString, file);
        QFETCH(QSize, size);
        m_w->show();
        // Looked up as a plain QWidget, not through click(), so that the trigger may be of another
        // kind than a push button.
        QWidget* w = m_w->findChild<QWidget*>(trigger);
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton);
        // One modal run and one picture together: the picture was set and the window then really
        // opened, each a single time.
        QCOMPARE(m_pictures.modal, 1);
        QCOMPARE(m_pictures.shown.size(), 1);
        // The picture is passed as a full path in the program folder, not relative to the current
        // directory.
        QCOMPARE(m_pictures.shown.at(0).first, m_fx->folder().filePath(file));
        QCOMPARE(m_pictures.shown.at(0).second, size);
    }

    void translationMenu() {
        auto* menu = m_w->findChild<QMenu*>(QStringLiteral("translationMenu"));
        QVERIFY(menu);
        QStringList items;
        // Separators become "-", so one that was added or lost would change the list.
        for (QAction* a : menu->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, (QStringList{"复制", "粘贴", "剪切", "刷新", "全选"}));
    }

    void mainWindowOpensATab_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("tab");
        QTest::newRow("五笔字典") << "五笔字典" << 0;
        QTest::newRow("汉字转拼音") << "汉字转拼音" << 1;
        QTest::newRow("繁简体转换") << "繁简体转换" << 2;
        QTest::newRow("古文竖排器") << "古文竖排器" << 4;
    }
    void mainWindowOpensATab() {
        QFETCH(QString, item);
        QFETCH(int, tab);
        MainWindow* main = m_fx->suite().mainWindow();
        main->show();
        // Starts on a tab that none of the rows expects, so the check cannot pass on the tab that
        // was already open.
        tabs()->setCurrentIndex(3);
        trigger(findAction(main->menuBar(), item));
        QCOMPARE(tabs()->currentIndex(), tab);
        QVERIFY(m_w->isVisible());
    }

    // The tool tabs on the real pages and libraries of the program folder.
    void toolTabsConvert_data() {
        // The setup column holds script that is run after the input is filled and before
        // convert(), as if the user had changed an option on the page.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pinyin") << int(LanguageToolsWindow::Pinyin) << ""
                                << "中国"
                                << "zhōng guó";
        QTest::newRow("pinyin without tones")
            << int(LanguageToolsWindow::Pinyin) << "document.getElementById('tone-none').checked = true;"
            << "中国"
            << "zhong guo";
        QTest::newRow("traditional") << int(LanguageToolsWindow::Script) << ""
                                     << "汉字简体"
                                     << "漢字簡體";
        QTest::newRow("simplified") << int(LanguageToolsWindow::Script)
                                    << "document.getElementById('mode').value = 't-cn';"
                                    << "漢字體"
                                    << "汉字体";
        // The text itself stays as it is; the change is in the page's style, which the test body
        // checks for this tab only.
        QTest::newRow("vertical") << int(LanguageToolsWindow::Vertical) << ""
                                  << "学而时习之"
                                  << "学而时习之";
    }
    void toolTabsConvert() {
        QFETCH(int, tab);
        QFETCH(QString, setup);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        m_w->show();
        m_w->selectPage(tab);
        WebView* view = m_w->page(tab);
        // The page loads asynchronously. Before its scripts have run, convert does not exist and
        // the script below would fail, so both the function and the finished document are awaited,
        // for up to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(runScript(view, QStringLiteral("typeof convert === 'function' && "
                                                                "document.readyState === 'complete'"))
                                     .toBool(),
                                 20000);
        // A QJsonDocument holds an array or an object at the top, so the text is wrapped in an
        // array and taken out again with [0]: 中国 becomes ["中国"][0]. JSON escaping keeps quotes and
        // line breaks from ending the script literal.
        const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
        const QString result =
            runScript(view, QStringLiteral("document.getElementById('input').value = %1[0]; %2 "
                                           "convert(); document.getElementById('result').textContent")
                                .arg(literal, setup))
                .toString();
        // simplified() trims the text and folds runs of white space into one blank, so the spacing
        // that the page's markup adds around the syllables does not matter.
        QCOMPARE(result.simplified(), expected);
        if (tab == LanguageToolsWindow::Vertical)
            QCOMPARE(runScript(view, QStringLiteral("getComputedStyle(document.getElementById('result')).writingMode"))
                         .toString(),
                     QStringLiteral("vertical-rl"));
    }

    // With the program's own site listening, 汉字转拼音 reads with the language engine: each
    // character's reading in its sentence comes from the site, not from the page's library.
    void pinyinReadsWithTheEngine() {
        language::forgetShared();
        LocalSite site;
        QVERIFY(site.start(0));
        // A window of its own, created once the site is listening; m_w was already made in init(),
        // before there was a site.
        LanguageToolsWindow window;
        window.show();
        window.selectPage(LanguageToolsWindow::Pinyin);
        WebView* view = window.page(LanguageToolsWindow::Pinyin);
        // The page is a local file and the engine answers on a network address. The web engine
        // blocks such requests from local files unless this setting is on.
        QVERIFY(view->settings()->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
        // The address is percent-encoded inside the query, so it is decoded fully before it is
        // compared with the plain base address.
        QTRY_COMPARE(QUrlQuery(view->url()).queryItemValue(QStringLiteral("engine"), QUrl::FullyDecoded), site.base());
        QTRY_VERIFY_WITH_TIMEOUT(
            runScript(view, QStringLiteral("typeof convert === 'function' && document.readyState === 'complete'"))
                .toBool(),
            20000);
        runScript(view, QStringLiteral("document.getElementById('input').value = '墨墨'; convert(); true"));
        // The page's own library could give the same reading, so the text alone would not show
        // where it came from. The marker is therefore awaited first, and only then the result.
        QTRY_COMPARE_WITH_TIMEOUT(runScript(view, QStringLiteral("document.body.dataset.reader")).toString(),
                                  QStringLiteral("engine"), 10000);
        QTRY_COMPARE(runScript(view, QStringLiteral("document.getElementById('result').textContent")).toString(),
                     QStringLiteral("mò mò"));
        // The other pages of the window keep the default: no remote addresses from local files.
        QVERIFY(!window.page(LanguageToolsWindow::Script)
                     ->settings()
                     ->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    }

    void openedOnATab() {
        m_w->selectPage(LanguageToolsWindow::Translation);
        QCOMPARE(tabs()->currentIndex(), 3);
        // The classical Chinese window's "古书排版" opens the vertical layout tab.
        auto* guyu = m_fx->window<ClassicalChineseWindow>(WindowId::ClassicalChinese);
        guyu->show();
        guyu->openVerticalLayout();
        QCOMPARE(tabs()->currentIndex(), 4);
        // This test does not call show() on m_w itself, so the window has to be brought up by the
        // calls under test.
        QVERIFY(m_w->isVisible());
    }
};

MOZHI_TEST_MAIN(TestPywb)
#include "tst_languagetools.moc"
