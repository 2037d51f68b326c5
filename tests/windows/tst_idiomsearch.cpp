/*
 * Checks the idiom search through its plain functions: text goes in, and the SQL text, the
 * formatted entry, the chain of idioms or the fill-in verdict comes out and is compared exactly.
 * The chain takes its lookup as a callback, so a scripted map answers in place of a database.
 * QtTest runs the slot named with _data before the slot it belongs to, and the column names there
 * must equal the QFETCH variable names. The slots share no members, so their order does not
 * matter.
 */
#include "TestMain.h"
#include "lookup/IdiomSearch.h"

using namespace mozhi;
using namespace mozhi::idioms;

class TestIdiomSearch : public QObject {
    Q_OBJECT
private slots:
    // A single letter asks py2 alone; from two characters on, sp is asked as well, so " yz " is
    // trimmed to yz and gives both conditions. One Chinese character anywhere moves the whole text
    // to chengyu, and only that form carries the limit of 400.
    void typeAhead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("statement");
        QTest::newRow("one letter: pinyin key only") << "y"
                                                     << "select id,chengyu,py2 from chengyu where py2 like 'y%'";
        QTest::newRow("two letters: key or abbreviation")
            << " yz "
            << "select id,chengyu,py2 from chengyu where py2 like 'yz%' or sp like 'yz%'";
        QTest::newRow("chinese: beginning, 400 rows")
            << "一"
            << "select id,chengyu,py2 from chengyu where chengyu like '一%' limit 400";
        QTest::newRow("mixed counts as chinese")
            << "a一"
            << "select id,chengyu,py2 from chengyu where chengyu like 'a一%' limit 400";
        // The quote counts as a second character, hence the sp condition. Written twice it stays
        // inside the SQL literal, so y' becomes 'y''%'.
        QTest::newRow("quote doubled") << "y'"
                                       << "select id,chengyu,py2 from chengyu where py2 like 'y''%' or sp like 'y''%'";
        // Blanks trim to nothing, and an empty statement then means that there is nothing to run.
        QTest::newRow("empty") << "   "
                               << "";
    }
    void typeAhead() {
        QFETCH(QString, text);
        QFETCH(QString, statement);
        QCOMPARE(typeAheadStatement(text), statement);
    }

    void modes_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("statement");
        const QString list = QStringLiteral("select id,chengyu,py2 from chengyu where ");
        QTest::newRow("fuzzy") << 0 << "心" << list + "chengyu like '%心%'";
        QTest::newRow("exact") << 1 << "一心一意" << list + "chengyu = '一心一意'";
        QTest::newRow("start") << 2 << "一" << list + "chengyu like '一%'";
        QTest::newRow("end") << 3 << "意" << list + "chengyu like '%意'";
        // The one-letter rule of the type-ahead holds here too: y asks py2 without sp. None of
        // these statements has a row limit.
        QTest::newRow("pinyin chosen, one letter") << 4 << "y" << list + "py2 like 'y%'";
        // Mode 0 is chosen, yet the text is all letters, so effectiveMode replaces the choice and
        // the pinyin statement results.
        QTest::newRow("letters force pinyin over fuzzy") << 0 << "yx" << list + "py2 like 'yx%' or sp like 'yx%'";
        // Modes 5 to 7 look in a text column and select the id alone, unlike the list statements,
        // which also carry chengyu and py2.
        QTest::newRow("explanation") << 5 << "专心"
                                     << "SELECT  id  from chengyu where DianGu like '%专心%'";
        QTest::newRow("source") << 6 << "宋"
                                << "SELECT  id  from chengyu where ChuChu like '%宋%'";
        QTest::newRow("example") << 7 << "他"
                                 << "SELECT  id  from chengyu where LiZi like '%他%'";
        QTest::newRow("quote doubled") << 0 << "一'心" << list + "chengyu like '%一''心%'";
        QTest::newRow("percent matched as typed") << 0 << "百%" << list + "chengyu like '%百\\%%' escape '\\'";
        // An escape clause belongs to a single LIKE, so it has to be repeated on both sides of the
        // or.
        QTest::newRow("underscore matched as typed, pinyin")
            << 4 << "y_" << list + "py2 like 'y\\_%' escape '\\' or sp like 'y\\_%' escape '\\'";
        // The = operator knows no wildcards; a backslash added here would be searched for
        // literally.
        QTest::newRow("exact takes the text as it is") << 1 << "百%" << list + "chengyu = '百%'";
    }
    void modes() {
        QFETCH(int, chosen);
        QFETCH(QString, text);
        QFETCH(QString, statement);
        // effectiveMode must come first, because the text may override the chosen mode before the
        // statement is built.
        QCOMPARE(modeStatement(effectiveMode(chosen, text), text), statement);
    }

    void entryFormats_data() {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("chuchu");
        QTest::addColumn<QString>("lizi");
        QTest::addColumn<QString>("expected");
        // The four lines that both formats write even though the optional ones may be missing. The
        // expected texts depend on their order and on the \r\n endings.
        const QString head =
            QStringLiteral("【成语】：一心一意\r\n【拼音】：yī xīn yī yì\r\n【简拼】：yxyy\r\n【解释】：专心。\r\n");
        // Curly quotes in the example become straight ones and —— becomes " -- ". The closing note
        // has neither a label nor a line break after it.
        QTest::newRow("full keeps empty lines")
            << true << ""
            << "他“一心一意”——做事"
            << head + "【出处】：\r\n【示例】：他\"一心一意\" -- 做事\r\n【近义词】：全心全意\r\n【反义词】：\r\n附注";
        QTest::newRow("short leaves out empty optional lines")
            << false << ""
            << "他“一心一意”——做事" << head + "【示例】：他\"一心一意\" -- 做事\r\n【近义词】：全心全意\r\n附注";
        QTest::newRow("short with a source") << false << "《朱子语类》"
                                             << "" << head + "【出处】：《朱子语类》\r\n【近义词】：全心全意\r\n附注";
    }
    void entryFormats() {
        QFETCH(bool, full);
        QFETCH(QString, chuchu);
        QFETCH(QString, lizi);
        QFETCH(QString, expected);
        // No antonym is set, so its line is bare in the full format and missing in the short one.
        IdiomEntry e;
        e.chengyu = QStringLiteral("一心一意");
        e.pingyin = QStringLiteral("yī xīn yī yì");
        e.sp = QStringLiteral("yxyy");
        e.diangu = QStringLiteral("专心。");
        e.chuchu = chuchu;
        e.lizi = lizi;
        e.jinyi = QStringLiteral("全心全意");
        e.oth = QStringLiteral("附注");
        QCOMPARE(formatEntry(e, full ? EntryFormat::Full : EntryFormat::Short), expected);
    }

    // The chain against a scripted dictionary: each start character gives the listed idioms.
    void chain_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("dictionary"); // "c:idiom,idiom" (the answers in order)
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("lookups");
        // The last character of each idiom is the next key: 意 gives 意气风发, 发 gives 发扬光大, 大 gives
        // 大显身手. The count of 3 is reached after three lookups.
        QTest::newRow("found all") << "意" << 3 << QStringList{"意:意气风发", "发:发扬光大", "大:大显身手"}
                                   << QStringList{"意气风发", "发扬光大", "大显身手"} << 3;
        QTest::newRow("first lookup finds nothing") << "鑫" << 5 << QStringList{} << QStringList{} << 1;
        // The third lookup asks for 省 and gets nothing. 发 had offered a single candidate, so there
        // is nothing to back off to and the two idioms found so far are returned.
        QTest::newRow("dead end after a single candidate ends the game")
            << "意" << 5 << QStringList{"意:意气风发", "发:发人深省"} << QStringList{"意气风发", "发人深省"} << 3;
        // 发 gave two candidates; the first leads nowhere, so it is dropped and 发 asked again,
        // which (second answer) gives the other one. The dropped idiom still counts as found.
        QTest::newRow("back-off with two candidates")
            << "意" << 3 << QStringList{"意:意气风发", "发:发人深省,发扬光大", "省:", "发:发扬光大", "大:大显身手"}
            << QStringList{"意气风发", "发扬光大"} << 4;
        // Every other answer is a dead end after two candidates: at most count + 10 lookups.
        QTest::newRow("bounded") << "意" << 50 << QStringList{"意:意甲,意乙"} << QStringList{} << 60;
    }
    void chain() {
        QFETCH(QString, start);
        QFETCH(int, count);
        QFETCH(QStringList, dictionary);
        QFETCH(QStringList, expected);
        QFETCH(int, lookups);
        // Each character has a queue of answers. Listing 发 twice scripts a first and a second
        // answer, and "省:" gives an empty list because empty parts are skipped.
        QMap<QString, QList<QStringList>> answers;
        for (const QString& line : dictionary) {
            const QString c = line.section(QLatin1Char(':'), 0, 0);
            answers[c] << line.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
        int asked = 0;
        const QStringList result = idioms::chain(start, count, [&](const QString& c) {
            ++asked;
            // This must be a reference, or takeFirst would use up a copy and the second answer
            // would never come. An unlisted character gets an empty queue, which counts as no
            // idioms.
            QList<QStringList>& queue = answers[c];
            if (queue.isEmpty())
                return QStringList{};
            // The last scripted answer repeats, like a dictionary that keeps answering the same.
            return queue.size() > 1 ? queue.takeFirst() : queue.first();
        });
        QCOMPARE(result, expected);
        QCOMPARE(asked, lookups);
    }

    // The slot hides the function of the same name, so the call needs the idioms:: qualifier.
    void chainText() {
        QCOMPARE(idioms::chainText({"意气风发", "发扬光大"}), QStringLiteral("意气风发 --> 发扬光大"));
        QCOMPARE(lastChar(QStringLiteral("一心一意")), QStringLiteral("意"));
        // 𠀀 takes two QChars; cutting off only the last one would leave half a character as the
        // next key.
        QCOMPARE(lastChar(QStringLiteral("一𠀀")), QStringLiteral("𠀀"));
    }

    void fillIn_data() {
        QTest::addColumn<QString>("idiom");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("matches");
        // Boxes go by position and an empty one accepts anything, so only the first and third
        // characters are compared here.
        QTest::newRow("first and third") << "七上八下" << QStringList{"七", "", "八", ""} << true;
        QTest::newRow("wrong third") << "七上九下" << QStringList{"七", "", "八", ""} << false;
        QTest::newRow("fourth only") << "自食其力" << QStringList{"", "", "", "力"} << true;
        // Boxes missing from the list count as empty, and characters after the fourth are not
        // looked at.
        QTest::newRow("longer idioms match on the first four") << "一不做二不休" << QStringList{"一", "不"} << true;
        QTest::newRow("shorter idiom lacks the position") << "一二三" << QStringList{"", "", "", "四"} << false;
        QTest::newRow("two letters in a box never match") << "ab" << QStringList{"ab"} << false;
    }
    void fillIn() {
        QFETCH(QString, idiom);
        QFETCH(QStringList, boxes);
        QFETCH(bool, matches);
        QCOMPARE(fillInMatches(idiom, boxes), matches);
    }

    // The number in the heading is the size of the list; with no idioms even the heading is left
    // out.
    void puzzleSummary() {
        QCOMPARE(idioms::puzzleSummary(QStringLiteral("七八"), {"七上八下", "七手八脚"}),
                 QStringLiteral("七八 成语共2个：\r\n七上八下\r\n七手八脚\r\n"));
        QCOMPARE(idioms::puzzleSummary(QStringLiteral("AABB"), {}), QString());
    }
};

MOZHI_TEST_MAIN(TestIdiomSearch)
#include "tst_idiomsearch.moc"
