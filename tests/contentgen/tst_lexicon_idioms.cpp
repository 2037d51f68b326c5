/*
 * Tests the idiom readers and the text helpers that clean up their fields. Three sample sources
 * are read once before the first test into member lists, and the reader and merge tests look up
 * single idioms in them, so those tests depend on the exact sample texts. The table-driven tests
 * for repetition pattern, example, saying, source and pinyin bring their own input. After loading,
 * the lists are only read, so the tests can run in any order or one at a time.
 */
#include "TestMain.h"
#include "base/Text.h"
#include "lexicon/Formats.h"
#include "lexicon/Idioms.h"

using namespace mozhi::contentgen;
using idioms::Idiom;

namespace {

// MOZHI_SAMPLES must expand to a string literal, because it is joined to the neighbouring literal
// at compile time.
const QString samples = QStringLiteral(MOZHI_SAMPLES "/lexicon");

// Returns a pointer into the list that was passed, not a copy: the list must outlive it and stay
// unchanged while it is used. If a text occurs twice, the first entry wins. An absent text gives
// null, so the tests check the result with QVERIFY before they read a field.
const Idiom* find(const QList<Idiom>& list, const QString& text) {
    for (const Idiom& i : list)
        if (i.text == text)
            return &i;
    return nullptr;
}

} // namespace

class TestLexiconIdioms : public QObject {
    Q_OBJECT

    QList<Idiom> m_bysk, m_solitaire, m_cnchar;

private slots:
    // Qt Test runs this slot by name once, before the first test function.
    void initTestCase() {
        m_bysk = idioms::readByskIdioms(readText(samples + "/data/idioms/byskidioms-12976.txt"));
        m_solitaire = idioms::readSolitaireIdioms(readText(samples + "/data/idioms/idiomsolitaire.csv"));
        m_cnchar = idioms::readCncharIdioms(formats::readJson(samples + "/inputs/json/cnchar-idiom.json").array());
    }

    // Qt Test runs a function ending in _data first and then calls the test of the same name once
    // per row. In the patterns each new character takes the next letter and a repeated one keeps
    // its letter: 不了了之 reads 不=A, 了=B, 了=B, 之=C, so ABBC.
    void reduplicationType_data() {
        QTest::addColumn<QString>("idiom");
        QTest::addColumn<QString>("type");
        QTest::newRow("AABB") << "卿卿我我"
                              << "AABB";
        QTest::newRow("ABAB") << "研究研究"
                              << "ABAB";
        QTest::newRow("ABBA") << "你看看你"
                              << "ABBA";
        QTest::newRow("AABC") << "念念不忘"
                              << "AABC";
        QTest::newRow("ABAC") << "一心一意"
                              << "ABAC";
        QTest::newRow("ABCA") << "人外有人"
                              << "ABCA";
        QTest::newRow("ABBC") << "不了了之"
                              << "ABBC";
        QTest::newRow("ABCB") << "以毒攻毒"
                              << "ABCB";
        QTest::newRow("ABCC") << "生机勃勃"
                              << "ABCC";
        QTest::newRow("no repetition") << "马到成功"
                                       << "";
        // 一一一二 would read AAAB, which is not one of the accepted patterns, so the result is empty.
        QTest::newRow("three of a kind is none of the nine") << "一一一二"
                                                             << "";
        // The first four characters alone would be AABC; the fifth rules the text out.
        QTest::newRow("not four characters") << "好好先生啊"
                                             << "";
        QTest::newRow("a proverb of eight") << "一而再，再而三"
                                            << "";
    }
    // QFETCH and QTEST find their column by name, so a renamed column must be renamed here too.
    // QTEST compares the result with that column of the current row.
    void reduplicationType() {
        QFETCH(QString, idiom);
        QTEST(idioms::reduplicationType(idiom), "type");
    }

    void exampleWithIdiom_data() {
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("expected");
        QTest::newRow("once") << "只要不轻敌，相信你们一定会～。"
                              << "只要不轻敌，相信你们一定会马到成功。";
        // Each ～ stands for the whole idiom, so both places are filled, not just the first.
        QTest::newRow("twice") << "便～的料理，又～地看守。"
                               << "便马到成功的料理，又马到成功地看守。";
        QTest::newRow("none") << "好兆头"
                              << "好兆头";
        QTest::newRow("empty") << ""
                               << "";
    }
    void exampleWithIdiom() {
        QFETCH(QString, example);
        QTEST(idioms::exampleWithIdiom(example, QStringLiteral("马到成功")), "expected");
    }

