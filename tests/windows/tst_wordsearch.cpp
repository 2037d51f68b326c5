/*
 * Checks the word search functions for the SQL they produce, the entry text they compose and the
 * red marking they put in a text view. No database is opened: statements are compared as strings,
 * so letter case and doubled or trailing spaces count, and meanings come from a small table in the
 * test. Most tests are a pair of slots, where the one ending in _data fills named rows and its
 * partner fetches the columns by name and runs once per row. A new column must therefore be
 * declared, filled in each row and fetched under the same name and type.
 */
#include "TestMain.h"
#include "common/RedMark.h"
#include "lookup/WordSearch.h"

#include <QTextBlock>
#include <QTextEdit>

using namespace mozhi;
using namespace mozhi::words;

// Qt Test stores row values by metatype, so a type used in addColumn and QFETCH has to be known to
// Qt's type system. The macro specialises a global template and must stay outside every namespace.
Q_DECLARE_METATYPE(mozhi::words::QuickMode)
Q_DECLARE_METATYPE(mozhi::words::Partners)
Q_DECLARE_METATYPE(mozhi::words::Classical)

namespace {

// The characters of a rich-text view shown red, as a string with '.' for every other character.
QString redMask(const QTextEdit& view) {
    // A fragment is a run of characters sharing one format, so the colour is tested once per
    // fragment and applied to each of its characters.
    QString mask;
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Text with no foreground set reports the default brush colour, black, and so turns
            // into dots.
            const bool red = f.charFormat().foreground().color() == QColor(Qt::red);
            for (QChar c : f.text())
                mask += red ? c : QLatin1Char('.');
        }
        // Blocks carry no newline of their own. Adding one between blocks, but not after the last,
        // keeps the mask aligned with toPlainText().
        if (b.next().isValid())
            mask += QLatin1Char('\n');
    }
    return mask;
}

} // namespace

