/*
 * Checks the cleaning of Chinese explanations, the pinyin found for words and phrases, and the
 * choice of words that get an English gloss. The dictionary is loaded once from the sample inputs,
 * before the first test, and wordPinyin looks its rows up in it. The other tests use strings, a
 * small dictionary or sample files of their own, so they do not depend on that load.
 */
#include "TestMain.h"
#include "lexicon/Words.h"

using namespace mozhi::contentgen;

namespace {

// MOZHI_SAMPLES has to be a string literal, because it is joined with the next literal at compile
// time.
const QString samples = QStringLiteral(MOZHI_SAMPLES "/lexicon");

} // namespace

class TestLexiconWords : public QObject {
    Q_OBJECT

    words::PinyinDictionary m_dictionary;

private slots:
    // Qt Test runs this slot once before all others, so the files are not read again for each row.
    void initTestCase() { m_dictionary = words::PinyinDictionary::load(samples + "/inputs"); }

    // cnchar-data's explanations as they come.
    void cleanMeaning_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clean");
        // With two senses the numbers stay; only the blank before the line break goes.
        QTest::newRow("numbered senses") << "1.亦作\"墨板\"。 \n2.印书的木版。"
                                         << "1.亦作\"墨板\"。\n2.印书的木版。";
        QTest::newRow("a single sense loses its number") << "1.碑帖的拓本。"
                                                         << "碑帖的拓本。";
        // The small forms ﹑ and ﹐ become the usual 、 and ，, and the lone "1." goes in the same
        // pass.
        QTest::newRow("small-form punctuation") << "1.汉孔融﹑王粲和唐王勃﹑李泌的并称﹐见史。"
                                                << "汉孔融、王粲和唐王勃、李泌的并称，见史。";
        QTest::newRow("plain text") << "珍贵的字画。也用于敬称别人的字画作品传世墨宝｜敬求墨宝。"
                                    << "珍贵的字画。也用于敬称别人的字画作品传世墨宝｜敬求墨宝。";
        // "12." contains "2.", which a plain search would take for a second sense. The text has
        // one sense, so "1." goes and "12." stays.
        QTest::newRow("a later 12. is no second sense") << "1.甲。12.乙"
                                                        << "甲。12.乙";
        QTest::newRow("empty") << ""
                               << "";
    }
    void cleanMeaning() {
        QFETCH(QString, text);
        QTEST(words::cleanMeaning(text), "clean");
    }

    // Whole words from pinyin-pro, longest known words for the rest, 一 and 不 as cited.
    void wordPinyin_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pinyin");
        QTest::newRow("known word") << "墨水"
                                    << "mò shuǐ";
        // The whole word decides: 行 is háng here but xíng when read by itself, as in 墨行 below.
        QTest::newRow("pinyin-pro's fixed reading wins") << "行尾"
                                                         << "háng wěi";
        QTest::newRow("一 back to its own tone") << "一丁"
                                                 << "yī dīng";
        QTest::newRow("不 back to its own tone") << "不是"
                                                 << "bù shì";
        // The comma gives no syllable, so seven characters yield six, and 一 comes out as yī.
        QTest::newRow("unknown phrase by known words, comma skipped") << "一而再，再而三"
                                                                      << "yī ér zài zài ér sān";
        QTest::newRow("unknown word by characters") << "墨行"
                                                    << "mò xíng";
        // The unknown character takes two UTF-16 units in a QString; both must be passed over
        // without leaving an empty syllable.
        QTest::newRow("unknown character skipped") << "墨𪚥"
                                                   << "mò";
    }
    void wordPinyin() {
        QFETCH(QString, text);
        QTEST(m_dictionary.of(text).join(' '), "pinyin");
    }

    void firstReadingStays() {
        words::PinyinDictionary d;
        d.add("行", "xíng");
        d.add("行", "háng");
        // The second add neither replaces the first reading nor joins it, so the order of the add
        // calls decides.
        QCOMPARE(d.of("行"), QStringList{"xíng"});
    }

    // Common words without a Chinese explanation take CC-CEDICT's English.
    void wordsToGloss() {
        QHash<QString, QList<formats::CedictEntry>> cedict;
        for (const QString& w : QStringList{"一定", "银行", "墨水", "一"})
            cedict.insert(w, {formats::CedictEntry{w, w, "x1", {"y"}}});
        const QStringList common = {"一定", "长城", "墨水", "一", "银行"};
        // 长城 has no CC-CEDICT entry, 墨水 is already explained, and 一 is a single character, so
        // these three drop out. The rest keep the order of the common list, in which 一定 comes
        // before 银行.
        QCOMPARE(words::wordsToGloss(common, {"墨水"}, cedict), (QStringList{"一定", "银行"}));
    }

    void explanations() {
        const QHash<QString, QString> all = words::loadExplanations(samples + "/inputs/npm/cnchar-data/explanation");
        QVERIFY(all.value("墨宝").startsWith(QStringLiteral("珍贵的字画")));
        QVERIFY(all.value("融会贯通").contains(QStringLiteral("\n2.融合无隔阂")));
        // The key keeps its full-width comma, so a proverb must be looked up just as it is
        // written.
        QVERIFY(all.contains("一而再，再而三"));
    }
};

MOZHI_TEST_MAIN(TestLexiconWords)
#include "tst_lexicon_words.moc"
