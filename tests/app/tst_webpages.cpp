// The local pages of the program folder, loaded from the built folder into the web view the
// windows use: each conversion page converts with its bundled library (no network), and each page
// fits the view it is shown in.

#include "TestMain.h"
#include "common/WebView.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <memory>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// MOZHI_APP_DIR comes from the build, so the tests read the pages and libraries of the built
// program folder rather than the source tree.
const QString kAppDir = QStringLiteral(MOZHI_APP_DIR);

// A string as a JavaScript literal.
QString js(const QString& s) {
    // The result goes straight into a script, so backslash, quote and newline are escaped; a raw
    // newline inside a quoted literal would be a syntax error. For example it's becomes 'it\'s',
    // and a line break becomes the two characters \n.
    QString out = QStringLiteral("'");
    for (QChar c : s) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out + QLatin1Char('\'');
}

} // namespace

// Holds one view at a time: load() makes it, run() and convert() work on it, and cleanup()
// destroys it. A test must therefore load a page before it runs any script.
class TestWebPages : public QObject {
    Q_OBJECT
    std::unique_ptr<WebView> m_view;

    // Loads a page of the program folder into a view of the given size, as its window shows it.
    bool load(const QString& page, QSize size = {700, 480}) {
        const QString file = QDir(kAppDir).filePath(page);
        if (!QFileInfo::exists(file)) {
            qWarning("missing %s", qPrintable(file));
            return false;
        }
        // A fresh view for each load, so no input, option or result of an earlier page carries
        // over; the assignment destroys the previous view.
        m_view = std::make_unique<WebView>();
        // Scroll bars would take room from the page, and fits() expects the page's inner width to
        // equal the view's width.
        m_view->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        m_view->resize(size);
        m_view->show();
        // The spy has to be connected before load() is called, or a quick finish could go unseen.
        QSignalSpy loaded(m_view.get(), &QWebEngineView::loadFinished);
        m_view->load(QUrl::fromLocalFile(file));
        // False both when 20 seconds pass without the signal and when the signal reports a failed
        // load. The wait is tested first because the spy's list is empty after a timeout.
        return loaded.wait(20000) && loaded.first().first().toBool();
    }

    // Gives back the value of the script's last expression as a variant; callers turn it into
    // text, a number or a list.
    QVariant run(const QString& script) { return runScript(m_view.get(), script); }

    // Puts text into the page's input, runs the setup script (options), presses convert() and
    // reads the result element's text back.
    QString convert(const QString& text, const QString& setup = {}) {
        // Everything runs as one script, so convert() must have filled the result by the time it
        // returns. An empty setup leaves just an empty statement. Both values are passed to a
        // single arg() call, so a %1 or %2 inside the text is not replaced in turn.
        return run(QStringLiteral("document.getElementById('input').value = %1; %2; convert(); "
                                  "document.getElementById('result').textContent")
                       .arg(js(text), setup))
            .toString();
    }

private slots:
    // Runs after every test function and every data row, also when a check failed and the function
    // returned early.
    void cleanup() { m_view.reset(); }

    // The windows' pages share one renderer process: each window's own would cost tens of MB.
    void pagesShareOneRenderer() {
        QVERIFY(load(QStringLiteral("py/pinyin.html")));
        // The second view lives alongside m_view, so both pages are open when their process ids
        // are compared.
        WebView other;
        other.resize(300, 200);
        other.show();
        QSignalSpy loaded(&other, &QWebEngineView::loadFinished);
        other.load(QUrl::fromLocalFile(QDir(kAppDir).filePath(QStringLiteral("py/fanti.html"))));
        QVERIFY(loaded.wait(20000));
        // Without a renderer the id is 0, and two zeros would compare equal, so a real process is
        // required first.
        QVERIFY(m_view->page()->renderProcessPid() > 0);
        QCOMPARE(other.page()->renderProcessPid(), m_view->page()->renderProcessPid());
    }

