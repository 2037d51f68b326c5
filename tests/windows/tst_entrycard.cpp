// The compact entry card (the reader's side panel, the pop-up over selected text) on fixture
// content: which dictionary answers, what it shows, read-aloud, the star and the way into the
// dictionary window.
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "common/EntryCard.h"
#include "common/Memory.h"
#include "common/ReferenceWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

// init() and cleanup() run around each test function and each data row, so no test sees another's
// notebook, card or simplifier. The tests reach the card's widgets by object name through
// child<>() and compare what they show with the rows written in init().
class TestEntryCard : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    // Optional so that init() can build it anew with emplace() and cleanup() can destroy it at a
    // chosen moment.
    std::optional<WindowFixture> m_fx;
    std::unique_ptr<EntryCard> m_card;

    QString shownText(const char* name) { return child<QLabel>(m_card.get(), name)->text(); }
    QString entryText() { return child<QPlainTextEdit>(m_card.get(), "cardText")->toPlainText(); }
    QToolButton* star() { return child<QToolButton>(m_card.get(), "cardStar"); }

private slots:
    void init() {
        m_dir.emplace();
        m_fx.emplace();
        // Each row is split at the bars and follows the column list before it. 一心一意 stands both
        // among the idioms and among the words, with different explanations, so a test can tell
        // which dictionary answered.
        m_fx->kit()
            .allFiles()
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"4|墨|mò|土|LFOF|LFOF|15|58A8|254312111213444|1"})
            .rows("hanzi.dbf", "bzi", "id|jbjs|xxjs", {"4|写字绘画用的黑色颜料。|书画用的颜料。"})
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2|pingyin|sp", {"7|一心一意|yi|yī xīn yī yì|yxyy"})
            .rows("chengyu.dbf", "chengyu", "id|diangu|chuchu|lizi|jinyi|fanyi|oth",
                  {"7|形容做事专心。|《三国志》|他一心一意地读书。|专心致志|三心二意|\\N"})
            .rows("ciyu.edt", "ciyu", "id|ci", {"5|一心一意", "6|墨水", "7|汉语"})
            .rows(
                "ciyu.dbf", "ciyu", "id|py|py1|nr",
                {"5|yī xīn yī yì|yixinyiyi|心思专一。", "6|mò shuǐ|moshui|写字用的水。", "7|hàn yǔ|hanyu|汉族的语言。"})
            .rows("enci.edt", "enci", "id|title", {"1|hello"})
            .rows("enci.dbf", "enci", "id|title|a", {"1|hello|<S C=\"trans\">int. 喂</S>"})
            .rows("enci.dbf", "enci2", "id|title", {"1|hello"})
            .write();
        QVERIFY(QDir().mkpath(m_fx->folder().filePath(QStringLiteral("html")))); // the English pages
        // open() reports failure as text; an empty string means the notebook is ready.
        const QString problem = memory::open(m_dir->filePath(QStringLiteral("user.db")));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        m_fx->suite();
        m_card = std::make_unique<EntryCard>();
        m_card->resize(320, 260);
        // The card must be on screen, because isVisible() is false for any child of a hidden
        // window and the tests ask it of the star.
        m_card->show();
    }
    // The card goes first, while the fixture and the notebook it works with still exist. The
    // notebook is closed before the next init() replaces m_dir and so deletes the folder holding
    // user.db.
    void cleanup() {
        m_card.reset();
        // The simplifier is static and outlives the card. One test installs a lambda that refers
        // to its own local list, which must not be called after that test returns.
        EntryCard::setSimplifier({});
        m_fx.reset();
        memory::close();
    }

    // Idioms first, then words, characters and English words: the first that has the headword.
    void findsInTheDictionariesInOrder_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("headword");
        QTest::addColumn<QString>("pinyin");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("entry");
        // The spaces around the text must not reach the headword. The expected entry joins the
        // idiom's explanation and its example with a blank line; the word dictionary would have
        // given 心思专一。 instead.
        QTest::newRow("an idiom before the same word") << " 一心一意 "
                                                       << "一心一意"
                                                       << "yī xīn yī yì"
                                                       << "成语词典"
                                                       << "形容做事专心。\n\n【例句】他一心一意地读书。";
        QTest::newRow("a word") << "墨水"
                                << "墨水"
                                << "mò shuǐ"
                                << "汉语词典"
                                << "写字用的水。";
        // The expected text is the jbjs column, not the xxjs one, which reads 书画用的颜料。 in the
        // fixture.
        QTest::newRow("a character") << "墨"
                                     << "墨"
                                     << "mò"
                                     << "新华字典"
                                     << "写字绘画用的黑色颜料。";
        // English entries have no pinyin, and the S tag around the fixture's text must be gone
        // from what the card shows.
        QTest::newRow("an English word") << "hello"
                                         << "hello"
                                         << ""
                                         << "英语词典"
                                         << "int. 喂";
    }
    void findsInTheDictionariesInOrder() {
        QFETCH(QString, text);
        QFETCH(QString, headword);
        // The spy is attached before the lookup, so a signal sent from within showWord() is
        // counted, and so is a second one.
        QSignalSpy shown(m_card.get(), &EntryCard::entryShown);
        QVERIFY(m_card->showWord(text));
        QCOMPARE(m_card->headword(), headword);
        QCOMPARE(shownText("cardHeadword"), headword);
        // QTEST compares with the named column of the current data row, which saves fetching it
        // first.
        QTEST(shownText("cardPinyin"), "pinyin");
        QTEST(shownText("cardSource"), "source");
        QTEST(entryText(), "entry");
        QCOMPARE(shown.count(), 1);
        QVERIFY(child<QPushButton>(m_card.get(), "cardOpen")->isEnabled());
        QVERIFY(star()->isVisible());
    }

    void nothingFound() {
        // A successful lookup comes first, so that anything the failed one forgets to clear would
        // still be on the card.
        QVERIFY(m_card->showWord(QStringLiteral("墨水")));
        QVERIFY(!m_card->showWord(QStringLiteral("甲乙")));
        QCOMPARE(m_card->headword(), QString());
        // asked() keeps the text that was looked up even when headword() is empty, and the card
        // shows it as its heading.
        QCOMPARE(m_card->asked(), QStringLiteral("甲乙"));
        QCOMPARE(shownText("cardHeadword"), QStringLiteral("甲乙"));
        QCOMPARE(shownText("cardSource"), QString()); // nothing left of the entry before
        QCOMPARE(entryText(), QStringLiteral("词典中没有此词。"));
        QVERIFY(!child<QPushButton>(m_card.get(), "cardOpen")->isEnabled());
        QVERIFY(!star()->isVisible());
        QVERIFY(!m_card->openInDictionary());
        // An empty text also counts as not found, but leaves the heading empty.
        QVERIFY(!m_card->showWord(QString()));
        QCOMPARE(shownText("cardHeadword"), QString());
    }

    // Traditional text the dictionaries lack as written is looked up as simplified.
    void traditionalThroughItsSimplifiedForm() {
        QVERIFY(m_card->showWord(QStringLiteral("漢語"))); // OpenCC's conversion, as the program has it
        QCOMPARE(m_card->headword(), QStringLiteral("汉语"));
        QStringList asked;
        // Replaces the built-in conversion with one that records its input and knows just two
        // characters: 漢語 becomes 汉语, the form the fixture holds.
        EntryCard::setSimplifier([&](const QString& t) {
            asked << t;
            return QString(t).replace(QChar(u'漢'), QChar(u'汉')).replace(QChar(u'語'), QChar(u'语'));
        });
        QVERIFY(m_card->showWord(QStringLiteral("漢語")));
        QCOMPARE(m_card->headword(), QStringLiteral("汉语"));
        // The card remembers the text as it was given, although the entry came from the converted
        // form.
        QCOMPARE(m_card->asked(), QStringLiteral("漢語"));
        QCOMPARE(entryText(), QStringLiteral("汉族的语言。"));
        // A text found as written is not converted.
        asked.clear();
        QVERIFY(m_card->showWord(QStringLiteral("墨")));
        QCOMPARE(asked, QStringList());
    }

    // A Chinese entry in the Chinese voice (no recordings here), an English word in the English one.
    void readsAloudInTheEntrysVoice() {
        QStringList& log = m_fx->doubles().speechLog;
        // Log lines have the form voice:speak:text. The latest line with this text is taken and
        // cut at its first colon, which leaves the voice; the result is empty while nothing has
        // been spoken.
        auto voiceThatSpoke = [&](const QString& text) {
            const QStringList lines = log.filter(QStringLiteral(":speak:") + text);
            return lines.isEmpty() ? QString() : lines.last().section(QLatin1Char(':'), 0, 0);
        };
        QVERIFY(m_card->showWord(QStringLiteral("墨水")));
        QTest::mouseClick(child<QToolButton>(m_card.get(), "cardRead"), Qt::LeftButton);
        // Speech may start after the click has returned, so the log is polled rather than read
        // once.
        QTRY_VERIFY(!voiceThatSpoke(QStringLiteral("墨水")).isEmpty());
        QVERIFY(m_card->showWord(QStringLiteral("hello")));
        QTest::mouseClick(child<QToolButton>(m_card.get(), "cardRead"), Qt::LeftButton);
        QTRY_VERIFY(!voiceThatSpoke(QStringLiteral("hello")).isEmpty());
        // Only the difference between the two voices is checked, so the test does not depend on
        // what they are called.
        QVERIFY(voiceThatSpoke(QStringLiteral("hello")) != voiceThatSpoke(QStringLiteral("墨水")));
    }

    void starKeepsTheWordInTheNotebook() {
        QVERIFY(m_card->showWord(QStringLiteral("一心一意")));
        QVERIFY(!star()->isChecked());
        QTest::mouseClick(star(), Qt::LeftButton);
        QVERIFY(memory::notebook()->contains(QStringLiteral("一心一意")));
        // The stored word has to carry its dictionary, pinyin and example from the card, not just
        // the headword.
        const QList<user::NotebookWord> words = memory::notebook()->words();
        QCOMPARE(words.size(), 1);
        QCOMPARE(words[0].dictionary, QStringLiteral("idioms"));
        QCOMPARE(words[0].pinyin, QStringLiteral("yī xīn yī yì"));
        QCOMPARE(words[0].example, QStringLiteral("他一心一意地读书。"));
        QVERIFY(star()->isChecked());
        QCOMPARE(star()->text(), QStringLiteral("★"));
        // Another card on the same word follows the notebook.
        EntryCard other;
        QVERIFY(other.showWord(QStringLiteral("一心一意")));
        QVERIFY(child<QToolButton>(&other, "cardStar")->isChecked());
        // Only the first card is clicked. The second must drop its star without a new showWord(),
        // so it has to hear of the change in the notebook.
        QTest::mouseClick(star(), Qt::LeftButton);
        QVERIFY(!memory::notebook()->contains(QStringLiteral("一心一意")));
        QVERIFY(!child<QToolButton>(&other, "cardStar")->isChecked());
    }

    void noStarWithoutANotebook() {
        // Closed before the lookup, so the card meets a missing notebook; cleanup() then calls
        // close() a second time.
        memory::close();
        QVERIFY(m_card->showWord(QStringLiteral("墨水")));
        QVERIFY(!star()->isVisible());
        QCOMPARE(m_card->headword(), QStringLiteral("墨水")); // the rest works all the same
    }

    void opensTheDictionaryAtTheEntry_data() {
        QTest::addColumn<QString>("text");
        // The window id travels as an int and is turned back into a WindowId in the test.
        QTest::addColumn<int>("window");
        QTest::newRow("word") << "墨水" << int(WindowId::WordDictionary);
        QTest::newRow("idiom") << "一心一意" << int(WindowId::IdiomDictionary);
        QTest::newRow("character") << "墨" << int(WindowId::CharacterDictionary);
    }
    void opensTheDictionaryAtTheEntry() {
        QFETCH(QString, text);
        QFETCH(int, window);
        QVERIFY(m_card->showWord(text));
        QSignalSpy asked(m_card.get(), &EntryCard::openRequested);
        QTest::mouseClick(child<QPushButton>(m_card.get(), "cardOpen"), Qt::LeftButton);
        // The click must do two things: announce the headword once through openRequested, and
        // bring up the matching window at that entry.
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toString(), text);
        auto* w = m_fx->window<ReferenceWindow>(WindowId(window));
        QVERIFY(w->isVisible());
        QCOMPARE(w->currentHeadword(), text);
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included in that same file, after
// the class.
MOZHI_TEST_MAIN(TestEntryCard)
#include "tst_entrycard.moc"
