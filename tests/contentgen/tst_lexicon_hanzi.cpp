/*
 * Checks how data about Chinese characters is read from its sources and merged into what a
 * dictionary entry shows: input codes, stroke order, readings, radicals, forms and explanations.
 * The functions in formats turn raw files into maps, lists and JSON values; those in hanzi choose
 * between sources and write the final text. initTestCase parses the large sample tables once into
 * members that the tests only read, so the tests don't depend on each other's order. The remaining
 * tests bring their input inline or load a sample of their own.
 */
#include "TestMain.h"
#include "base/Text.h"
#include "lexicon/Formats.h"
#include "lexicon/Hanzi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace mozhi::contentgen;

namespace {

const QString samples = QStringLiteral(MOZHI_SAMPLES "/lexicon");

// The same call serves the UTF-8 files and the UTF-16 Wubi 98 table, so telling the encodings
// apart is left to readText.
QString sample(const QString& path) {
    return readText(samples + QLatin1Char('/') + path);
}

} // namespace

class TestLexiconHanzi : public QObject {
    Q_OBJECT

    QHash<QString, QString> m_wubi86, m_wubi98, m_strokes;
    // Keyed first by field name, then by code point: value("kMandarin").value(0x58A8) is the
    // reading of 墨. The values stay text, even where they are numbers.
    formats::UnihanFields m_readings, m_irg;
    QHash<QString, QString> m_radicals;

private slots:
    void initTestCase() {
        // rimeBody has to come first: longestCodes expects the bare table lines, with text, code
        // and weight separated by tabs.
        m_wubi86 = formats::longestCodes(formats::rimeBody(sample(QStringLiteral("share/rime-data/wubi86.dict.yaml"))));
        m_wubi98 = formats::longestCodes(formats::rimeBody(sample(QStringLiteral("data/wubi98/wubi98-full.txt"))));
        m_strokes =
            formats::strokeSequences(formats::rimeBody(sample(QStringLiteral("share/rime-data/stroke.dict.yaml"))));
        // A field that a test looks up has to be named in these lists; otherwise value() falls
        // back to an empty string and the comparison fails.
        m_readings = formats::parseUnihan(sample(QStringLiteral("share/unicode/Unihan_Readings.txt")),
                                          {"kMandarin", "kXHC1983", "kHanyuPinyin", "kDefinition"});
        m_irg = formats::parseUnihan(sample(QStringLiteral("share/unicode/Unihan_IRGSources.txt")),
                                     {"kTotalStrokes", "kRSUnicode", "kCompatibilityVariant"});
        m_radicals = formats::parseCjkRadicals(sample(QStringLiteral("share/unicode/CJKRadicals.txt")));
    }

    // Rime's Wubi 86 table: short codes, disabled lines, the pinyin key z.
    void wubi86LongestCode_data() {
        QTest::addColumn<QString>("zi");
        QTest::addColumn<QString>("code");
        QTest::newRow("four codes, the full one wins") << "一"
                                                       << "ggll";
        QTest::newRow("full code of three keys") << "丁"
                                                 << "sgh";
        QTest::newRow("only a full code") << "墨"
                                          << "lfof";
        // The shorter code stands on a line that the table has switched off, so it must not count
        // as a code of this character.
        QTest::newRow("disabled short code skipped") << "水"
                                                     << "iiii";
        QTest::newRow("two full codes of one length, the more frequent") << "这"
                                                                         << "ypi";
        // value() gives an empty string for a missing key, so this row and the z row pass when the
        // table has no entry for the text.
        QTest::newRow("phrases are not characters") << "一心一意"
                                                    << "";
        QTest::newRow("z is the pinyin key, no Wubi") << "⒈"
                                                      << "";
    }
    void wubi86LongestCode() {
        QFETCH(QString, zi);
        QTEST(m_wubi86.value(zi), "code");
    }

    void longestCodeTie() {
        // Length comes before weight: ab has the highest weight, 99, but is shorter. Among the
        // three codes of four keys the weight decides, and abce with 30 beats 10 and 20. It stands
        // neither first nor last of them, so picking by position would fail.
        const auto codes = formats::longestCodes({"字\tabcd\t10", "字\tabce\t30", "字\tabcf\t20", "字\tab\t99"});
        QCOMPARE(codes.value("字"), QStringLiteral("abce"));
    }

