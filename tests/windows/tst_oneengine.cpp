// One text through every view that cuts and reads running text: the reader, the 取词 pop-up, the
// gloss page, the 汉字转拼音 page's data and mozhi-text all show the language engine's cuts and
// readings, and those are the right ones for the text.
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "common/Memory.h"
#include "lookup/Language.h"
#include "site/SitePages.h"
#include "windows/popup/SelectionPopup.h"
#include "windows/reader/ReaderView.h"
#include "windows/reader/ReaderWindow.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// The sentence is built from characters whose sound depends on the cut: 行 stands twice in a row,
// in 银行 and in 行长, 长 opens 长大 and closes 行长, and 不 and 一 change tone before the next syllable.
const QString kText = QStringLiteral("孩子长大了，银行行长不是一个人。");

} // namespace

class TestOneEngine : public QObject {
    Q_OBJECT
    std::optional<QTemporaryDir> m_dir;
    std::optional<WindowFixture> m_fx;
    // The engine's own answer: each Chinese piece with its marked reading, in order.
    QList<std::pair<QString, QString>> m_expected;

private slots:
    // Order matters here: the dictionary rows and the two language files are written first, then
    // the user database is opened, and then the engine is asked for its answer. A failed check
    // here makes Qt Test skip the test functions, so none of them compares against a wrong
    // m_expected.
    void initTestCase() {
        m_dir.emplace();
        m_fx.emplace();
        m_fx->kit()
            .allFiles()
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"1|行|xíng,háng||||6|884C||", "2|长|cháng,zhǎng||||4|957F||", "3|了|le,liǎo||||2|4E86||",
                   "4|一|yī||||1|4E00||", "5|不|bù||||4|4E0D||", "6|人|rén||||2|4EBA||", "7|个|gè||||3|4E2A||",
                   "8|是|shì||||9|662F||"})
            .rows("hanzi.dbf", "bzi", "id|jbjs|xxjs", {"6|人类。|"})
            .rows("ciyu.edt", "ciyu", "id|ci", {"1|孩子", "2|银行", "3|长大"})
            .rows("ciyu.dbf", "ciyu", "id|py|py1|nr",
                  {"1|hái zi|haizi|儿童。", "2|yín háng|yinhang|金融机构。", "3|zhǎng dà|zhangda|长成。"})
            .write();
        const QDir language(m_fx->folder().path() + QStringLiteral("/language"));
        QVERIFY(QDir().mkpath(language.path()));
        QFile words(language.filePath(QStringLiteral("words.txt")));
        QVERIFY(words.open(QIODevice::WriteOnly));
        words.write("孩子 4000 n\n长大 900 v\n银行 5000 n\n行长 800 n\n不是 3000 c\n一个 9000 m\n人 20000 n\n");
        words.close();
        // 行长 is in words.txt but has no row in ciyu, so its marked reading is supplied by this
        // file, a tab between word and reading.
        QFile readings(language.filePath(QStringLiteral("readings.txt")));
        QVERIFY(readings.open(QIODevice::WriteOnly));
        readings.write("行长\tháng zhǎng\n");
        readings.close();
        QVERIFY(memory::open(m_dir->filePath(QStringLiteral("user.db"))).isEmpty());
        // Called after both files are on disk and before shared(), so that the engine taken below
        // is not one kept from earlier.
        language::forgetShared();

        const std::shared_ptr<const language::Engine> engine = language::shared();
        const language::Reading r = language::read(*engine, kText);
        // Pieces and syllables run in parallel by index. A piece without syllables, such as the
        // comma at position 5, is left out; 行长 is cut from start 8, length 2.
        for (std::size_t i = 0; i < r.pieces.size(); ++i)
            if (!r.syllables[i].isEmpty())
                m_expected.append({kText.mid(r.pieces[i].start, r.pieces[i].length), language::marked(r.syllables[i])});
        // The right cut and reading, so that every view below agrees with something right.
        const QList<std::pair<QString, QString>> right{{"孩子", "hái zi"},   {"长大", "zhǎng dà"},   {"了", "le"},
                                                       {"银行", "yín háng"}, {"行长", "háng zhǎng"}, {"不是", "bú shì"},
                                                       {"一个", "yí gè"},    {"人", "rén"}};
        // The hanzi rows give bù and yī, yet 不是 must read bú shì and 一个 yí gè, because both stand
        // before a fourth tone.
        QCOMPARE(m_expected, right);
    }
    void cleanupTestCase() {
        // The fixture goes before the database closes, the reverse of the order in which
        // initTestCase needed them ready.
        m_fx.reset();
        memory::close();
    }

    void reader() {
        auto* w = m_fx->window<ReaderWindow>(WindowId::Reader);
        QVERIFY(w);
        w->show();
        w->readText(kText, QStringLiteral("测试"));
        // The cutting may still be running when readText returns, so the event loop is kept going
        // until it ends; the pieces are read only then.
        QTRY_VERIFY(!w->isSegmenting());
        QList<std::pair<QString, QString>> shown;
        for (int i = 0; i < w->view()->pieceCount(); ++i)
            if (!w->view()->pinyinOf(i).isEmpty())
                shown.append({w->view()->pieceText(i), w->view()->pinyinOf(i)});
        QCOMPARE(shown, m_expected);
    }

    void popup() {
        SelectionPopup popup;
        QVERIFY(popup.showFor(kText, QPoint(100, 100)));
        QList<std::pair<QString, QString>> listed;
        // Each row is tab-separated, the word in field 0 and its marked reading in field 1.
        for (const QString& row : popup.wordRows())
            listed.append({row.section(QLatin1Char('\t'), 0, 0), row.section(QLatin1Char('\t'), 1, 1)});
        QCOMPARE(listed, m_expected);
    }

    void glossPage() {
        const QString body = QString::fromUtf8(
            site::render(QStringLiteral("/fy/?q=") + QString::fromLatin1(QUrl::toPercentEncoding(kText))).body);
        // The position moves forward from one reading to the next, so the page must show the words
        // in text order, not merely somewhere.
        qsizetype at = 0;
        for (const auto& [word, pinyin] : m_expected) {
            const qsizetype found = body.indexOf(QStringLiteral("<span class=\"py\">%1</span>").arg(pinyin), at);
            // Being greater than the last position rejects both -1, for no match, and a second hit
            // on the span already used.
            QVERIFY2(found > at, qPrintable(word + QLatin1Char(' ') + pinyin));
            // Searching backwards from the reading finds the nearest word before it; it must lie
            // after the previous reading, so each word is paired with its own.
            QVERIFY2(body.lastIndexOf(word, found) > at, qPrintable(word));
            at = found;
        }
    }

    void pinyinPageData() {
        const site::Page page =
            site::render(QStringLiteral("/pinyin.json?q=") + QString::fromLatin1(QUrl::toPercentEncoding(kText)));
        QStringList readings;
        for (const QJsonValue v : QJsonDocument::fromJson(page.body)[QStringLiteral("items")].toArray())
            if (v.toObject()[QStringLiteral("isZh")].toBool())
                readings << v.toObject()[QStringLiteral("pinyin")].toString();
        QStringList expected;
        // The page gives one item per character, so the words' readings are split: 孩子 becomes
        // "hái" and "zi", and the eight words give 14 syllables.
        for (const auto& [word, pinyin] : m_expected)
            expected << pinyin.split(QLatin1Char(' '));
        QCOMPARE(readings, expected);
    }

    void commandLine() {
        QProcess tool;
        // The tool is a process of its own and shares no engine with this test; it gets the same
        // dictionary and language files through --folder.
        tool.start(QStringLiteral(MOZHI_TEXT_TOOL), {QStringLiteral("--folder"), m_fx->folder().path(),
                                                     QStringLiteral("pinyin"), QStringLiteral("--tsv")});
        QVERIFY(tool.waitForStarted());
        tool.write(kText.toUtf8() + '\n');
        // Ends the tool's input, so that it does not wait for more lines.
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        QList<std::pair<QString, QString>> lines;
        for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            // The tool prints tones as numbers, which marked() turns into the form of m_expected.
            // A line without a tab, such as the empty one after the last line break, gives an
            // empty field and is skipped.
            const QString numbered = line.section(QLatin1Char('\t'), 1);
            if (!numbered.isEmpty())
                lines.append({line.section(QLatin1Char('\t'), 0, 0), language::marked(numbered)});
        }
        QCOMPARE(lines, m_expected);
    }
};

MOZHI_TEST_MAIN(TestOneEngine)
#include "tst_oneengine.moc"