    // Texts the sources list as idioms; the sayings among them go to the proverbs.
    void isSaying_data() {
        // Two things make a saying: a comma of either kind, whatever the length, or more than
        // eight characters. 巧妇难为无米之炊 has eight and stays an idiom, 搬起石头打自己的脚 has nine and does
        // not.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("saying");
        QTest::newRow("four characters") << "一心一意" << false;
        QTest::newRow("three characters") << "莫须有" << false;
        QTest::newRow("eight characters") << "巧妇难为无米之炊" << false;
        QTest::newRow("with a comma") << "欲人勿知，莫若勿为" << true;
        QTest::newRow("short, with a comma") << "一而再，再而三" << true;
        QTest::newRow("with an enumeration comma") << "以狸致鼠、以冰致绳" << true;
        QTest::newRow("nine characters") << "搬起石头打自己的脚" << true;
        QTest::newRow("a character outside the BMP counts once") << "𠀾𠀾不休" << false;
    }
    void isSaying() {
        QFETCH(QString, text);
        QTEST(idioms::isSaying(text), "saying");
    }

    void sayingSource_data() {
        // The title marks 《》 decide: with a title, the text before the colon or the closing full
        // stop is kept, including author and dynasty; without one the result is the general label
        // 俗语, even if the source has other text.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("work");
        QTest::newRow("author and work") << "汉·枚乘《上书谏吴王》：“欲人勿闻，莫若勿言；欲人勿知，莫若勿为。”"
                                         << "汉·枚乘《上书谏吴王》";
        QTest::newRow("work only") << "《周易·系辞上》：“二人同心，其利断金。”"
                                   << "《周易·系辞上》";
        QTest::newRow("a sentence naming the work") << "法国大革命时《马赛曲》的最后一句。"
                                                    << "法国大革命时《马赛曲》的最后一句";
        QTest::newRow("none") << ""
                              << "俗语";
        QTest::newRow("no work named") << "民间俗语：“三天打鱼，两天晒网。”"
                                       << "俗语";
    }
    void sayingSource() {
        QFETCH(QString, source);
        QTEST(idioms::sayingSource(source), "work");
    }

    // Typing errors of the sources, as found in chinese-idiom-db.
    void choosePinyin_data() {
        // Candidates are tried in order and the first that fits is taken. To fit, each syllable
        // without its tone must be known and there must be one syllable per character, punctuation
        // aside. If none fits, the result is empty.
        QTest::addColumn<QString>("idiom");
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("fits") << "一心一意" << QStringList{"yī xīn yī yì"} << "yī xīn yī yì";
        QTest::newRow("no such syllable, the next source")
            << "不破不立" << QStringList{"bù può bù lì", "bù pò bù lì"} << "bù pò bù lì";
        QTest::newRow("syllables run together")
            << "鸡犬之声相闻，老死不相往来" << QStringList{"jīquǎnzhīshēng xiāng wén，lǎo sǐbùxiāng wǎng lái"} << "";
        // All three syllables are known, so only the count, three for four characters, rejects
        // this one.
        QTest::newRow("one syllable missing") << "风云变幻" << QStringList{"fēng yún huàn"} << "";
        QTest::newRow("comma does not count")
            << "一而再，再而三" << QStringList{"yī ér zài，zài ér sān"} << "yī ér zài zài ér sān";
        QTest::newRow("nothing given") << "七上八下" << QStringList{QString()} << "";
    }
    void choosePinyin() {
        QFETCH(QString, idiom);
        QFETCH(QStringList, candidates);
        // Syllables are listed without tone marks. "puo" is absent, which is what makes the row
        // with "può" move on to its second candidate.
        const QSet<QString> known = {"yi",    "xin",   "bu",   "po",  "li",  "ji",   "quan", "zhi",
                                     "sheng", "xiang", "wen",  "lao", "si",  "wang", "lai",  "feng",
                                     "yun",   "bian",  "huan", "er",  "zai", "san"};
        QTEST(idioms::choosePinyin(idiom, candidates, known).join(' '), "chosen");
    }