    // The Wubi 98 table is UTF-16 with a byte-order mark.
    void wubi98() {
        // These lookups also prove the decoding: read in the wrong encoding, the table would not
        // have these characters as keys.
        QCOMPARE(m_wubi98.value("墨"), QStringLiteral("lfof"));
        QCOMPARE(m_wubi98.value("不"), QStringLiteral("dhi"));
        QCOMPARE(m_wubi98.value("马"), QStringLiteral("cgd"));
    }

    // Rime's stroke table: main table first, mainland supplement later; h s p n z → 1 2 3 4 5.
    void strokeSequence_data() {
        QTest::addColumn<QString>("zi");
        QTest::addColumn<QString>("digits");
        QTest::newRow("丁: later entry hs") << "丁"
                                            << "12";
        // The later entry replaces the earlier one, and its letters are translated one by one: h
        // is 1, z is 5, p is 3.
        QTest::newRow("万: later entry hzp") << "万"
                                             << "153";
        // Fifteen digits, one for each stroke, which agrees with the kTotalStrokes value checked
        // in unihanFields.
        QTest::newRow("墨: mainland order") << "墨"
                                            << "254312114444121";
        QTest::newRow("only one entry") << "一"
                                        << "1";
        // A character in the source that is not one of the five stroke letters is left out, and
        // the strokes around it are kept.
        QTest::newRow("stray digit dropped") << "𠭟"
                                             << "3544455454";
    }
    void strokeSequence() {
        QFETCH(QString, zi);
        QTEST(m_strokes.value(zi), "digits");
    }

    void unihanFields() {
        QCOMPARE(m_readings.value("kMandarin").value(0x58A8), QStringLiteral("mò"));
        QCOMPARE(m_readings.value("kDefinition").value(0x58A8), QStringLiteral("ink; writing"));
        QCOMPARE(m_irg.value("kTotalStrokes").value(0x58A8), QStringLiteral("15"));
        // The field holds the code point as text, which codePointOf turns into a number: the
        // compatibility ideograph U+F92C stands for U+90CE.
        QCOMPARE(formats::codePointOf(m_irg.value("kCompatibilityVariant").value(0xF92C)), char32_t(0x90CE));
        QVERIFY(!m_readings.contains("kTotalStrokes")); // fields not asked for are not kept
    }

