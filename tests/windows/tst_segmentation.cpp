// The one way a text is cut into words (the reader and the site's gloss page), on tables of
// texts and small headword sets, and the headwords read from content files.
#include "FixtureKit.h"
#include "TestMain.h"
#include "lookup/Segmentation.h"
#include "store/Catalogue.h"

#include <QDir>
#include <QFile>

using namespace mozhi;
using namespace mozhi::segment;
using namespace mozhi::test;

namespace {

// "W:天下 U:甲 L:hi N:2 S:_ B O:，" — F: for a word matched through its simplified form.
QString piecesText(const QString& text, const std::vector<Piece>& pieces) {
    // Holds one entry per piece, a kind letter and the text it covers, joined by single spaces at
    // the end.
    QStringList out;
    int at = 0;
    for (const Piece& p : pieces) {
        // Pieces cover the text in order, each where the one before ended.
        if (p.start != at || p.length <= 0)
            return QStringLiteral("bad piece at %1").arg(p.start);
        // A gap, an overlap or a swapped pair makes the next start differ from this value, and the
        // function then returns an error text that no expected list equals.
        at = p.start + p.length;
        const QString part = text.mid(p.start, p.length);
        switch (p.kind) {
        case Kind::Word:
            // Only words carry the fold mark: 國家 found as 国家 prints F:國家, with the characters of
            // the text, not those of the headword.
            out << (p.folded ? QStringLiteral("F:") : QStringLiteral("W:")) + part;
            break;
        case Kind::Unknown:
            out << QStringLiteral("U:") + part;
            break;
        case Kind::Latin:
            out << QStringLiteral("L:") + part;
            break;
        case Kind::Number:
            out << QStringLiteral("N:") + part;
            break;
        case Kind::Space:
            // Pieces are joined by spaces, so a plain space inside one must be made visible. Only
            // U+0020 is replaced; a tab or an ideographic space stays as it is, and a space with a
            // tab prints as S:_ followed by the tab.
            out << QStringLiteral("S:") + QString(part).replace(QLatin1Char(' '), QLatin1Char('_'));
            break;
        case Kind::Break:
            // A break prints without its text, so CR LF taken as one break shows only in the
            // number of B entries.
            out << QStringLiteral("B");
            break;
        case Kind::Other:
            out << QStringLiteral("O:") + part;
            break;
        }
    }
    // Catches text left over after the last piece, which the check in the loop cannot see. Empty
    // text with no pieces passes, since 0 equals 0, and gives an empty string.
    if (at != text.size())
        return QStringLiteral("text not covered");
    return out.join(QLatin1Char(' '));
}

// Builds a set in memory from words alone, with neither pinyin nor counts, so the rows that use it
// depend on no file. Without folds, characters match only as they are written.
Headwords wordsOf(const QStringList& list, const QList<std::pair<char32_t, char32_t>>& folds = {}) {
    Headwords words;
    for (const QString& w : list)
        words.add(w);
    for (const auto& [from, to] : folds)
        words.addFold(from, to);
    return words;
}

// One character but two UTF-16 units, so a piece holding it has length 2 and a word such as 天 plus
// this character has length 3.
const QString kExtB = QString::fromUcs4(U"\U0002A6D6"); // outside GBK

} // namespace

