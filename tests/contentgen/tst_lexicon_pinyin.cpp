/*
 * Pins down how pinyin is split into syllables, stripped of tones, turned from tone numbers into
 * tone marks and put in dictionary order. The rows of a _data slot run one at a time through the
 * slot of the same name, which fetches the columns by name. The list from syllables() feeds the
 * search keys and the sort key, so a wrong split shows up in several tests. Nothing is shared
 * between the slots, so they can run in any order or alone.
 */
#include "TestMain.h"
#include "lexicon/Pinyin.h"

using namespace mozhi::contentgen;

class TestLexiconPinyin : public QObject {
    Q_OBJECT

private slots:
    // The pinyin of the idiom sources, CC-CEDICT and pinyin-pro as they are written.
    void syllablesAndKeys_data() {
        QTest::addColumn<QString>("pinyin");
        QTest::addColumn<QStringList>("syllables");
        QTest::addColumn<QString>("sp");
        QTest::addColumn<QString>("py2");
        QTest::addColumn<QString>("py1");
        // A run of blanks must count as one break, with no empty syllable between. The initials
        // take one letter per syllable: y, x, y, y.
        QTest::newRow("chinese-idiom-db, double spaces")
            << QStringLiteral("yī  xīn  yī  yì") << QStringList{"yī", "xīn", "yī", "yì"} << "yxyy"
            << "yi"
            << "yixinyiyi";
        // zhuān gives z and not zh, so the initials stay one letter per syllable (zxzz), while the
        // toneless keys keep the whole zh.
        QTest::newRow("zh ch sh give one letter")
            << QStringLiteral("zhuān xīn zhì zhì") << QStringList{"zhuān", "xīn", "zhì", "zhì"} << "zxzz"
            << "zhuan"
            << "zhuanxinzhizhi";
        // Only the tone goes from ǚ; the letter itself turns into v so that nǚ and nu keep
        // different keys. A syllable without a consonant gives its vowel, hence "ne".
        QTest::newRow("ü is v") << QStringLiteral("nǚ ér") << QStringList{"nǚ", "ér"} << "ne"
                                << "nv"
                                << "nver";
        // The full-width comma ends a syllable as a blank does and leaves nothing of its own, so
        // six syllables come out.
        QTest::newRow("comma inside a proverb")
            << QStringLiteral("yī ér zài，zài ér sān") << QStringList{"yī", "ér", "zài", "zài", "ér", "sān"} << "yezzes"
            << "yi"
            << "yierzaizaiersan";
        // The joined key loses the border: xī'ān gives "xian", the letters of the single syllable
        // xiān. Only the list and the initials "xa" still tell them apart.
        QTest::newRow("apostrophe splits") << QStringLiteral("xī'ān") << QStringList{"xī", "ān"} << "xa"
                                           << "xi"
                                           << "xian";
        // Here the tone is a separate combining character after the vowel. The result must hold
        // the composed letter, or equal syllables would compare as different.
        QTest::newRow("decomposed tone mark")
            << QStringLiteral("mo\u0300 shui\u030C") << QStringList{"mò", "shuǐ"} << "ms"
            << "mo"
            << "moshui";
        // The syllables keep the capital for display, while all three keys are in lower case.
        QTest::newRow("capital of a proper noun")
            << QStringLiteral("Mò xī gē") << QStringList{"Mò", "xī", "gē"} << "mxg"
            << "mo"
            << "moxige";
        // With no syllables there is no first one to take, so py2 must come out empty rather than
        // read past the list.
        QTest::newRow("nothing") << QString() << QStringList{} << ""
                                 << ""
                                 << "";
    }
    void syllablesAndKeys() {
        QFETCH(QString, pinyin);
        QFETCH(QStringList, syllables);
        // The split is compared before the keys: QCOMPARE leaves the slot on failure, so a bad
        // split is reported as such and not as a wrong key.
        const QStringList s = pinyin::syllables(pinyin);
        QCOMPARE(s, syllables);
        QTEST(pinyin::initials(s), "sp");
        QTEST(pinyin::firstToneless(s), "py2");
        QTEST(pinyin::joinedToneless(s), "py1");
    }

    // Readings of Unihan and pinyin-pro that have no precomposed letter, or several syllables.
    void plain_data() {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("key");
        QTest::newRow("ü") << QStringLiteral("Nǚ") << "nv";
        // Two combining marks follow the e. Dropping only the tone would leave ê, so both have to
        // go.
        QTest::newRow("ê with macron") << QStringLiteral("e\u0302\u0304") << "e";
        // The same sound as a single letter with both marks built in; it must end in the same key
        // as the spelling with loose marks.
        QTest::newRow("ê with circumflex and acute") << QStringLiteral("ế") << "e";
        QTest::newRow("m with grave") << QStringLiteral("m\u0300") << "m";
        QTest::newRow("a unit of two syllables") << QStringLiteral("jiā lún") << "jialun";
    }
    void plain() {
        QFETCH(QString, reading);
        QTEST(pinyin::plain(reading), "key");
    }