    // char_base.json: one object per line, no array brackets.
    void objectLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("objects");
        QTest::newRow("inside brackets") << "[\n{\"a\" : 1},\n{\"a\" : 2}\n]" << 2;
        QTest::newRow("no brackets") << "{\"a\" : 1},\n{\"a\" : 2}\n" << 2;
        // Strict JSON refuses a comma after the last element, so the lines can't simply be put
        // between brackets and parsed.
        QTest::newRow("trailing comma") << "{\"a\" : 1},\n{\"a\" : 2},\n" << 2;
    }
    void objectLines() {
        QFETCH(QString, text);
        QTEST(int(formats::parseObjectLines(text).size()), "objects");
    }
    void charBaseFields() {
        const QJsonArray all = formats::parseObjectLines(sample("data/chars/char_base.json"));
        // 這 is the last object of the sample, so this also shows that the end of the file is not
        // lost. last() needs a non-empty array.
        const QJsonObject zhe = all.last().toObject();
        QCOMPARE(zhe.value("char").toString(), QStringLiteral("這"));
        QCOMPARE(zhe.value("strokes").toInt(), 10);
        QCOMPARE(zhe.value("radicals").toString(), QStringLiteral("辶"));
    }

    void unihanReadings_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("readings");
        QTest::newRow("kMandarin") << "mò" << QStringList{"mò"};
        QTest::newRow("kMandarin, mainland and Taiwan") << "shéi shuí" << QStringList{"shéi", "shuí"};
        // Each item is a place in the book, a colon and a reading. The places are dropped and the
        // readings keep their order.
        QTest::newRow("kXHC1983 in page order")
            << "0442.080:háng 0443.050:hàng 0460.010:xìng 1290.030:xíng" << QStringList{"háng", "hàng", "xìng", "xíng"};
        // One place can carry several readings separated by commas, so an item is split again
        // after its colon.
        QTest::newRow("kHanyuPinyin with two readings") << "10487.030:mò,mèi" << QStringList{"mò", "mèi"};
        QTest::newRow("repeated reading once") << "1.1:xíng 2.2:xíng" << QStringList{"xíng"};
        QTest::newRow("nothing") << "" << QStringList{};
    }
    void unihanReadings() {
        QFETCH(QString, value);
        QTEST(hanzi::unihanReadings(value), "readings");
    }

    void selectReadings_data() {
        QTest::addColumn<QStringList>("pinyinPro");
        QTest::addColumn<QStringList>("xhc");
        QTest::addColumn<QStringList>("mandarin");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QStringList>("readings");
        // The first four come from pinyin-pro unchanged. Of the second list only xìng is new, so
        // it goes to the end, and the xíng of the third list is already there.
        QTest::newRow("行: pinyin-pro's order, then what the 现汉 adds")
            << QStringList{"xíng", "háng", "hàng", "héng"} << QStringList{"háng", "hàng", "xìng", "xíng"}
            << QStringList{"xíng"} << QStringList{} << QStringList{"xíng", "háng", "hàng", "héng", "xìng"};
        // The kMandarin reading b moves ahead of a, though the second list has it later, and is
        // not repeated. The c of the other sources is dropped because Unihan has readings.
        QTest::newRow("unknown to pinyin-pro: customary reading first")
            << QStringList{} << QStringList{"a", "b"} << QStringList{"b"} << QStringList{"c"} << QStringList{"b", "a"};
        QTest::newRow("only other sources")
            << QStringList{} << QStringList{} << QStringList{} << QStringList{"mò", "mèi"} << QStringList{"mò", "mèi"};
        // A single kMandarin reading is enough to shut out the other sources, even though theirs
        // differs.
        QTest::newRow("other sources ignored when Unihan has one")
            << QStringList{} << QStringList{} << QStringList{"líng"} << QStringList{"lǐng"} << QStringList{"líng"};
        QTest::newRow("none") << QStringList{} << QStringList{} << QStringList{} << QStringList{} << QStringList{};
    }
    void selectReadings() {
        QFETCH(QStringList, pinyinPro);
        QFETCH(QStringList, xhc);
        QFETCH(QStringList, mandarin);
        QFETCH(QStringList, others);
        QTEST(hanzi::selectReadings(pinyinPro, xhc, mandarin, others), "readings");
    }

    void radical_data() {
        QTest::addColumn<QString>("cnchar");
        QTest::addColumn<QString>("rsUnicode");
        QTest::addColumn<QString>("radical");
        // In a kRSUnicode value the radical number stands before the dot and the count of
        // remaining strokes after it. 203 would give 黑, as the next row shows, but a radical from
        // cnchar goes first.
        QTest::newRow("cnchar's modern radical wins") << "土"
                                                      << "203.3"
                                                      << "土";
        QTest::newRow("Kangxi radical of kRSUnicode") << ""
                                                      << "203.3"
                                                      << "黑";
        // The apostrophe is part of the radical number: it selects the simplified form of radical
        // 120 and must not be cut off with the stroke count.
        QTest::newRow("simplified radical marked with '") << ""
                                                          << "120'.3"
                                                          << "纟";
        QTest::newRow("first of two values") << ""
                                             << "144.0 60.3"
                                             << "行";
        QTest::newRow("nothing known") << ""
                                       << ""
                                       << "";
    }
    void radical() {
        QFETCH(QString, cnchar);
        QFETCH(QString, rsUnicode);
        QTEST(hanzi::radicalFor(cnchar, rsUnicode, m_radicals), "radical");
    }

    void gbkHanzi_data() {
        QTest::addColumn<uint>("cp");
        QTest::addColumn<bool>("gbk");
        QTest::newRow("一") << 0x4E00u << true;
        // This row and the one for 0x9FA6 stand on either side of the end of the accepted block,
        // so a limit that is off by one fails here.
        QTest::newRow("龥, last of the unified block in GBK") << 0x9FA5u << true;
        // 〇 lies outside the ideograph blocks, among the CJK symbols, and needs a case of its own;
        // its neighbour 0x3001 is punctuation and stays out.
        QTest::newRow("〇") << 0x3007u << true;
        // Only some of the compatibility ideographs belong to GBK: this one does and 0xF900 below
        // does not, so testing for the whole block would be wrong.
        QTest::newRow("compatibility ideograph in GBK") << 0xF92Cu << true;
        QTest::newRow("extension A is four bytes") << 0x3400u << false;
        QTest::newRow("newer unified ideograph") << 0x9FA6u << false;
        QTest::newRow("compatibility ideograph outside GBK") << 0xF900u << false;
        QTest::newRow("not an ideograph") << 0x3001u << false;
    }
    void gbkHanzi() {
        QFETCH(uint, cp);
        QTEST(hanzi::isGbkHanzi(char32_t(cp)), "gbk");
    }
    void gbkHanziOrder() {
        const QList<char32_t> all = hanzi::gbkHanzi();
        // The sum of 20902 ideographs from U+4E00 to U+9FA5, 21 compatibility ideographs and 〇.
        QCOMPARE(all.size(), 20924);
        // The list does not follow code points: 0x554A comes first although 0x4E00 is smaller.
        QCOMPARE(all.first(), char32_t(0x554A));            // 啊 opens GB 2312
        QVERIFY(all.indexOf(0x4E00) < all.indexOf(0x4E8D)); // 一 (level 1) before 亍 (level 2)
    }

    void cleanExplanation_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clean");
        // The § stands where a separator between two examples was lost, and becomes a full-width
        // semicolon.
        QTest::newRow("lost separators") << "1.书画用的黑色颜料。～汁。也指书画用的各色颜料蓝～水§～水。"
                                         << "1.书画用的黑色颜料。～汁。也指书画用的各色颜料蓝～水；～水。";
        QTest::newRow("small-form commas") << "见﹐又﹑也"
                                           << "见，又、也";
        QTest::newRow("diamond ends a sentence") << "语气词◇作\"啊\"。"
                                                 << "语气词。作\"啊\"。";
        // Blanks go at both ends of each line, not just of the whole text; the line break itself
        // stays.
        QTest::newRow("blank before a line break") << " 刚强貌。 \n参见 "
                                                   << "刚强貌。\n参见";
    }
    void cleanExplanation() {
        QFETCH(QString, text);
        QTEST(hanzi::cleanExplanation(text), "clean");
    }

    // mapull/chinese-dictionary: readings with numbered senses, and classical senses.
    void commonExplanation() {
        QJsonObject mo;
        for (const QJsonValue& v : formats::readJson(samples + "/data/chars/char_common_detail.json").array())
            if (v.toObject().value("char").toString() == QStringLiteral("墨"))
                mo = v.toObject();
        const hanzi::Explanation e = hanzi::commonExplanation(mo);
        // split gives at least one element, so first() always has something to return. An empty
        // text fails the comparison there, before at(1) could go past the end.
        const QStringList basic = e.basic.split('\n');
        QCOMPARE(basic.first(), QStringLiteral("【mò】"));
        QVERIFY(basic.at(1).startsWith(QStringLiteral("1.书画用的黑色颜料")));
        QVERIFY(basic.contains(QStringLiteral("【méi】")));
        QVERIFY(basic.contains(QStringLiteral("【mèi】")));
        // indexOf gives -1 for a missing line, which would also count as smaller, so the heading
        // is looked up with contains first. The senses of this reading start again at 1.
        QVERIFY(basic.indexOf(QStringLiteral("【méi】")) < basic.indexOf(QStringLiteral("1.毁谤。")));
        QVERIFY(!e.basic.contains(QStringLiteral("§")));
        const QStringList detailed = e.detailed.split('\n');
        QVERIFY(detailed.first().startsWith(QStringLiteral("(会意兼形声")));
        QVERIFY(detailed.contains(QStringLiteral("墨，书墨也。--《说文》")));
    }

    void placeholder_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("placeholder");
        // A text counts as a placeholder when it tells the reader nothing about the meaning. The
        // later rows show the limits: neither shortness nor a leading number nor brackets are
        // enough.
        QTest::newRow("义未详") << "义未详。" << true;
        QTest::newRow("义未详, rarely used") << "义未详。使用频率不高。" << true;
        QTest::newRow("a lone circled number") << "①。" << true;
        QTest::newRow("another circled number") << "③。" << true;
        QTest::newRow("blank") << "  " << true;
        QTest::newRow("a sense after its number") << "①古代乐器。" << false;
        QTest::newRow("a short sense") << "又。" << false;
        QTest::newRow("a note") << "（日本汉字）。" << false;
    }
    void placeholder() {
        QFETCH(QString, text);
        QTEST(hanzi::isPlaceholder(text), "placeholder");
    }

    void widenPunctuation_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wide");
        // The comma and the colon stand beside Chinese characters and are widened; the ASCII
        // brackets are left as they are.
        QTest::newRow("comma and colon in Chinese") << "(形声。从土,朔(sù)声。本义:泥塑)"
                                                    << "(形声。从土，朔(sù)声。本义：泥塑)";
        QTest::newRow("semicolon and question mark") << "贪欲;卑污?"
                                                     << "贪欲；卑污？";
        // A comma between digits groups a number, even inside a Chinese sentence.
        QTest::newRow("digits keep their comma") << "约1,000人"
                                                 << "约1,000人";
        QTest::newRow("Latin text stays") << "a,b;c"
                                          << "a,b;c";
        // The character before the comma is a Chinese quotation mark, which has to count as
        // Chinese text as well.
        QTest::newRow("beside a closing quotation mark") << "“同”,又"
                                                         << "“同”，又";
    }
    void widenPunctuation() {
        QFETCH(QString, text);
        QTEST(hanzi::widenPunctuation(text), "wide");
    }

    // One reading of a character of the jingmo set, sense by sense: what the basic and the
    // detailed texts make of it.
    void setExplanation_data() {
        QTest::addColumn<QString>("senses");
        QTest::addColumn<QString>("basic");
        QTest::addColumn<QString>("detailed");
        QTest::addColumn<int>("droppedSenses");
        QTest::addColumn<int>("droppedQuotations");
        // A note in brackets at the start gets no number, so the next sense is number 1. With
        // neither quotations nor words there is no detailed text.
        QTest::newRow("origin note unnumbered, then the senses")
            << R"([{"content":"(形声。从土,朔声。本义:用泥土抟成人物形象)。"},{"content":"同本义。"},{"content":"呆愣。"}])"
            << "【sù】\n(形声。从土，朔声。本义：用泥土抟成人物形象)。\n1.同本义。\n2.呆愣。"
            << "" << 0 << 0;
        // The book is added after two dashes. The entry with empty text is dropped together with
        // its book and counted once; the third has its source in the text already, and the last
        // has none, so neither gets dashes.
        QTest::newRow("quotations keep their book, an empty one is dropped")
            << R"([{"content":"茂盛。","detail":[{"text":"黍稷彧彧。","book":"《诗·小雅》"},{"text":"","book":"《空》"},{"text":"御袷衣。--《文选》"},{"text":"无书之句。"}]}])"
            << "【sù】\n1.茂盛。"
            << "茂盛。\n黍稷彧彧。--《诗·小雅》\n御袷衣。--《文选》\n无书之句。" << 0 << 1;
        // A gloss goes into brackets without its full stop, the filler 解释 is left out while its
        // word stays, and the stray semicolon before 觊望 is removed. None of this counts as
        // dropped. After a quotation the list opens with 又如; without one, as in the next row, with
        // 如.
        QTest::newRow("words as examples, a filler gloss left out")
            << R"([{"content":"希望得到。","detail":[{"text":"以觊其利。","book":"柳宗元《童区寄传》"}],"words":[{"word":"觊幸","text":"希望能侥幸得到。"},{"word":"觊觎","text":"解释"},{"word":";觊望"}]}])"
            << "【sù】\n1.希望得到。"
            << "希望得到。\n以觊其利。--柳宗元《童区寄传》\n又如：觊幸(希望能侥幸得到)；觊觎；觊望" << 0 << 0;
        QTest::newRow("words without quotations") << R"([{"content":"挖土的器具。","words":[{"word":"铁锹"}]}])"
                                                  << "【sù】\n1.挖土的器具。"
                                                  << "挖土的器具。\n如：铁锹" << 0 << 0;
        // Numbers are given after the placeholders are gone, so the fourth sense becomes number 1
        // and the count of dropped senses is 3.
        QTest::newRow("placeholders dropped and counted")
            << R"([{"content":"义未详。"},{"content":"①。"},{"content":"义未详。使用频率不高。","unknown":true},{"content":"大。"}])"
            << "【sù】\n1.大。"
            << "" << 3 << 0;
        // The heading of a reading goes too when none of its senses is left.
        QTest::newRow("only placeholders: nothing") << R"([{"content":"义未详。"},{"content":"②。"}])"
                                                    << ""
                                                    << "" << 2 << 0;
        QTest::newRow("part of speech and example")
            << R"([{"speech":"助","content":"表示道理显而易见","example":"别灰心,这是头一回嘛"}])"
            << "【sù】\n1.〈助〉表示道理显而易见如：别灰心，这是头一回嘛"
            << "" << 0 << 0;
        // The text ③。 is dropped and counted, but its variant still makes sense number 2. The last
        // sense is a note in brackets, so it has no number, and 促, which it names already, is not
        // given a second time.
        QTest::newRow("cross-references")
            << R"([{"content":"烦闷。","same":"懑"},{"content":"③。","variant":"升"},{"modern":"廣"},{"typo":"幼"},{"content":"(古通“促”)。","modern":"促"}])"
            << "【sù】\n1.同“懑”。烦闷。\n2.同“升”。\n3.今作“廣”。\n4.“幼”的讹字。\n(古通“促”)。"
            << "" << 1 << 0;
        // A reference alone becomes a sense that points to the word; with a text of its own, the
        // word stands in front of that text.
        QTest::newRow("see another word") << R"([{"refer":"胳膊"},{"content":"滴水落下的声音","refer":"嘀嗒"}])"
                                          << "【sù】\n1.见“胳膊”。\n2.〔嘀嗒〕滴水落下的声音"
                                          << "" << 0 << 0;
    }
    void setExplanation() {
        QFETCH(QString, senses);
        const QJsonObject entry{
            {"char", "塑"},
            {"pronunciations",
             QJsonArray{
                 QJsonObject{{"pinyin", "sù"}, {"explanations", QJsonDocument::fromJson(senses.toUtf8()).array()}}}}};
        // A row whose JSON does not parse would turn into an empty array and look like a character
        // without senses, so this stops it before the comparisons.
        QVERIFY(!entry.value("pronunciations").toArray().at(0).toObject().value("explanations").toArray().isEmpty());
        const hanzi::SetExplanation e = hanzi::setExplanation(entry);
        QTEST(e.text.basic, "basic");
        QTEST(e.text.detailed, "detailed");
        QTEST(e.droppedSenses, "droppedSenses");
        QTEST(e.droppedQuotations, "droppedQuotations");
    }

    // Several readings: each heads its senses in both texts, a reading with nothing left is left
    // out, and the set's IPA ɡ is written as g.
    void setExplanationReadings() {
        const QJsonObject entry = QJsonDocument::fromJson(R"({"char":"琮","pronunciations":[
            {"pinyin":"cónɡ","explanations":[{"content":"瑞玉。","detail":[{"text":"以黄琮礼地。","book":"《周礼》"}]}]},
            {"pinyin":"zōng","explanations":[{"content":"义未详。"}]},
            {"pinyin":"cǒng","explanations":[{"content":"玉名。"}]}]})")
                                      .object();
        const hanzi::SetExplanation e = hanzi::setExplanation(entry);
        QCOMPARE(e.text.basic, QStringLiteral("【cóng】\n1.瑞玉。\n【cǒng】\n1.玉名。"));
        // Only the first reading has a quotation, so the second heading appears in the basic text
        // alone.
        QCOMPARE(e.text.detailed, QStringLiteral("【cóng】\n瑞玉。\n以黄琮礼地。--《周礼》"));
        QVERIFY(e.ownSenses);
        const hanzi::SetExplanation reference =
            hanzi::setExplanation(QJsonDocument::fromJson(R"({"pronunciations":[{"pinyin":"jì",
                "explanations":[{"same":"觊"}]}]})")
                                      .object());
        QCOMPARE(reference.text.basic, QStringLiteral("【jì】\n1.同“觊”。"));
        // A character that merely points to another one still gets a basic text, but no senses of
        // its own; callers can tell the two apart by this flag.
        QVERIFY(!reference.ownSenses);
    }

    void formsLine_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("traditional");
        QTest::addColumn<QString>("variants");
        QTest::addColumn<QString>("line");
        QTest::newRow("traditional and variants") << "窥"
                                                  << "窺"
                                                  << "闚"
                                                  << "【繁体】窺　【异体】闚";
        // The traditional form equals the character, so its whole part is left out, label
        // included, and the line is empty.
        QTest::newRow("the character itself is not listed") << "乾"
                                                            << "乾"
                                                            << ""
                                                            << "";
        // 泝 is already given as the traditional form, so of the two variants only 遡 remains.
        QTest::newRow("a form listed once") << "溯"
                                            << "泝"
                                            << "泝遡"
                                            << "【繁体】泝　【异体】遡";
        // 𠁆 takes two UTF-16 units, so the variants have to be split by code point; going by QChar
        // would tear it apart.
        QTest::newRow("forms outside the basic plane") << "叠"
                                                       << "疊"
                                                       << "𠁆曡"
                                                       << "【繁体】疊　【异体】𠁆曡";
        QTest::newRow("none") << "墨"
                              << ""
                              << ""
                              << "";
    }
    void formsLine() {
        QFETCH(QString, character);
        QFETCH(QString, traditional);
        QFETCH(QString, variants);
        QTEST(hanzi::formsLine(character, traditional, variants), "line");
    }

    // A broken file names itself and where it breaks.
    void malformedJson() {
        QTemporaryDir dir;
        const QString path = dir.filePath("characters_3.json");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The comma between the two strings in the fourth line is missing, which is where the
        // message has to point.
        f.write("{\"data\":[\n{\"char\":\"琮\",\n \"strokes\": 12,\n \"pinyin\": [\"cóng\" \"cong\"]}\n]}\n");
        // The data may still sit in the buffer of QFile; closing writes it out before readJson
        // opens the same path.
        f.close();
        try {
            formats::readJson(path);
            QFAIL("no error");
        } catch (const std::runtime_error& e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.contains(path) && message.contains("line 4"), qPrintable(message));
        }
    }

    void glossExplanation() {
        QList<formats::CedictEntry> entries;
        for (const QString& line : sample("inputs/json/cedict_ts.u8").split('\n')) {
            formats::CedictEntry e;
            // Looks for the traditional form, unlike the English tests, because the gloss is
            // written for 這 itself.
            if (formats::parseCedictLine(line, e) && e.traditional == QStringLiteral("這"))
                entries << e;
        }
        QCOMPARE(entries.size(), 2);
        // The first argument is the simplified form and yields the opening line. The CC-CEDICT
        // entries follow under their heading, a line for each, with the senses joined by
        // semicolons.
        const QStringList lines = hanzi::glossExplanation("这", entries, "this, the, here").split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("【繁体字】简体作「这」。"));
        QCOMPARE(lines.value(1), QStringLiteral("【英文释义】（据 CC-CEDICT）"));
        QVERIFY(lines.value(2).startsWith(QStringLiteral("[zhè] (pronoun) this; these; ")));
        QVERIFY(lines.value(3).startsWith(QStringLiteral("[zhèi] (coll.) this")));

        // Without a simplified form the opening line is left out, and without entries the Unihan
        // definition takes their place under a heading that names its source.
        const QString unihan = hanzi::glossExplanation(QString(), {}, "ink; writing");
        QCOMPARE(unihan, QStringLiteral("【英文释义】（据 Unihan）\nink; writing"));
        // With no gloss at all there must not be a heading either.
        QCOMPARE(hanzi::glossExplanation(QString(), {}, QString()), QString());
    }

    void animationFlag() {
        const QJsonObject mo = formats::readJson(samples + "/inputs/npm/hanzi-writer-data/墨.json").object();
        // The flag is a number written as text, here the same 15 as the stroke count of 墨 in
        // Unihan; an object without data gives an empty string, not "0".
        QCOMPARE(hanzi::animationFlag(mo), QStringLiteral("15"));
        QCOMPARE(hanzi::animationFlag(QJsonObject()), QString());
    }
};

MOZHI_TEST_MAIN(TestLexiconHanzi)
#include "tst_lexicon_hanzi.moc"