// Qt Test finds the tests through the private slots, so a helper placed among them would be run as
// a test too.
class TestWordSearch : public QObject {
    Q_OBJECT
private slots:
    void typeAhead_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("searches");
        QTest::addColumn<QString>("statement");
        // Empty and blank input both give the statement without a where clause, and its trailing
        // space is part of the expected text.
        QTest::newRow("empty: every word") << "" << true << "SELECT id,ci as 词语 FROM ciyu ";
        QTest::newRow("blanks: every word") << "  " << true << "SELECT id,ci as 词语 FROM ciyu ";
        // For pinyin or digits alone the function returns no statement at all, which differs from
        // the empty-input case above.
        QTest::newRow("pinyin: list unchanged") << "tian" << false << "";
        QTest::newRow("digits: list unchanged") << "12" << false << "";
        // The surrounding blanks are trimmed before the pattern is built: " 天 " becomes '天%'.
        QTest::newRow("chinese: beginning, no limit")
            << " 天 " << true << "SELECT id,ci as 词语 FROM ciyu where ci like '天%' order by ci asc";
        // One Chinese character is enough to start a search, and the letter before it stays in the
        // pattern.
        QTest::newRow("letter and chinese")
            << "A型" << true << "SELECT id,ci as 词语 FROM ciyu where ci like 'A型%' order by ci asc";
        // A single quote would end the SQL literal, so it is doubled: 天'下 is written as 天''下.
        QTest::newRow("quote doubled") << "天'下" << true
                                       << "SELECT id,ci as 词语 FROM ciyu where ci like '天''下%' order by ci asc";
    }
    void typeAhead() {
        QFETCH(QString, typed);
        QFETCH(bool, searches);
        QFETCH(QString, statement);
        const std::optional<QString> got = typeAheadStatement(typed);
        QCOMPARE(got.has_value(), searches);
        // The statement is compared only when there is one; rows that expect no search leave that
        // column empty.
        if (got)
            QCOMPARE(*got, statement);
    }

    void quickSearchProblems_data() {
        QTest::addColumn<QuickMode>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        // An empty string as the problem means the search may go ahead; this row shows that blanks
        // count as nothing typed.
        QTest::newRow("empty") << QuickMode::Start << "  "
                               << "请输入要查询的内容?";
        QTest::newRow("latin only") << QuickMode::Middle << "abc"
                                    << "请输入汉字再检索?";
        QTest::newRow("one character, word start") << QuickMode::Start << "天"
                                                   << "";
        QTest::newRow("one character, meaning") << QuickMode::Meaning << "天"
                                                << "查词义至少要输入两个汉字！";
        // The row names count a Chinese character as two bytes and a letter as one. 天a makes 3 and
        // is refused, 天下 makes 4 and passes, so the least accepted here is 4.
        QTest::newRow("character and letter: 3 bytes") << QuickMode::Meaning << "天a"
                                                       << "查词义至少要输入两个汉字！";
        QTest::newRow("two characters: 4 bytes") << QuickMode::Meaning << "天下"
                                                 << "";
        // U+20000 lies outside the basic plane and takes two UTF-16 units in a QString. It passes
        // alone, although 天 alone does not.
        QTest::newRow("a four-byte character") << QuickMode::Meaning << QString::fromUcs4(U"\U00020000") << "";
        // Input without Chinese characters gets the message asking for them, not the one about
        // length, so that test takes precedence.
        QTest::newRow("latin, meaning") << QuickMode::Meaning << "ab"
                                        << "请输入汉字再检索?";
    }
    void quickSearchProblems() {
        QFETCH(QuickMode, mode);
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        QCOMPARE(quickSearchProblem(mode, typed), problem);
    }

    void quickStatements_data() {
        QTest::addColumn<QuickMode>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("statement");
        // The mode decides where the wildcard goes: after the text for Start, before it for End,
        // on both sides for Middle.
        QTest::newRow("start") << QuickMode::Start << "天"
                               << "SELECT id,ci as 词语 FROM ciyu where ci like '天%' order by ci asc";
        QTest::newRow("end") << QuickMode::End << "天"
                             << "select  id,ci as 词语 from ciyu where ci like '%天' order by ci asc";
        QTest::newRow("middle") << QuickMode::Middle << "天"
                                << "select  id,ci as 词语 from ciyu where ci like '%天%' order by ci asc";
        QTest::newRow("middle, quote") << QuickMode::Middle << "'天"
                                       << "select  id,ci as 词语 from ciyu where ci like '%''天%' order by ci asc";
        // The typed text does not appear in this statement. It lists the words whose ids are in
        // tmpid, while the search in the meanings is the separate meaningStatement.
        QTest::newRow("meaning lists the join")
            << QuickMode::Meaning << "天下"
            << "select ciyu.id as id,ci as 词语 from ciyu ,tmpid where tmpid.id=ciyu.id";
    }
    void quickStatements() {
        QFETCH(QuickMode, mode);
        QFETCH(QString, text);
        QFETCH(QString, statement);
        QCOMPARE(quickStatement(mode, text), statement);
    }

    void meaningStatements() {
        // The meaning search looks in column nr, with wildcards on both sides, and doubles quotes
        // as the word searches do.
        QCOMPARE(meaningStatement(QStringLiteral("天下")), QStringLiteral("SELECT * FROM ciyu where nr like '%天下%'"));
        QCOMPARE(meaningStatement(QStringLiteral("天'下")),
                 QStringLiteral("SELECT * FROM ciyu where nr like '%天''下%'"));
        QCOMPARE(wordEntryStatement(QStringLiteral("42")), QStringLiteral("SELECT * FROM ciyu where id='42' limit 1"));
    }

    void wordEntries_data() {
        QTest::addColumn<QString>("ci");
        QTest::addColumn<QString>("py");
        QTest::addColumn<QString>("nr");
        QTest::addColumn<QString>("entry");
        // Lines are separated by \r\n, and the meaning starts on a line of its own below its
        // heading.
        QTest::newRow("with pinyin") << "天下"
                                     << "tiān xià"
                                     << "指全国。"
                                     << "【词语】：天下\r\n【拼音】：tiān xià\r\n【词义】：\r\n指全国。";
        // Pinyin made only of blanks counts as absent, and the whole line goes, heading included.
        QTest::newRow("blank pinyin: no pinyin line") << "天下"
                                                      << "  "
                                                      << "指全国。"
                                                      << "【词语】：天下\r\n【词义】：\r\n指全国。";
        // Each long dash becomes a hyphen and a space, so —— turns into "- - " and a single — into
        // "- ".
        QTest::newRow("long dashes") << "天下"
                                     << ""
                                     << "天下——全国—世界"
                                     << "【词语】：天下\r\n【词义】：\r\n天下- - 全国- 世界";
        QTest::newRow("trimmed") << "天下"
                                 << ""
                                 << "指全国。\r\n  "
                                 << "【词语】：天下\r\n【词义】：\r\n指全国。";
        // With no meaning the entry stops right after the heading, without the line break that
        // otherwise follows it.
        QTest::newRow("empty meaning") << "天下"
                                       << ""
                                       << ""
                                       << "【词语】：天下\r\n【词义】：";
    }
    void wordEntries() {
        QFETCH(QString, ci);
        QFETCH(QString, py);
        QFETCH(QString, nr);
        QFETCH(QString, entry);
        QCOMPARE(wordEntry(ci, py, nr), entry);
    }

    void highlight_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("mask");
        // The second hit starts where the first ends, so the search must resume directly behind a
        // marked word without skipping a character.
        QTest::newRow("two adjacent hits") << "甲天下天下乙"
                                           << "天下"
                                           << ".天下天下.";
        // The replacement passed in is "tian", yet Tian and TIAN must keep their own capitals. The
        // mask has three dots for " 和 " and one for the comma.
        QTest::newRow("case ignored") << "Tian 和 tian、TIAN"
                                      << "tian"
                                      << "Tian...tian.TIAN";
        // Characters 1 and 2 form the first hit. The one left over cannot form another, so it
        // stays unmarked.
        QTest::newRow("overlapping text: left to right") << "哈哈哈"
                                                         << "哈哈"
                                                         << "哈哈.";
        QTest::newRow("across lines") << "天下\n下天下"
                                      << "天下"
                                      << "天下\n.天下";
        QTest::newRow("no hit") << "甲乙"
                                << "天下"
                                << "..";
    }
    void highlight() {
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(QString, mask);
        QTextEdit view;
        view.setPlainText(text);
        // The word is passed both as the text to find and as its replacement, so only the colour
        // may change.
        RearchAndReplace(&view, word, word);
        QCOMPARE(view.toPlainText(), text); // no character lost or doubled
        QCOMPARE(redMask(view), mask);
    }

    void splitting_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("commas") << "天下,世界,寰宇" << QStringList{"天下", "世界", "寰宇"};
        QTest::newRow("blanks separate too") << "天下 世界,寰宇" << QStringList{"天下", "世界", "寰宇"};
        // Blanks following a comma belong to that separator and add no empty item, whereas a
        // second comma does.
        QTest::newRow("blanks after a comma") << "天下,  世界" << QStringList{"天下", "世界"};
        QTest::newRow("two commas: empty item") << "天下,,世界" << QStringList{"天下", "", "世界"};
        QTest::newRow("comma at the end") << "天下," << QStringList{"天下", ""};
        // Inside double quotes a comma or blank does not separate, and the quotes themselves are
        // dropped from the item.
        QTest::newRow("quoted item whole") << "天下,\"世界, 寰宇\",四海" << QStringList{"天下", "世界, 寰宇", "四海"};
        // An empty list gives no items at all, unlike a trailing comma, which gives an empty last
        // item.
        QTest::newRow("empty") << "" << QStringList{};
    }
    void splitting() {
        QFETCH(QString, list);
        QFETCH(QStringList, items);
        QCOMPARE(splitItems(list), items);
    }

    void itemsLookedUp_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("items");
        // The list has eight items, the word and seven partners. Only the first five are kept, so
        // 己, 庚 and 辛 are dropped.
        QTest::newRow("seven partners: the word and four")
            << "甲,乙,丙,丁,戊,己,庚,辛" << QStringList{"甲", "乙", "丙", "丁", "戊"};
        // The first five positions are 甲, empty, 乙, 丙 and 丁. The empty one is removed only after
        // that cut, so 戊 in sixth place does not move up.
        QTest::newRow("an empty item uses up its position") << "甲,,乙,丙,丁,戊" << QStringList{"甲", "乙", "丙", "丁"};
        QTest::newRow("empty partner column") << "甲," << QStringList{"甲"};
    }
    void itemsLookedUp() {
        QFETCH(QString, list);
        QFETCH(QStringList, items);
        QCOMPARE(itemsToLookUp(list), items);
    }

    void partnerEntries_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<Partners>("kind");
        QTest::addColumn<QString>("entry");
        // The separator is 56 characters long and ends in a blank, which the expected entries
        // include.
        const QString line = QStringLiteral("- ").repeated(28);
        // The partners are joined by a full-width space. 愉快 is listed in the heading but has no
        // meaning in the table, so no section follows for it.
        QTest::newRow("synonyms only, from the synonym tab")
            << "高兴"
            << ""
            << "快乐,愉快" << Partners::Synonyms
            << "【词　语】：高兴\r\n【近义词】：快乐　愉快\r\n\r\n" + line + "\r\n【词语】：高兴\r\n愉快兴奋。\r\n" +
                   line + "\r\n【词语】：快乐\r\n感到幸福或满意。";
        // The kind sets both the order of the headings and which partners are looked up. 快乐 has a
        // meaning in the table, but gets no section here because it is a synonym.
        QTest::newRow("both, from the antonym tab: antonyms first, antonyms looked up")
            << "高兴"
            << "难过"
            << "快乐" << Partners::Antonyms
            << "【词　语】：高兴\r\n【反义词】：难过\r\n【近义词】：快乐\r\n\r\n" + line +
                   "\r\n【词语】：高兴\r\n愉快兴奋。";
        QTest::newRow("both, from the synonym tab")
            << "高兴"
            << "难过"
            << "愉快" << Partners::Synonyms
            << "【词　语】：高兴\r\n【近义词】：愉快\r\n【反义词】：难过\r\n\r\n" + line +
                   "\r\n【词语】：高兴\r\n愉快兴奋。";
        // With neither partners nor a meaning found, only the first line remains, with no
        // separator or line break after it.
        QTest::newRow("no partners at all: no empty headings") << "无词"
                                                               << ""
                                                               << "" << Partners::Synonyms << "【词　语】：无词";
        // Curly quotes become straight ones and —— becomes "- - " in the meaning.
        QTest::newRow("quotes and dashes in a meaning")
            << "引号"
            << ""
            << "" << Partners::Antonyms
            << "【词　语】：引号\r\n\r\n" + line + "\r\n【词语】：引号\r\n标点\"引号\"- - 一种。";
    }
    void partnerEntries() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(Partners, kind);
        QFETCH(QString, entry);
        const QHash<QString, QString> meanings = {
            {"高兴", "愉快兴奋。"}, {"快乐", "感到幸福或满意。"}, {"引号", "标点“引号”——一种。"}};
        // These two lists record the calls to the lookup and progress callbacks, so that their
        // numbers can be compared afterwards.
        QStringList asked;
        QStringList progress;
        const QString got = partnersEntry(
            a, b, c, kind,
            [&](const QString& item) -> std::optional<Meaning> {
                asked << item;
                // Items such as 愉快 and 难过 take this path; the entry must then be built without a
                // section for them.
                if (!meanings.contains(item))
                    return std::nullopt;
                return Meaning{item, meanings.value(item)};
            },
            [&](const QString& p) { progress << p; });
        QCOMPARE(got, entry);
        // Progress is reported once per item looked up, whether or not a meaning was found.
        QCOMPARE(progress.size(), asked.size());
        if (!progress.isEmpty())
            QCOMPARE(progress.first(), QStringLiteral("数据正在载入....."));
    }

    void classical_data() {
        QTest::addColumn<Classical>("kind");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("text");
        // A character entry has a heading line with the text below it, and keeps a line break at
        // the end, which wordEntry would trim.
        QTest::newRow("character: two parts") << Classical::Characters << "之"
                                              << "往，到。\r\n"
                                              << "【文】：之\r\n往，到。\r\n";
        QTest::newRow("word: one line") << Classical::Words << "不惑"
                                        << "四十岁"
                                        << "不惑　－－　四十岁";
        // Both columns are converted: curly quotes to straight ones, … to three dots, — to a
        // hyphen and a blank, and ? to a middle dot.
        QTest::newRow("replacements") << Classical::Words << "“之”…"
                                      << "—也?乎"
                                      << "\"之\"...　－－　- 也·乎";
    }
    void classical() {
        QFETCH(Classical, kind);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, text);
        QCOMPARE(classicalEntry(kind, a, b), text);
    }

    void classicalStatements() {
        QCOMPARE(guziSearchStatement(QStringLiteral("之'")),
                 QStringLiteral("select id,a as 文言字 from guzi where a like '%之''%'"));
        // The Chinese aliases are column names of the result, so they are part of what is checked.
        QCOMPARE(guciSearchStatement(QStringLiteral("不")),
                 QStringLiteral("select id,a as 文言,b as 释义 from guci where a like '%不%'"));
        QCOMPARE(classicalEntryStatement(Classical::Words, QStringLiteral("3")),
                 QStringLiteral("SELECT * FROM guci where id='3' limit 1"));
        // The typed text appears twice, once for the word column and once for the partner column,
        // and its quote must be doubled in both.
        QCOMPARE(
            synonymSearchStatement(QStringLiteral("快'")),
            QStringLiteral("select id,a as 词语,c as 近义词 from fanyi where c<>''  and a like '%快''%' or c like  "
                           "'%快''%' "));
        QCOMPARE(
            antonymSearchStatement(QStringLiteral("快")),
            QStringLiteral("select id, a as 词语,b as 反义词 from fanyi where b<>''  and (a like '%快%' or b like  "
                           "'%快%')  "));
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the moc output has to be included here,
// after the class.
MOZHI_TEST_MAIN(TestWordSearch)
#include "tst_wordsearch.moc"