    // The pages are drawn in software and the X platform loads no GL driver for the program's
    // windows, while a program started from here (a browser) keeps its own choice.
    void pagesAreDrawnInSoftwareForTheProgramOnly() {
        QCOMPARE(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
        // Environment variables are inherited by child processes, so the choice of software
        // drawing must not be left in them; the line above shows that it is in force all the same.
        QVERIFY(!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"));
        QVERIFY(!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"));
        QVERIFY(load(QStringLiteral("py/pinyin.html")));
        // innerText covers only rendered text, so a length above zero shows that the page was laid
        // out and not just loaded.
        QVERIFY(runScript(m_view.get(), QStringLiteral("document.body.innerText.length")).toInt() > 0);
    }

    void pinyin_data() {
        // The tone is the ending of an option's element id: "symbol" selects tone-symbol.
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tone marks") << "symbol"
                                    << "中国"
                                    << "zhōng guó";
        QTest::newRow("no tones") << "none"
                                  << "中国"
                                  << "zhong guo";
        QTest::newRow("tone numbers") << "num"
                                      << "中国"
                                      << "zhong1 guo2";
        QTest::newRow("ü kept with numbers") << "num"
                                             << "女"
                                             << "nü3";
        // 行 reads háng in both words here and 长 reads zhǎng, which a fixed reading for each
        // character could not ensure for every text.
        QTest::newRow("polyphones read in their word") << "symbol"
                                                       << "银行行长"
                                                       << "yín háng háng zhǎng";
        // Each mark stands apart between blanks, full-width marks keep their form, and 3.5 is not
        // split at its point.
        QTest::newRow("marks and latin stay") << "none"
                                              << "你好，world 3.5“世界”"
                                              << "ni hao ， world 3.5 “ shi jie ”";
        // The line break reaches the page through the escape in js() and must come back as a line
        // break, not as a blank between syllables.
        QTest::newRow("lines kept") << "symbol"
                                    << "天\n地"
                                    << "tiān\ndì";
        QTest::newRow("nothing to convert") << "symbol"
                                            << "  "
                                            << "";
    }
    void pinyin() {
        QFETCH(QString, tone);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QVERIFY(load(QStringLiteral("py/pinyin.html")));
        QCOMPARE(convert(text, QStringLiteral("document.getElementById('tone-%1').checked = true").arg(tone)),
                 expected);
    }

    // Each character is shown with its reading above it.
    void pinyinPerCharacter() {
        QVERIFY(load(QStringLiteral("py/pinyin.html")));
        // The returned text is not needed; the call fills the #ruby block, which the next script
        // reads cell by cell as character:reading.
        convert(QStringLiteral("行长"));
        QCOMPARE(run(QStringLiteral("Array.from(document.querySelectorAll('#ruby .cell'))"
                                    ".map(c => c.querySelector('.zi').textContent + ':' + "
                                    "c.querySelector('.py').textContent).join(' ')"))
                     .toString(),
                 QStringLiteral("行:háng 长:zhǎng"));
    }

    // Every reading sits right over its own character, long readings (jiāng, zhuàng) and short
    // ones alike, across line breaks: centres within a pixel, the reading above the character.
    void pinyinSitsOverItsCharacter() {
        QVERIFY(load(QStringLiteral("py/pinyin.html")));
        m_view->resize(700, 480);
        convert(QStringLiteral("银行行长将来到中国，双床庄园里的窗，一二三四五六七八九十百千万亿"));
        // Compares the horizontal centres of reading and character. A reading from 10 to 40 has
        // its centre at 25, a character from 15 to 37 at 26, so the offset of 1 still passes. The
        // reading's bottom may reach at most one pixel below the character's top. Cells that pass
        // yield an empty string and are filtered out, so a failure names just the misplaced cells
        // with their offsets.
        const QString offsets =
            run(QStringLiteral("Array.from(document.querySelectorAll('#ruby .cell')).map(c => {"
                               "  const p = c.querySelector('.py').getBoundingClientRect();"
                               "  const z = c.querySelector('.zi').getBoundingClientRect();"
                               "  const off = Math.abs((p.left + p.right) / 2 - (z.left + z.right) / 2);"
                               "  return (off <= 1 && p.bottom <= z.top + 1) ? '' : c.textContent + ':' + off;"
                               "}).filter(s => s).join(' ')"))
                .toString();
        QCOMPARE(offsets, QString());
        // Guards the check above, which would also pass with no cells at all. The three phrases
        // have 9, 7 and 14 characters, 30 together; the commas get no cell.
        QCOMPARE(run(QStringLiteral("document.querySelectorAll('#ruby .cell').length")).toInt(), 30);
    }

    void fanti_data() {
        // The mode is the value set on the page's mode element, naming the source and target
        // script. Several rows give the same simplified text to different modes, since the
        // regional forms are where they differ.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("standard traditional") << "cn-t"
                                              << "汉字"
                                              << "漢字";
        QTest::newRow("standard 台") << "cn-t"
                                     << "台湾"
                                     << "臺灣";
        QTest::newRow("Hong Kong 台") << "cn-hk"
                                      << "台湾"
                                      << "台灣";
        QTest::newRow("standard 里") << "cn-t"
                                     << "里面"
                                     << "裏面";
        QTest::newRow("Taiwan 里") << "cn-tw"
                                   << "里面"
                                   << "裡面";
        // This mode replaces whole words as well as characters: 鼠标 becomes 滑鼠, where a conversion
        // by character would give 鼠標.
        QTest::newRow("Taiwan words") << "cn-twp"
                                      << "鼠标和软件"
                                      << "滑鼠和軟體";
        QTest::newRow("Hong Kong 衞") << "cn-hk"
                                      << "卫生"
                                      << "衞生";
        QTest::newRow("traditional to simplified") << "t-cn"
                                                   << "體育與藝術"
                                                   << "体育与艺术";
        QTest::newRow("Taiwan words back") << "twp-cn"
                                           << "軟體"
                                           << "软件";
        QTest::newRow("Hong Kong back") << "hk-cn"
                                        << "衞生"
                                        << "卫生";
        QTest::newRow("other text untouched") << "cn-t"
                                              << "ABC 123"
                                              << "ABC 123";
    }
    void fanti() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QVERIFY(load(QStringLiteral("py/fanti.html")));
        QCOMPARE(convert(text, QStringLiteral("document.getElementById('mode').value = '%1'").arg(mode)), expected);
    }

    void gushu_data() {
        // The setup is a script that convert() runs before converting, so a row can set several
        // options by joining statements with a semicolon.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString keep = QStringLiteral("document.getElementById('punct').value = 'keep'");
        const QString none = QStringLiteral("document.getElementById('punct').value = 'none'");
        // A straight quote looks the same at both ends, so the page has to tell opening from
        // closing by itself; the ASCII colon, comma and question mark become full-width too.
        QTest::newRow("quotes become corner brackets") << keep << "子曰:\"学而时习之,不亦说乎?\""
                                                       << "子曰：「学而时习之，不亦说乎？」";
        // The outer pair becomes single corner brackets and the inner pair double ones.
        QTest::newRow("curly quotes, nested") << keep << "曰：“吾闻‘仁者’也.”"
                                              << "曰：「吾闻『仁者』也。」";
        // Three dots become two ellipsis characters and two hyphens become two dash characters,
        // each mark filling two character cells.
        QTest::newRow("ellipsis and dash") << keep << "然...乎--也"
                                           << "然……乎——也";
        QTest::newRow("plain text without marks") << none << "子曰：“学而时习之，不亦说乎？”"
                                                  << "子曰学而时习之不亦说乎";
        // Both the ASCII blank and the full-width one go, and the empty line makes no paragraph of
        // its own: two paragraphs result, not three.
        QTest::newRow("blanks dropped, paragraphs kept") << keep << "学 而　时\n\n习之"
                                                         << "学而时\n习之";
        QTest::newRow("traditional") << keep + "; document.getElementById('fanti').checked = true"
                                     << "学而时习之"
                                     << "學而時習之";
    }
    void gushu() {
        QFETCH(QString, setup);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QVERIFY(load(QStringLiteral("py/gushu.html")));
        // The textContent that convert() returns runs the paragraphs together, so they are read
        // one by one below and joined with line breaks.
        convert(text, setup);
        QCOMPARE(run(QStringLiteral("Array.from(document.querySelectorAll('#result p')).map(p => p.textContent)"
                                    ".join('\\n')"))
                     .toString(),
                 expected);
    }

    // Columns run top to bottom, and the first paragraph stands right of the second.
    void gushuVertical() {
        QVERIFY(load(QStringLiteral("py/gushu.html")));
        convert(QStringLiteral("天地玄黄\n宇宙洪荒"));
        QCOMPARE(run(QStringLiteral("getComputedStyle(document.getElementById('result')).writingMode")).toString(),
                 QStringLiteral("vertical-rl"));
        // One [left, width, height] list per paragraph, in view pixels.
        const QVariantList p = run(QStringLiteral("Array.from(document.querySelectorAll('#result p')).map(p => { const "
                                                  "r = p.getBoundingClientRect(); "
                                                  "return [r.left, r.width, r.height]; })"))
                                   .toList();
        // Must hold before the entries are indexed below.
        QCOMPARE(p.size(), 2);
        const QVariantList first = p[0].toList(), second = p[1].toList();
        // In vertical-rl later blocks stand further left, so the first paragraph has the larger
        // left edge.
        QVERIFY2(first[0].toDouble() > second[0].toDouble(), "the first column is not right of the second");
        QVERIFY2(first[2].toDouble() > first[1].toDouble(), "the column is not taller than wide");
    }

    // Every page fits the view its window gives it, however long the text, and takes nothing from
    // the network.
    void fits_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        // False for a page that is only shown: the test then calls no convert() and looks for no
        // result element.
        QTest::addColumn<bool>("converts");
        QTest::newRow("pinyin") << "py/pinyin.html" << QSize(700, 480) << true;
        QTest::newRow("script conversion") << "py/fanti.html" << QSize(700, 480) << true;
        QTest::newRow("vertical layout") << "py/gushu.html" << QSize(700, 480) << true;
        QTest::newRow("no animation") << "html/nozi.html" << QSize(201, 201) << false;
    }
    void fits() {
        QFETCH(QString, page);
        QFETCH(QSize, size);
        QFETCH(bool, converts);
        QVERIFY(load(page, size));
        if (converts) {
            // 60 copies of a 21-character line, line break included, make 1260 characters.
            convert(QStringLiteral("天地玄黄，宇宙洪荒。日月盈昃，辰宿列张。\n").repeated(60));
            // The text has to overflow the result box, or the size checks below would prove
            // nothing about long texts. Either direction counts, because the vertical page grows
            // sideways.
            QVERIFY2(run(QStringLiteral("(r => r.scrollHeight > r.clientHeight || r.scrollWidth > r.clientWidth)"
                                        "(document.getElementById('result'))"))
                         .toBool(),
                     "the result is not long enough to scroll inside its box");
        }
        // The page may learn of its view's size a little later, so the script is run again until
        // the width matches or the time is up.
        QTRY_COMPARE(run(QStringLiteral("innerWidth")).toInt(), size.width());
        // The extent of the whole document, not of the result box: long text may scroll inside its
        // box but must not make the page itself larger than the view.
        const QVariantList extent =
            run(QStringLiteral("[document.documentElement.scrollWidth, document.documentElement.scrollHeight]"))
                .toList();
        QCOMPARE(extent.size(), 2);
        QVERIFY2(extent[0].toInt() <= size.width(), qPrintable(QStringLiteral("width %1").arg(extent[0].toInt())));
        QVERIFY2(extent[1].toInt() <= size.height(), qPrintable(QStringLiteral("height %1").arg(extent[1].toInt())));
    }

    void local_data() {
        QTest::addColumn<QString>("page");
        for (const char* page :
             {"py/pinyin.html", "py/fanti.html", "py/gushu.html", "html/nozi.html", "html/kangxi.html"})
            QTest::newRow(page) << QString::fromLatin1(page);
    }
    void local() {
        QFETCH(QString, page);
        QVERIFY(load(page));
        QCOMPARE(run(QStringLiteral("document.characterSet")).toString(), QStringLiteral("UTF-8"));
        // getAttribute gives the address as written; the src and href properties would resolve a
        // relative one to a full URL. The pattern finds anything that starts with a scheme or with
        // two slashes, so lib/a.js passes while //host/a.js is listed.
        const QString outside = run(QStringLiteral("Array.from(document.querySelectorAll('[src], [href]'))"
                                                   ".map(e => e.getAttribute('src') || e.getAttribute('href'))"
                                                   ".filter(u => /^([a-z][a-z0-9+.-]*:|\\/\\/)/i.test(u)).join(' ')"))
                                    .toString();
        QCOMPARE(outside, QString());
    }
};

MOZHI_TEST_MAIN(TestWebPages)
#include "tst_webpages.moc"