    // chinese-idiom-db: headerless, double-spaced pinyin, empty fields as ,,
    void byskReader() {
        const Idiom* i = find(m_bysk, "一心一意");
        QVERIFY(i);
        QCOMPARE(i->pinyin, QStringLiteral("yī xīn yī yì"));
        QCOMPARE(i->explanation, QStringLiteral("只有一个心眼儿，没有别的考虑。"));
        QVERIFY(i->source.startsWith(QStringLiteral("《三国志·魏志·杜恕传》")));
        // The reader leaves the ～ placeholder in the example; filling it in is the job of
        // exampleWithIdiom.
        QVERIFY(i->example.contains(QStringLiteral("～")));
        const Idiom* sad = find(m_bysk, "哀思如潮");
        QVERIFY(sad);
        QVERIFY(sad->source.isEmpty());
        QVERIFY(sad->example.isEmpty());
        QCOMPARE(sad->pinyin, QStringLiteral("āi sī rú cháo"));
        const Idiom* deaf = find(m_bysk, "蔽聪塞明"); // typed with the IPA letter ɡ
        QVERIFY(deaf);
        // The expected text has the plain letter g (U+0067) in cōng and míng. The typed ɡ (U+0261)
        // looks alike but would not compare equal, so the reader has to replace it.
        QCOMPARE(deaf->pinyin, QStringLiteral("bì cōng sè míng"));
    }

    // IdiomSolitaire: header row, stray curly quotes inside fields, synonyms.
    void solitaireReader() {
        // If the header row were read as data, its first column title would turn up as an idiom.
        QVERIFY(!find(m_solitaire, "Idiom"));
        const Idiom* hell = find(m_solitaire, "阿鼻地狱");
        QVERIFY(hell);
        // The curly ” is ordinary text here, not a CSV quote: it neither ends the field nor gets
        // dropped.
        QVERIFY(hell->explanation.contains(QStringLiteral("意译为无间”，即痛苦")));
        const Idiom* door = find(m_solitaire, "挨门逐户");
        QVERIFY(door);
        QCOMPARE(door->synonyms, QStringLiteral("挨门挨户"));
        QCOMPARE(door->pinyin, QStringLiteral("āi mén zhú hù"));
    }

    void cncharReader() {
        const Idiom* again = find(m_cnchar, "一而再，再而三");
        QVERIFY(again);
        // This source yields just the reading of the first character, so the full pinyin stays
        // empty and a merge has to take it from another source.
        QCOMPARE(again->firstReading, QStringLiteral("yī"));
        QVERIFY(again->pinyin.isEmpty());
    }

    // The union keeps one idiom per text; each field comes from the first source that has it.
    void merge() {
        // The order of the lists is the order of precedence for each field.
        const QList<Idiom> all = idioms::mergeIdioms({m_bysk, m_solitaire, m_cnchar});
        QSet<QString> texts;
        for (const Idiom& i : all)
            texts.insert(i.text);
        // A text listed twice would make the set smaller than the list. The loop after it checks
        // the other direction, that no text of a source was lost.
        QCOMPARE(texts.size(), all.size());
        for (const QList<Idiom>* source : {&m_bysk, &m_solitaire, &m_cnchar})
            for (const Idiom& i : *source)
                QVERIFY2(texts.contains(i.text), qPrintable(i.text));
        const Idiom* seven = find(all, "七上八下");
        QVERIFY(seven);
        QVERIFY(!seven->source.isEmpty());                   // from chinese-idiom-db
        QCOMPARE(seven->firstReading, QStringLiteral("qī")); // from cnchar
        const Idiom* crowd = find(all, "人山人海");
        QVERIFY(crowd);
        QCOMPARE(crowd->pinyin, QStringLiteral("rén shān rén hǎi")); // from IdiomSolitaire
        QVERIFY(crowd->otherPinyin.isEmpty());
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file;
// without it the meta-object code is missing at link time.
MOZHI_TEST_MAIN(TestLexiconIdioms)
#include "tst_lexicon_idioms.moc"
