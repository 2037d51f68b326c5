// Word lists read from files in the encodings and line ends they come in, and the history written
// out as a table.
#include "TestMain.h"
#include "store/Gbk.h"
#include "user/WordList.h"

#include <QRegularExpression>
#include <QStringEncoder>

using namespace mozhi;

namespace {

// The encoder writes the byte order mark ahead of its first output only, so a new encoder for each
// call gives exactly one mark, at the start, in the byte order of the given encoding.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// The line numbers the problems name, in order.
QList<int> problemLines(const QStringList& problems) {
    static const QRegularExpression lineNo(QStringLiteral("^第(\\d+)行：.+"));
    QList<int> lines;
    for (const QString& p : problems) {
        const auto m = lineNo.match(p);
        // A message of another form becomes -1 instead of being left out, so the comparison with
        // the expected numbers fails.
        lines.append(m.hasMatch() ? m.captured(1).toInt() : -1);
    }
    return lines;
}

} // namespace

class TestWordList : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QList<int>>("problems");

        const QString three = QStringLiteral("苹果\n一帆风顺\n的\n");
        const QStringList threeWords{"苹果", "一帆风顺", "的"};
        QTest::newRow("UTF-8") << three.toUtf8() << threeWords << QList<int>{};
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + three.toUtf8() << threeWords << QList<int>{};
        QTest::newRow("UTF-16 LE with BOM") << utf16(three, QStringConverter::Utf16LE) << threeWords << QList<int>{};
        QTest::newRow("UTF-16 BE with BOM") << utf16(three, QStringConverter::Utf16BE) << threeWords << QList<int>{};
        QTest::newRow("GBK") << gbk::encode(three) << threeWords << QList<int>{};
        QTest::newRow("GBK, CR LF, a character GBK has in two bytes only")
            << gbk::encode(QStringLiteral("龘\r\n中国\r\n")) << QStringList{"龘", "中国"} << QList<int>{};
        QTest::newRow("CR LF") << QByteArray("\xE4\xB8\xAD\r\n\xE5\x9B\xBD\r\n") << QStringList{"中", "国"}
                               << QList<int>{};
        QTest::newRow("CR alone") << QStringLiteral("中\r国\r").toUtf8() << QStringList{"中", "国"} << QList<int>{};
        QTest::newRow("no line break at the end")
            << QStringLiteral("中\n国").toUtf8() << QStringList{"中", "国"} << QList<int>{};
        QTest::newRow("extra columns: tab, comma, full-width comma")
            << QStringLiteral("苹果\tpíngguǒ\tapple\n香蕉,xiāngjiāo\n葡萄，grape\n").toUtf8()
            << QStringList{"苹果", "香蕉", "葡萄"} << QList<int>{};
        QTest::newRow("blanks around, full-width too") << QStringLiteral("  苹果 \n\u3000香蕉\u3000\t x\n").toUtf8()
                                                       << QStringList{"苹果", "香蕉"} << QList<int>{};
        QTest::newRow("quoted first column") << QStringLiteral("\"一,二\",x\n\"说\"\"好\"\"\"\n").toUtf8()
                                             << QStringList{"一,二", "说\"好\""} << QList<int>{};
        QTest::newRow("empty lines skipped, numbers still counted")
            << QStringLiteral("\n\n中\n   \n\r\n\x01\n").toUtf8() << QStringList{"中"} << QList<int>{6};
        QTest::newRow("header lines of an Anki file")
            << QStringLiteral("#separator:tab\n#html:false\n中\t\n").toUtf8() << QStringList{"中"} << QList<int>{};
        // The length 6 is passed because the NUL inside the literal would otherwise end it after
        // "ab". The bad lines are the second and the fourth, and the word between them is still
        // read.
        QTest::newRow("binary lines with their numbers")
            << QStringLiteral("中\n").toUtf8() + QByteArray("ab\0cd\n", 6) + QStringLiteral("国\n").toUtf8() +
                   QByteArray("\x07\x08\x1b[0m\n")
            << QStringList{"中", "国"} << QList<int>{2, 4};
        QTest::newRow("a whole binary file") << QByteArray("\x7f"
                                                           "ELF\x02\x01\x01\0\0\n\0\0\0\0\n",
                                                           15)
                                             << QStringList{} << QList<int>{1, 2};
        QTest::newRow("GBK with bytes it has no character for")
            << gbk::encode(QStringLiteral("中\n")) + QByteArray("\xFF\xFF\xFF\n") << QStringList{"中"} << QList<int>{2};
        QTest::newRow("repeats kept once, first place")
            << QStringLiteral("中\n国\n中\n人\n国\n").toUtf8() << QStringList{"中", "国", "人"} << QList<int>{};
        // A line with further columns but nothing in the first is reported, unlike a blank line,
        // which is passed over.
        QTest::newRow("empty first column")
            << QStringLiteral("中\n\tx\n,y\n").toUtf8() << QStringList{"中"} << QList<int>{2, 3};
        // The limit is on the first column: 64 characters pass, 65 make the line a problem, and
        // the short second column is not taken in its place.
        QTest::newRow("64 characters, and 65")
            << (QString(64, u'字') + u'\n' + QString(65, u'字') + QStringLiteral("\t短\n")).toUtf8()
            << QStringList{QString(64, u'字')} << QList<int>{2};
        // U+20000 is the surrogate pair D840 DC00, so replacing each of the 64 placeholder units
        // gives 128 UTF-16 units. The word passes only if the limit counts code points.
        QTest::newRow("characters outside the BMP count once")
            << (QString(64, QChar(0xD840)).replace(QChar(0xD840), QStringLiteral("\U00020000")) + u'\n').toUtf8()
            << QStringList{QString(64, QChar(0xD840)).replace(QChar(0xD840), QStringLiteral("\U00020000"))}
            << QList<int>{};
        QTest::newRow("long extra columns are no problem")
            << (QStringLiteral("中\t") + QString(300, u'x') + u'\n').toUtf8() << QStringList{"中"} << QList<int>{};
        QTest::newRow("nothing") << QByteArray() << QStringList{} << QList<int>{};
    }
    void parse() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, words);
        QFETCH(QList<int>, problems);
        const wordlist::Parsed parsed = wordlist::parse(bytes);
        QCOMPARE(parsed.words, words);
        QCOMPARE(problemLines(parsed.problems), problems);
    }

    // A list of 100,000 lines (with repeats and a bad line) is read whole.
    void longList() {
        QByteArray bytes;
        for (int i = 0; i < 100000; ++i) {
            if (i == 95000) // a repeat of 词5000, which is kept
                bytes += QByteArray("\x00\x01", 2);
            else
                bytes += QStringLiteral("词%1\t释义 %1").arg(i % 90000).toUtf8();
            bytes += "\r\n";
        }
        const wordlist::Parsed parsed = wordlist::parse(bytes);
        // i % 90000 gives 0 to 89999 once and then 0 to 9999 again. The repeats are dropped and
        // first places kept, so 词89999 is last although the input ends with 词9999.
        QCOMPARE(parsed.words.size(), 90000);
        QCOMPARE(parsed.words.first(), QStringLiteral("词0"));
        QCOMPARE(parsed.words.last(), QStringLiteral("词89999"));
        QCOMPARE(problemLines(parsed.problems), QList<int>{95001});
    }

    void historyTsv() {
        const QDateTime at(QDate(2026, 3, 7), QTime(9, 5, 2));
        // The rows hold what would break a table: a line break or a tab inside a field becomes one
        // space, with CR LF counting as a single break, and a null time gives an empty cell.
        const QByteArray tsv = wordlist::historyTsv({
            {at, QStringLiteral("现代汉语词典"), QStringLiteral("中国"), QStringLiteral("国家名。\n亚洲东部")},
            {at.addSecs(3600 * 14), QStringLiteral("成语\t词典"), QStringLiteral("一帆风顺"),
             QStringLiteral("比喻非常顺利\r\n没有阻碍")},
            {QDateTime(), QString(), QStringLiteral("的"), QString()},
        });
        // The text ends with a line break, so the split gives a final empty string. The expected
        // list includes it, and the loop over the rows stops before it.
        const QStringList lines = QString::fromUtf8(tsv).split(u'\n');
        QCOMPARE(lines, (QStringList{QStringLiteral("时间\t词典\t词条\t释义"),
                                     QStringLiteral("2026-03-07 09:05:02\t现代汉语词典\t中国\t国家名。 亚洲东部"),
                                     QStringLiteral("2026-03-07 23:05:02\t成语 词典\t一帆风顺\t比喻非常顺利 没有阻碍"),
                                     QStringLiteral("\t\t的\t"), QString()}));
        // Every row has the header's four columns.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            QCOMPARE(lines.at(i).count(u'\t'), 3);
    }
};

MOZHI_TEST_MAIN(TestWordList)
#include "tst_wordlist.moc"