    void toneOf_data() {
        QTest::addColumn<QString>("syllable");
        QTest::addColumn<int>("tone");
        QTest::newRow("first") << QStringLiteral("yī") << 1;
        // ǘ carries two marks, and the dots of ü must not be mistaken for a tone or hide the
        // acute.
        QTest::newRow("second on ü") << QStringLiteral("lǘ") << 2;
        QTest::newRow("third") << QStringLiteral("shuǐ") << 3;
        QTest::newRow("fourth") << QStringLiteral("mò") << 4;
        // No mark at all means the neutral tone, which counts as 5 and not 0.
        QTest::newRow("neutral") << QStringLiteral("de") << 5;
        // The tone can sit on a consonant, so looking at vowels alone would miss it.
        QTest::newRow("syllabic nasal") << QStringLiteral("ňg") << 3;
    }
    void toneOf() {
        QFETCH(QString, syllable);
        QTEST(pinyin::toneOf(syllable), "tone");
    }

    // CC-CEDICT's numbered pinyin, including its quirks (u:, capitals, neutral 5, nasals).
    void markedFromNumbered_data() {
        QTest::addColumn<QString>("numbered");
        QTest::addColumn<QString>("marked");
        // The a wins although it is not the last vowel.
        QTest::newRow("a takes the mark") << "hao3"
                                          << "hǎo";
        QTest::newRow("e takes the mark") << "xue2"
                                          << "xué";
        // In ou the mark goes on the first vowel, unlike in iu and ui below, where the last one
        // takes it.
        QTest::newRow("o of ou") << "dou4"
                                 << "dòu";
        QTest::newRow("last vowel of iu") << "liu4"
                                          << "liù";
        QTest::newRow("last vowel of ui") << "gui4"
                                          << "guì";
        QTest::newRow("u colon") << "lu:4"
                                 << "lǜ";
        // The colon turns u into ü, yet the mark goes to e, so ü keeps just its dots.
        QTest::newRow("u colon e") << "nu:e4"
                                   << "nüè";
        QTest::newRow("capital") << "Mo4"
                                 << "Mò";
        // The 5 is used up without leaving a mark.
        QTest::newRow("neutral") << "ma5"
                                 << "ma";
        QTest::newRow("erhua") << "r5"
                               << "r";
        // Without a vowel the mark lands on the n.
        QTest::newRow("nasal") << "ng2"
                               << "ńg";
        // A final digit alone does not make a syllable: with no letters before it the text comes
        // back unchanged.
        QTest::newRow("not pinyin") << "11"
                                    << "11";
        QTest::newRow("letter") << "A"
                                << "A";
    }
    void markedFromNumbered() {
        QFETCH(QString, numbered);
        QTEST(pinyin::markedFromNumbered(numbered), "marked");
    }

    void markedText() { QCOMPARE(pinyin::markedFromNumberedText("Mo4 xi1 ge1"), QStringLiteral("Mò xī gē")); }

    // @pinyin-pro/data writes 一 and 不 in the tone they take in speech.
    void citationTones_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("spoken");
        QTest::addColumn<QStringList>("cited");
        // Just the syllable that stands for 一 changes, here from fourth to first tone; dīng stays
        // as it was.
        QTest::newRow("一 before a first tone") << "一丁" << QStringList{"yì", "dīng"} << QStringList{"yī", "dīng"};
        QTest::newRow("一 before a fourth tone") << "一下" << QStringList{"yí", "xià"} << QStringList{"yī", "xià"};
        QTest::newRow("不 before a fourth tone") << "不是" << QStringList{"bú", "shì"} << QStringList{"bù", "shì"};
        QTest::newRow("others untouched") << "女儿" << QStringList{"nǚ", "ér"} << QStringList{"nǚ", "ér"};
        // 意 is read yì as well, so the choice has to rest on the character and not on the sound.
        QTest::newRow("yi that is not 一") << "意义" << QStringList{"yì", "yì"} << QStringList{"yì", "yì"};
        // The word has seven characters with its comma but only six syllables, so they cannot be
        // paired by position. The list then comes back as it was, with even the first yì left in
        // its spoken tone.
        QTest::newRow("not lined up") << "一而再，再而三" << QStringList{"yì", "ér", "zài", "zài", "ér", "sān"}
                                      << QStringList{"yì", "ér", "zài", "zài", "ér", "sān"};
    }
    void citationTones() {
        QFETCH(QString, word);
        QFETCH(QStringList, spoken);
        QTEST(pinyin::citationTones(word, spoken), "cited");
    }

    // Dictionary order: syllable by syllable, a shorter syllable first, then by tone.
    void sortKeyOrder_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // The letters run together are the same, xian. Comparing by syllable puts xi before xian,
        // whatever follows it.
        QTest::newRow("xi an before xian") << "xī ān"
                                           << "xiān";
        QTest::newRow("xian before xiang") << "xiān"
                                           << "xiāng";
        QTest::newRow("word before its longer compound") << "yī"
                                                         << "yī xīn";
        QTest::newRow("tone breaks a tie") << "mā"
                                           << "mǎ";
        QTest::newRow("letters before tones") << "mǎ"
                                              << "mò";
        // Both are fourth tone, so the letters decide: ü must stay a letter of its own that sorts
        // behind u.
        QTest::newRow("ü after u") << "lù"
                                   << "lǜ";
    }
    void sortKeyOrder() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        // The comparison is strict, so two equal keys fail as well as a reversed pair.
        QVERIFY(pinyin::sortKey(pinyin::syllables(first)) < pinyin::sortKey(pinyin::syllables(second)));
    }
};

MOZHI_TEST_MAIN(TestLexiconPinyin)
#include "tst_lexicon_pinyin.moc"