// Tests that need only the rules of cutting build their headwords in memory; the last two write
// dictionary files into a program folder and go through Catalogue, shared() and Headwords::load.
class TestSegmentation : public QObject {
    Q_OBJECT
private slots:
    void cut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("pieces");
        // The entries are nested on purpose: 天, 天下 and 天下太平 start alike, and 下 and 太平 could
        // follow, so a result shows which length was chosen.
        const QStringList dictionary{"天",   "天下", "太平", "天下太平", "下",  "人民",
                                     "你好", "世界", "年",   "元",       "售价"};
        QTest::newRow("the longest headword") << "天下太平" << dictionary << "W:天下太平";
        QTest::newRow("greedy from the left") << "天下太平人民" << dictionary << "W:天下太平 W:人民";
        // The same text as in the first row, but the four-character headword is gone, so the two
        // halves come out.
        QTest::newRow("shorter when the longer is no headword")
            << "天下太平" << QStringList{"天下", "太平"} << "W:天下 W:太平";
        QTest::newRow("a longer beginning that is no word falls back")
            << "天下太" << dictionary << "W:天下 U:太"; // 天下太… begins a headword, 天下太 is none
        // Both 研究 + 生命 and 研究生 + 命 make two words, so their number does not decide. Taking the
        // longest headword from the left would give 研究生 and 命; the expected cut starts with the
        // shorter 研究.
        QTest::newRow("without counts the fewest words, on a tie the shorter first")
            << "研究生命" << QStringList{"研究", "研究生", "生命", "命"} << "W:研究 W:生命";
        // 一心 and 一意 are headwords too, but would make two words where 一心一意 makes one; in the same
        // way 工作 wins over 工.
        QTest::newRow("idiom inside a sentence")
            << "他一心一意地工作。" << QStringList{"他", "一心", "一心一意", "一意", "地", "工作", "工"}
            << "W:他 W:一心一意 W:地 W:工作 O:。";
        QTest::newRow("long saying") << "不管三七二十一就走"
                                     << QStringList{"不管", "不管三七二十一", "三七", "就", "走"}
                                     << "W:不管三七二十一 W:就 W:走";
        QTest::newRow("characters outside the dictionaries one by one") << "甲乙" << dictionary << "U:甲 U:乙";
        QTest::newRow("an unknown character between words") << "天甲下" << dictionary << "W:天 U:甲 W:下";
        // A comma or a point between digits belongs to the number, so 5,999.00 is one piece. The
        // blank between iPhone and 15 is a piece of its own and is not dropped.
        QTest::newRow("numbers and Latin text")
            << "2024年iPhone 15售价5,999.00元" << dictionary << "N:2024 W:年 L:iPhone S:_ N:15 W:售价 N:5,999.00 W:元";
        // The point after 3 has no digit behind it and so is no part of the number. Full-width
        // digits count as a number and keep their own form.
        QTest::newRow("full-width digits, a point that ends a sentence")
            << "２０２４年. 3." << dictionary << "N:２０２４ W:年 O:. S:_ N:3 O:.";
        // The apostrophe and the hyphen have letters on both sides here and stay inside the word;
        // the comma and the exclamation mark do not join it.
        QTest::newRow("English words with apostrophes and hyphens")
            << "Hello, world's end-game!" << dictionary << "L:Hello O:, S:_ L:world's S:_ L:end-game O:!";
        QTest::newRow("a trailing apostrophe is not part of the word") << "dogs'" << dictionary << "L:dogs O:'";
        QTest::newRow("accented Latin letters") << "café au lait" << dictionary << "L:café S:_ L:au S:_ L:lait";
        // Neighbouring marks share a piece only when they are the same character: ！ parts from ……,
        // and …… from ——.
        QTest::newRow("a mark repeated stays together, marks apart")
            << "你好，世界！……——" << dictionary << "W:你好 O:， W:世界 O:！ O:…… O:——";
        QTest::newRow("quotes and brackets")
            << "“你好”（世界）。" << dictionary << "O:“ W:你好 O:” O:（ W:世界 O:） O:。";
        // CR LF is one break and the LF after it another, hence B B; the lone CR at the end is a
        // break as well.
        QTest::newRow("line breaks one by one, CR LF once")
            << "你好\r\n\n世界\r" << dictionary << "W:你好 B B W:世界 B";
        // A space and a tab side by side make one piece, and the ideographic space is a blank too,
        // not a mark.
        QTest::newRow("blanks, ideographic space")
            << "你好 \t世界　人民" << dictionary << "W:你好 S:_\t W:世界 S:　 W:人民";
        QTest::newRow("a character outside GBK and the dictionaries")
            << kExtB + "天下" << dictionary << "U:" + kExtB + " W:天下";
        // The surrogate pair sits in the middle of the text, so a match that stepped by single
        // units or stopped at GBK would miss the headword.
        QTest::newRow("a word with a character outside GBK")
            << "天" + kExtB + "下" << QStringList{"天" + kExtB, "下"} << "W:天" + kExtB + " W:下";
        // Half of a pair becomes a one-unit piece of other text, and the cut goes on with 天 right
        // after it.
        QTest::newRow("a lone surrogate is no character")
            << QString(QChar(0xD800)) + "天" << dictionary << "O:" + QString(QChar(0xD800)) + " W:天";
        // Kana run together although the characters differ, unlike marks; the stars start a new
        // piece.
        QTest::newRow("kana and symbols are other text") << "ひらがな★★天" << dictionary << "O:ひらがな O:★★ W:天";
        QTest::newRow("empty") << "" << dictionary << "";
        QTest::newRow("whitespace only") << " \t " << dictionary << "S:_\t_";
        // With an empty set each ideograph still gets a piece of its own, so the text stays
        // covered.
        QTest::newRow("no headwords at all") << "天下" << QStringList{} << "U:天 U:下";
    }
    void cut() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        // The qualified call is needed: both using directives are in force, so a bare segment
        // would be ambiguous between the namespace and the function in it.
        QTEST(piecesText(text, segment::segment(text, wordsOf(words))), "pieces");
    }

    // Traditional text is cut as its simplified form reads, and keeps its own characters.
    void traditional_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pieces");
        // What keyOf() gives for each word piece, in order; unknown characters have no entry here.
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("a traditional word") << "國家很大"
                                            << "F:國家 W:很 W:大" << QStringList{"国家", "很", "大"};
        QTest::newRow("simplified text is untouched") << "国家很大"
                                                      << "W:国家 W:很 W:大" << QStringList{"国家", "很", "大"};
        // 著 folds to 着, yet 著名 is found as written, so it prints W: and its key keeps 著.
        QTest::newRow("a form that is a headword of its own stays one") << "著名"
                                                                        << "W:著名" << QStringList{"著名"};
        // 看著 is no headword as written, but its folded form 看着 is, and that one word is preferred
        // to 看 and 著 apart.
        QTest::newRow("the fold only where it makes the longer word") << "看著書"
                                                                      << "F:看著 F:書" << QStringList{"看着", "书"};
        QTest::newRow("mixed forms in one word") << "國家" + kExtB << "F:國家 U:" + kExtB << QStringList{"国家"};
        // The first character takes two units in the text and its fold 吉 takes one, so the piece
        // is three units long while its key has two. Positions must therefore count in the text,
        // not in the folded form.
        QTest::newRow("a form outside GBK folds too")
            << QString::fromUcs4(U"\U00020BB7") + "家" << QString::fromUcs4(U"F:\U00020BB7家") << QStringList{"吉家"};
    }
    void traditional() {
        QFETCH(QString, text);
        QFETCH(QStringList, keys);
        // 著 and 着 are both headwords beside the fold from one to the other, which is what lets the
        // rows tell a direct match from a folded one.
        const Headwords words =
            wordsOf({"国家", "国", "家", "很", "大", "著名", "著", "着", "看", "看着", "书", "吉家"},
                    {{U'國', U'国'}, {U'著', U'着'}, {U'書', U'书'}, {U'\U00020BB7', U'吉'}});
        const std::vector<Piece> pieces = segment::segment(text, words);
        QTEST(piecesText(text, pieces), "pieces");
        QStringList found;
        for (const Piece& p : pieces)
            if (p.kind == Kind::Word)
                found << keyOf(text, p, words);
        QCOMPARE(found, keys);
    }

    // Checks the set by itself: what add() takes in, how repeated adds combine, and how folds
    // apply.
    void headwordSet() {
        Headwords words;
        words.add(u"中国", u"zhōng guó");
        words.add(u"中国", u"zhong1 guo2"); // the first pinyin stays
        words.add(u"中", u"");
        words.add(u"中", u"zhōng");       // an empty pinyin is filled by a later one
        words.add(u"卡拉OK", u"kǎ lā");   // not ideographs only: no text's word
        words.add(u"不入虎穴，焉得虎子"); // a saying of two clauses is one
        // The three are 中国, 中 and the saying: the repeated adds do not count again, and 卡拉OK is
        // not taken in.
        QCOMPARE(words.count(), 3);
        QVERIFY(words.contains(u"不入虎穴，焉得虎子"));
        QVERIFY(words.contains(u"中国"));
        QVERIFY(words.contains(u"中"));
        QVERIFY(!words.contains(u"中国人"));
        QVERIFY(!words.contains(u"卡拉"));
        // The beginning of a headword is not a headword, even where it ends at the comma.
        QVERIFY(!words.contains(u"不入虎穴"));
        QVERIFY(!words.contains(u""));
        QCOMPARE(words.pinyinOf(u"中国"), QStringLiteral("zhōng guó"));
        QCOMPARE(words.pinyinOf(u"中"), QStringLiteral("zhōng"));
        // A word outside the set gives an empty pinyin, the same answer as for a headword that has
        // none, so contains() is needed to tell the two apart.
        QCOMPARE(words.pinyinOf(u"国"), QString());
        // Many headwords: the table grows and still finds each.
        for (int i = 0; i < 5000; ++i)
            words.add(QString(QChar(0x4E00 + i)) + QChar(0x5000 + i % 97), QString::number(i));
        // For i = 4321 the second character is U+5000 + 53, since 4321 % 97 is 53. Each i has its
        // own first character, so the 5000 words are all different.
        QVERIFY(words.contains(QString(QChar(0x4E00 + 4321)) + QChar(0x5000 + 4321 % 97)));
        QCOMPARE(words.pinyinOf(QString(QChar(0x4E00 + 17)) + QChar(0x5000 + 17)), QStringLiteral("17"));
        QVERIFY(words.contains(u"中国"));
        // Before the fold is added the text comes back unchanged; afterwards only 國 is replaced,
        // and 家 and the Latin letter pass through.
        QCOMPARE(words.folded(u"國家"), QStringLiteral("國家"));
        words.addFold(U'國', U'国');
        QCOMPARE(words.folded(u"國家a"), QStringLiteral("国家a"));
    }

    // The dictionaries' files: an idiom's pinyin, a word's from its meaning file by number, a
    // character's first reading; the folds of traditional characters with entries of their own
    // (from OpenCC) and of the forms the character table lists.
    void loadedFromTheDictionaries() {
        ProgramFolder folder;
        folder.kit()
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2|pingyin|sp", {"7|一心一意|yi|yī xīn yī yì|yxyy"})
            .rows("ciyu.edt", "ciyu", "id|ci", {"5|国家", "6|一心", "8|卡拉OK", "9|人民"})
            .rows("ciyu.dbf", "ciyu", "id|py|py1|nr",
                  {"5|guó jiā|guojia|国家。", "6|yī xīn|yixin|专心。", "9| |x|人民。"})
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"1|国|guó||||8|56FD||", "2|行|xíng,háng||||6|884C||", "3|國|guó||||11|570B||"})
            .rows("hanzi.edt", "ziti", "ti|zi", {QString::fromUcs4(U"\U00020BB7|吉")})
            .write();
        Catalogue::setFolder(folder.path());
        // Begins with no kept set. Further down, a change of folder alone is enough to make
        // shared() read anew.
        forgetShared();
        const std::shared_ptr<const Headwords> words = shared();
        // The seven are 一心一意, 国家, 一心, 人民 and the characters 国, 行 and 國; 卡拉OK is left out, as it is
        // not made of ideographs only.
        QCOMPARE(words->count(), 7);
        QCOMPARE(words->pinyinOf(u"一心一意"), QStringLiteral("yī xīn yī yì"));
        QCOMPARE(words->pinyinOf(u"国家"), QStringLiteral("guó jiā"));
        QCOMPARE(words->pinyinOf(u"一心"), QStringLiteral("yī xīn"));
        QCOMPARE(words->pinyinOf(u"人民"), QString()); // blank pinyin
        // The table holds xíng,háng for this character; the part before the comma is kept.
        QCOMPARE(words->pinyinOf(u"行"), QStringLiteral("xíng"));
        QCOMPARE(words->fold(U'國'), char32_t(U'国'));         // a GBK character: OpenCC's form
        QCOMPARE(words->fold(U'\U00020BB7'), char32_t(U'吉')); // outside GBK: the table's
        // A character without a fold comes back as itself, so callers need not ask first whether
        // there is one.
        QCOMPARE(words->fold(U'国'), char32_t(U'国'));
        QCOMPARE(piecesText("國家一心一意行", segment::segment(u"國家一心一意行", *words)),
                 QStringLiteral("F:國家 W:一心一意 W:行"));
        // Compares the pointers, not the contents: the second call must return the very same set.
        QCOMPARE(shared(), words); // read once per folder

        // Another folder is read again; a dictionary missing from it adds nothing.
        ProgramFolder other;
        other.kit().rows("ciyu.edt", "ciyu", "id|ci", {"1|天下"}).write();
        Catalogue::setFolder(other.path());
        const std::shared_ptr<const Headwords> again = shared();
        // words still owns the first set, so its address cannot have been used again and different
        // pointers do mean a new set.
        QVERIFY(again != words);
        QCOMPARE(again->count(), 1);
        QVERIFY(again->contains(u"天下"));
        // The folder was given no ciyu.dbf rows, so the word is found but has no pinyin.
        QCOMPARE(again->pinyinOf(u"天下"), QString());
        Catalogue::closeDirect();
    }

    // The language folder's word list, readings and unknown-word model join the dictionaries; the
    // snapshot of them all is read instead of the files while it was made from the same files, and
    // never when they changed or it is damaged.
    void languageFolderAndSnapshot() {
        ProgramFolder folder;
        folder.kit()
            .rows("ciyu.edt", "ciyu", "id|ci", {"5|国家", "6|人民"})
            .rows("ciyu.dbf", "ciyu", "id|py|py1|nr", {"5|guó jiā|guojia|国家。", "6|rén mín|renmin|人民。"})
            .write();
        const QDir language(folder.path() + QStringLiteral("/language"));
        QVERIFY(QDir().mkpath(language.path()));
        // QVERIFY returns from the lambda only: a failed open is recorded as a failure, but the
        // test function runs on. Truncate makes a later call replace the file, which the word list
        // below relies on.
        auto write = [&](const char* name, const QByteArray& bytes) {
            QFile f(language.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        };
        // A line holds the word, its count and a tag. 研究 stands in this file alone, so finding it
        // later shows that the list was read.
        write("words.txt", "国家 9000 n\n人民 8000 n\n研究 5000 v\n");
        write("readings.txt", "行长\tháng zhǎng\n可汗\tkě hàn\n");
        write("classical.txt", "可汗\tkè hán\n");
        Catalogue::setFolder(folder.path());
        // The same sources object is used to the end, also after words.txt changes, so
        // snapshotCurrent() has to look at the files at each call.
        const Headwords::Sources sources = Headwords::sources();
        QCOMPARE(sources.language, language.path());
        const Headwords fromFiles = Headwords::load(sources);
        QVERIFY(fromFiles.contains(u"研究"));
        QCOMPARE(fromFiles.countOf(u"国家"), quint32(9000));
        QCOMPARE(fromFiles.pinyinOf(u"国家"), QStringLiteral("guó jiā"));
        // 行长 stands only in readings.txt, which makes it fixed but not settled; 可汗, which
        // classical.txt lists too, is settled.
        QVERIFY(fromFiles.isFixed(u"行长"));
        QVERIFY(!fromFiles.isSettled(u"行长"));
        QVERIFY(fromFiles.isSettled(u"可汗"));
        QCOMPARE(fromFiles.pinyinOf(u"可汗"), QStringLiteral("kè hán")); // the classical reading first
        QVERIFY(!Headwords::snapshotCurrent(sources));

        // An empty string is the answer of a write that succeeded.
        QCOMPARE(Headwords::writeSnapshot(sources), QString());
        QVERIFY(Headwords::snapshotCurrent(sources));
        // The checks below take one value of each sort the snapshot has to carry: the number of
        // words, a count, a pinyin and both marks on readings.
        const Headwords restored = Headwords::load(sources);
        QCOMPARE(restored.count(), fromFiles.count());
        QCOMPARE(restored.countOf(u"人民"), quint32(8000));
        QCOMPARE(restored.pinyinOf(u"人民"), QStringLiteral("rén mín"));
        QVERIFY(restored.isFixed(u"行长"));
        QVERIFY(restored.isSettled(u"可汗"));
        QCOMPARE(piecesText("国家研究人民", segment::segment(u"国家研究人民", restored)),
                 QStringLiteral("W:国家 W:研究 W:人民"));

        // A changed word list makes the snapshot stale: the files are read.
        write("words.txt", "国家 9000 n\n人民 8000 n\n研究 5000 v\n天下 700 n\n");
        QVERIFY(!Headwords::snapshotCurrent(sources));
        QVERIFY(Headwords::load(sources).contains(u"天下"));
        // A damaged snapshot is passed over.
        QCOMPARE(Headwords::writeSnapshot(sources), QString());
        // The snapshot was written afresh just above and matches the changed list, so the lost
        // half is the only thing left that can make it be refused.
        QFile snapshot(language.filePath(QStringLiteral("headwords.bin")));
        // ReadWrite keeps the contents, which WriteOnly alone would empty before the file is cut
        // to half its size.
        QVERIFY(snapshot.open(QIODevice::ReadWrite));
        QVERIFY(snapshot.resize(snapshot.size() / 2));
        snapshot.close();
        QVERIFY(!Headwords::snapshotCurrent(sources));
        QVERIFY(Headwords::load(sources).contains(u"天下"));
        Catalogue::closeDirect();
    }
};

MOZHI_TEST_MAIN(TestSegmentation)
#include "tst_segmentation.moc"
