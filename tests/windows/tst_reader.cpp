// The reader on fixture content: a pasted text cut into words with pinyin over them, the ruby
// choices, a click and a double click on a word, files in GBK and UTF-8, files that are no text,
// a large file, zoom remembered, the unknown words into the notebook, and the ways in from the
// main window and the literature library.
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/MainWindow.h"
#include "common/EntryCard.h"
#include "common/Memory.h"
#include "common/ReferenceWindow.h"
#include "lookup/Language.h"
#include "lookup/ReaderText.h"
#include "settings/TtsIni.h"
#include "store/Gbk.h"
#include "windows/literature/LiteratureLibraryWindow.h"
#include "windows/reader/ReaderWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

namespace {

const QString kNews = QStringLiteral("新华社北京电 今天，人民一心一意地学习汉语。\n人民很高兴。");

} // namespace

class TestReader : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    std::optional<WindowFixture> m_fx;
    ReaderWindow* m_w = nullptr;

    // The pieces of the text shown, "词/pinyin" for words with pinyin.
    QStringList words() {
        QStringList out;
        for (int i = 0; i < m_w->view()->pieceCount(); ++i)
            if (m_w->view()->piece(i).kind == segment::Kind::Word)
                out << m_w->view()->pieceText(i);
        return out;
    }
    int indexOf(const QString& word) {
        for (int i = 0; i < m_w->view()->pieceCount(); ++i)
            if (m_w->view()->pieceText(i) == word)
                return i;
        return -1;
    }
    void read(const QString& text) {
        m_w->readText(text, QStringLiteral("测试"));
        QTRY_VERIFY(!m_w->isSegmenting());
    }
    void click(const QString& word, bool twice = false) {
        const int i = indexOf(word);
        QVERIFY2(i >= 0, qPrintable(word));
        m_w->view()->scrollToPiece(i);
        const QPoint at = m_w->view()->pieceRect(i).center();
        if (twice)
            QTest::mouseDClick(m_w->view()->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(m_w->view()->viewport(), Qt::LeftButton, {}, at);
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir->filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void init() {
        m_dir.emplace();
        m_fx.emplace();
        m_fx->kit()
            .allFiles()
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"1|人|rén||||2|4EBA||", "2|很|hěn||||9|5F88||", "3|电|diàn||||5|7535||", "4|学|xué,xiáo||||8|5B66||",
                   "5|地|de,dì||||6|5730||", "6|今|jīn||||4|4ECA||"})
            .rows("hanzi.edt", "ziti", "ti|zi", {"漢|汉", "語|语"})
            .rows("hanzi.dbf", "bzi", "id|jbjs|xxjs", {"1|人类。|", "2|副词。|", "4|学习。|"})
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2|pingyin|sp", {"7|一心一意|yi|yī xīn yī yì|yxyy"})
            .rows("chengyu.dbf", "chengyu", "id|diangu|chuchu|lizi|jinyi|fanyi|oth",
                  {"7|形容做事专心。|《三国志》|他一心一意地读书。|专心致志|三心二意|\\N"})
            .rows("ciyu.edt", "ciyu", "id|ci",
                  {"5|人民", "6|学习", "7|汉语", "8|高兴", "9|今天", "10|北京", "11|新华社"})
            .rows("ciyu.dbf", "ciyu", "id|py|py1|nr",
                  {"5|rén mín|renmin|百姓。", "6|xué xí|xuexi|求知。", "7|hàn yǔ|hanyu|汉族的语言。",
                   "8|gāo xìng|gaoxing|愉快。", "9|jīn tiān|jintian|今日。", "10|běi jīng|beijing|首都。",
                   "11|xīn huá shè|xinhuashe|通讯社。"})
            .rows("zclb.db", "lb", "id|t|pid|yid|cnt|zz", {"2|史部|0|2|1|\\N", "45|史记|2|45|0|司马迁"})
            .rows("gdwx.dbf", "wenxue", "id|nr|pid|lbid", {"45|人民学习汉语。|45|45"})
            .write();
        const QString problem = memory::open(m_dir->filePath(QStringLiteral("user.db")));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        language::forgetShared();
        m_w = m_fx->window<ReaderWindow>(WindowId::Reader);
        QVERIFY(m_w);
        m_w->show();
    }
    void cleanup() {
        m_w = nullptr;
        m_fx.reset();
        memory::close();
    }

    // A paragraph pasted: cut by the dictionaries, with each word's pinyin over it.
    void pastedTextIsCutIntoWordsWithPinyin() {
        QApplication::clipboard()->setText(kNews);
        trigger(child<QAction>(m_w, "readerPaste"));
        QTRY_VERIFY(!m_w->isSegmenting());
        QCOMPARE(m_w->view()->text(), kNews);
        QCOMPARE(words(), (QStringList{"新华社", "北京", "电", "今天", "人民", "一心一意", "地", "学习", "汉语", "人民",
                                       "很", "高兴"}));
        // 一 as spoken before another syllable, or in its own tone when the reader asks for that.
        QCOMPARE(m_w->view()->pinyinOf(indexOf("一心一意")), QStringLiteral("yì xīn yí yì"));
        QCOMPARE(m_w->view()->pinyinOf(indexOf("地")), QStringLiteral("de")); // a character's first reading
        QVERIFY(m_w->view()->rubyShown(indexOf("学习")));
        QVERIFY(!m_w->view()->rubyShown(indexOf("，")));
        QVERIFY(m_w->view()->lineCount() >= 2); // the line break starts a line
        QVERIFY(m_w->windowTitle().contains(QStringLiteral("粘贴的文本")));
        QVERIFY(child<QLabel>(m_w, "readerStatus")->text().contains(QStringLiteral("12 个词语")));

        auto* sandhi = child<QCheckBox>(m_w, "readerSandhi");
        QVERIFY(sandhi->isChecked());
        sandhi->setChecked(false);
        QTRY_VERIFY(!m_w->isSegmenting());
        QCOMPARE(m_w->view()->pinyinOf(indexOf("一心一意")), QStringLiteral("yī xīn yī yì"));
        QCOMPARE(m_w->view()->text(), kNews);
        QCOMPARE(ttsini::readInt(QStringLiteral("reader"), QStringLiteral("ToneSandhi"), 1), 0);
    }

    void emptyClipboardSaysSo() {
        QApplication::clipboard()->setText(QStringLiteral("  \n"));
        trigger(child<QAction>(m_w, "readerPaste"));
        QCOMPARE(m_fx->doubles().messages->shown.size(), 1);
        QVERIFY(m_w->view()->text().isEmpty());
    }

    // All, none, or only the words not in the notebook; the line grows and shrinks with it; the
    // choice is remembered.
    void rubyOnAndOff() {
        read(kNews);
        auto* ruby = child<QComboBox>(m_w, "readerRuby");
        const int withRuby = m_w->view()->lineHeight();
        ruby->setCurrentIndex(1);
        QVERIFY(!m_w->view()->rubyShown(indexOf("学习")));
        QVERIFY(m_w->view()->lineHeight() < withRuby);
        QCOMPARE(ttsini::readInt("reader", "Ruby", -1), 1);
        memory::toggleStar(WindowId::WordDictionary, {QStringLiteral("学习"), QStringLiteral("xué xí"), {}, {}, {}});
        ruby->setCurrentIndex(2);
        QVERIFY(!m_w->view()->rubyShown(indexOf("学习"))); // in the notebook: known
        QVERIFY(m_w->view()->rubyShown(indexOf("汉语")));
        memory::toggleStar(WindowId::WordDictionary, {QStringLiteral("学习"), QStringLiteral("xué xí"), {}, {}, {}});
        QVERIFY(m_w->view()->rubyShown(indexOf("学习"))); // taken out again: followed at once
        ruby->setCurrentIndex(0);
        QCOMPARE(m_w->view()->lineHeight(), withRuby);
    }

    void toneColoursAndTones() {
        QCOMPARE(reader::toneOf(u"mā"), 1);
        QCOMPARE(reader::toneOf(u"hàn"), 4);
        QCOMPARE(reader::toneOf(u"lǚ"), 3);
        QCOMPARE(reader::toneOf(u"xué"), 2);
        QCOMPARE(reader::toneOf(u"de"), 5);
        QCOMPARE(reader::toneOf(u"zhong1"), 1);
        auto* tones = child<QCheckBox>(m_w, "readerTones");
        tones->setChecked(true);
        QVERIFY(m_w->view()->toneColours());
        QCOMPARE(ttsini::readInt("reader", "ToneColours", 0), 1);
    }

    // A click shows the entry beside the text; a double click opens the word's dictionary.
    void clickShowsTheEntryDoubleClickOpensTheDictionary() {
        read(kNews);
        click(QStringLiteral("汉语"));
        QCOMPARE(m_w->card()->headword(), QStringLiteral("汉语"));
        QCOMPARE(m_w->view()->selectedPiece(), indexOf("汉语"));
        click(QStringLiteral("一心一意"));
        QCOMPARE(m_w->card()->headword(), QStringLiteral("一心一意"));
        click(QStringLiteral("电"));
        QCOMPARE(m_w->card()->headword(), QStringLiteral("电")); // in the character table, without entry text
        // Punctuation is nothing to look up: the entry stays.
        const int comma = indexOf(QStringLiteral("，"));
        QTest::mouseClick(m_w->view()->viewport(), Qt::LeftButton, {}, m_w->view()->pieceRect(comma).center());
        QCOMPARE(m_w->card()->headword(), QStringLiteral("电"));
        click(QStringLiteral("学习"), true);
        auto* words = m_fx->window<ReferenceWindow>(WindowId::WordDictionary);
        QTRY_VERIFY(words->isVisible());
        QCOMPARE(words->currentHeadword(), QStringLiteral("学习"));
    }

    // Traditional text stays as it is written and is looked up as simplified.
    void traditionalTextReadThroughItsSimplifiedForm() {
        read(QStringLiteral("漢語"));
        QCOMPARE(words(), QStringList{"漢語"});
        QCOMPARE(m_w->view()->pinyinOf(0), QStringLiteral("hàn yǔ"));
        click(QStringLiteral("漢語"));
        QCOMPARE(m_w->card()->headword(), QStringLiteral("汉语"));
    }

    void filesInTheirEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("GBK") << gbk::encode(kNews);
        QTest::newRow("UTF-8") << kNews.toUtf8();
        QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") + kNews.toUtf8();
        QTest::newRow("UTF-16 with byte-order mark")
            << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(kNews.utf16()), kNews.size() * 2);
    }
    void filesInTheirEncodings() {
        QFETCH(QByteArray, bytes);
        QVERIFY(m_w->openFile(writeFile(QStringLiteral("新闻.txt"), bytes)));
        QTRY_VERIFY(!m_w->isSegmenting());
        QCOMPARE(m_w->view()->text(), kNews);
        QCOMPARE(m_fx->doubles().messages->shown.size(), 0);
        QVERIFY(m_w->windowTitle().contains(QStringLiteral("新闻.txt")));
        QCOMPARE(words().size(), 12);
    }

    // Bytes that are no text: one message, and the text read before stays.
    void binaryGarbageIsTurnedAway_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        for (int i = 0; i < 4000; ++i)
            png.append(char((i * 7919) % 256));
        QTest::newRow("a picture") << png;
        QTest::newRow("NUL bytes in text") << QByteArray("abc\0def", 7);
    }
    void binaryGarbageIsTurnedAway() {
        QFETCH(QByteArray, bytes);
        read(kNews);
        QVERIFY(!m_w->openFile(writeFile(QStringLiteral("garbage.bin"), bytes)));
        QCOMPARE(m_fx->doubles().messages->shown.size(), 1);
        QVERIFY(m_fx->doubles().messages->texts().first().contains(QStringLiteral("不是文本文件")));
        QCOMPARE(m_w->view()->text(), kNews);
    }

    void decodingRules() {
        QCOMPARE(readertext::decode(gbk::encode(QStringLiteral("中文"))).encoding, QStringLiteral("GBK"));
        QCOMPARE(readertext::decode(QStringLiteral("中文").toUtf8()).encoding, QStringLiteral("UTF-8"));
        // A few stray bytes in a long text are read past; many are not.
        QByteArray stray = QString(4000, QChar(u'中')).toUtf8();
        stray.insert(30, "\xFF");
        const readertext::Decoded some = readertext::decode(stray);
        QVERIFY(some.problem.isEmpty());
        QByteArray many;
        for (int i = 0; i < 200; ++i)
            many.append("\xFF\xFF\xFF");
        QVERIFY(!readertext::decode(many).problem.isEmpty());
        QCOMPARE(readertext::decode(QByteArray()).text, QString());
    }

    // A file of 5 MB is opened: the view shows its first screen at once and fills as the
    // segmentation goes; one over the limit is turned away before it is read.
    void largeFiles() {
        QString big;
        const QString line = QStringLiteral("人民一心一意地学习汉语，今天很高兴。\n");
        while (big.size() * 3 < 5 * 1024 * 1024)
            big += line;
        const QString path = writeFile(QStringLiteral("big.txt"), big.toUtf8());
        QSignalSpy shown(m_w, &ReaderWindow::textShown);
        QVERIFY(m_w->openFile(path));
        QVERIFY(m_w->isSegmenting()); // nothing waits for the whole text
        QTRY_VERIFY(m_w->view()->pieceCount() > 0);
        const int firstPieces = m_w->view()->pieceCount();
        QTRY_VERIFY_WITH_TIMEOUT(!m_w->isSegmenting(), 60000);
        QCOMPARE(shown.count(), 1);
        QVERIFY(m_w->view()->pieceCount() > firstPieces);
        const segment::Piece& last = m_w->view()->piece(m_w->view()->pieceCount() - 1);
        QCOMPARE(last.start + last.length, int(big.size()));
        QCOMPARE(m_fx->doubles().messages->shown.size(), 0);

        QFile huge(m_dir->filePath(QStringLiteral("huge.txt")));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(readertext::kLargestFile + 1));
        huge.close();
        QVERIFY(!m_w->openFile(huge.fileName()));
        QCOMPARE(m_fx->doubles().messages->shown.size(), 1);
        QVERIFY(m_fx->doubles().messages->texts().first().contains(QStringLiteral("太大")));
    }

    // A new text while the last is still being cut: only the new one is shown.
    void aNewTextReplacesOneBeingCut() {
        QString big;
        while (big.size() < 400000)
            big += QStringLiteral("人民学习汉语。");
        m_w->readText(big, QStringLiteral("长"));
        m_w->readText(QStringLiteral("汉语"), QStringLiteral("短"));
        QTRY_VERIFY(!m_w->isSegmenting());
        QTest::qWait(50);
        QCOMPARE(words(), QStringList{"汉语"});
    }

    void zoomIsRemembered() {
        const int before = m_w->view()->pointSize();
        trigger(child<QAction>(m_w, "readerZoomIn"));
        QCOMPARE(m_w->view()->pointSize(), before + 2);
        QCOMPARE(ttsini::readInt("reader", "FontSize", 0), before + 2);
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_w->view()->viewport(), &wheel);
        QCOMPARE(m_w->view()->pointSize(), before);
        trigger(child<QAction>(m_w, "readerZoomIn"));
        ReaderWindow again; // a new window opens at the size last chosen
        QCOMPARE(again.view()->pointSize(), before + 2);
    }

    // The words of the text not in the notebook, most frequent first, into the notebook at once.
    void unknownWordsIntoTheNotebook() {
        read(kNews);
        memory::toggleStar(WindowId::WordDictionary, {QStringLiteral("汉语"), QStringLiteral("hàn yǔ"), {}, {}, {}});
        QStringList listed;
        for (const ReaderWindow::Unknown& u : m_w->unknownWords(false))
            listed << u.word + QLatin1Char(':') + QString::number(u.count);
        QCOMPARE(listed, (QStringList{"人民:2", "新华社:1", "北京:1", "今天:1", "一心一意:1", "学习:1", "高兴:1"}));
        QCOMPARE(m_w->unknownWords(true).size(), 10); // with 电, 地 and 很

        trigger(child<QAction>(m_w, "readerUnknown"));
        auto* dialog = m_w->findChild<QDialog*>(QStringLiteral("readerUnknownWords"));
        QVERIFY(dialog && dialog->isVisible());
        auto* list = child<QTableWidget>(dialog, "unknownList");
        QCOMPARE(list->rowCount(), 7);
        QCOMPARE(list->item(0, 0)->text(), QStringLiteral("人民"));
        QCOMPARE(list->item(0, 2)->data(Qt::DisplayRole).toInt(), 2);
        list->item(1, 0)->setCheckState(Qt::Unchecked); // 新华社 stays out
        QTest::mouseClick(child<QPushButton>(dialog, "unknownAdd"), Qt::LeftButton);
        QCOMPARE(m_fx->doubles().messages->shown.size(), 1);
        QVERIFY(m_fx->doubles().messages->texts().first().contains(QStringLiteral("6 个")));
        QVERIFY(memory::notebook()->contains(QStringLiteral("一心一意")));
        QVERIFY(!memory::notebook()->contains(QStringLiteral("新华社")));
        for (const user::NotebookWord& w : memory::notebook()->words())
            if (w.headword == QStringLiteral("一心一意")) {
                QCOMPARE(w.dictionary, QStringLiteral("idioms"));
                QCOMPARE(w.pinyin, QStringLiteral("yī xīn yī yì"));
            }
        QCOMPARE(list->rowCount(), 1); // the list follows the notebook
        QCOMPARE(list->item(0, 0)->text(), QStringLiteral("新华社"));
        child<QCheckBox>(dialog, "unknownCharacters")->setChecked(true);
        QCOMPARE(list->rowCount(), 4);
    }

    void unknownWordsWithoutANotebook() {
        read(kNews);
        memory::close();
        trigger(child<QAction>(m_w, "readerUnknown"));
        QCOMPARE(m_fx->doubles().messages->shown.size(), 1);
        QCOMPARE(m_w->addToNotebook({QStringLiteral("汉语")}), 0);
    }

    // The ways in: the main window's menu, the literature library's text, the translation window.
    void openedFromTheMainWindowAndTheLibrary() {
        m_w->hide();
        auto* main = m_fx->suite().mainWindow();
        trigger(findAction(main, QStringLiteral("中文阅读器")));
        QVERIFY(m_w->isVisible());
        QVERIFY(findAction(main->trayMenu(), QStringLiteral("中文阅读器")));
        m_w->hide();

        auto* library = m_fx->window<LiteratureLibraryWindow>(WindowId::LiteratureLibrary);
        library->show();
        QVERIFY(library->showEntryByRef(QStringLiteral("45")));
        trigger(findAction(library, QStringLiteral("在阅读器中打开")));
        QVERIFY(m_w->isVisible());
        QTRY_VERIFY(!m_w->isSegmenting());
        QVERIFY(m_w->view()->text().contains(QStringLiteral("人民学习汉语。")));
        QVERIFY(words().contains(QStringLiteral("学习")));

        // The translation window hands over what is selected on its page; nothing selected says so.
        auto* fanyi = m_fx->suite().window(WindowId::TranslationAid);
        trigger(findAction(fanyi, QStringLiteral("在阅读器中阅读所选")));
        QCOMPARE(m_fx->doubles().messages->texts(), QStringList{"请先选中要阅读的文字。"});
        QVERIFY(m_w->view()->text().contains(QStringLiteral("人民学习汉语。")));
    }
};

MOZHI_TEST_MAIN(TestReader)
#include "tst_reader.moc"
