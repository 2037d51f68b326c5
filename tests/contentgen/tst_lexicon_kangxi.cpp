/*
 * Tests the code that turns the Kangxi dictionary's transcription and the Unihan fields into
 * entries, and that links index characters to those entries. Nearly all input is built in place as
 * short XML volumes, field values and small tables; the last test alone reads a sample file.
 * Parsed entries are flattened to one line each, so a whole volume compares as a list of strings.
 * The page number passes through the parser by reference and is checked as a second result. The
 * tests share no state.
 */
#include "TestMain.h"
#include "base/Text.h"
#include "lexicon/Formats.h"
#include "lexicon/Kangxi.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

using namespace mozhi::contentgen;

namespace {

// An entry in one line: headword|volume|page|strokes|variants|text (senses joined by "/",
// sections by "//").
QString shown(const kangxi::TextEntry& e) {
    // joinSections puts one line break between senses and two between sections, so replacing each
    // break with "/" gives "/" and "//". A stroke count that the volume does not give shows up as
    // -1.
    QString text = kangxi::joinSections(e.sections);
    text.replace(QStringLiteral("\n"), QStringLiteral("/"));
    return QStringList{e.headword, e.volume, QString::number(e.page), QString::number(e.strokes), e.variants, text}
        .join(QLatin1Char('|'));
}

// A character above U+FFFF takes two UTF-16 units and does not fit in one QChar, so the string is
// built from the code point.
QString utf32(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

// The reverse of utf32 for a whole text: toUcs4 joins surrogate pairs, so each list item is one
// full character.
QList<char32_t> chars(const QString& text) {
    QList<char32_t> out;
    for (const uint c : text.toUcs4())
        out << char32_t(c);
    return out;
}

} // namespace

class TestLexiconKangxi : public QObject {
    Q_OBJECT

private slots:
    // Stroke counts of the radical table as the Kangxi dictionary gives them, where modern
    // counts differ (廴 瓦 禸 鬼 鼎 龜) and at the edges of the sections.
    void radicalStrokes_data() {
        // The number is the radical's place in the table, 1 to 214; anything outside gives 0
        // instead of an out-of-range read. Radicals 6 and 7 lie on the two sides of a border
        // between stroke groups, where a table shifted by one would show.
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("strokes");
        QTest::newRow("一") << 1 << 1;
        QTest::newRow("亅, last of one stroke") << 6 << 1;
        QTest::newRow("二") << 7 << 2;
        QTest::newRow("土") << 32 << 3;
        QTest::newRow("廴") << 54 << 3;
        QTest::newRow("心") << 61 << 4;
        QTest::newRow("瓦") << 98 << 5;
        QTest::newRow("禸") << 114 << 5;
        QTest::newRow("行") << 144 << 6;
        QTest::newRow("鬼") << 194 << 10;
        QTest::newRow("魚") << 195 << 11;
        QTest::newRow("黑") << 203 << 12;
        QTest::newRow("鼎") << 206 << 13;
        QTest::newRow("齒") << 211 << 15;
        QTest::newRow("龜") << 213 << 16;
        QTest::newRow("龠") << 214 << 17;
        QTest::newRow("no radical 0") << 0 << 0;
        QTest::newRow("no radical 215") << 215 << 0;
    }
    void radicalStrokes() {
        QFETCH(int, number);
        QTEST(kangxi::radicalStrokes(number), "strokes");
    }

    void pageOrder_data() {
        // The order is the page times 100 plus the first two decimals: 0238.400 gives 238 * 100 +
        // 40 = 23840. The third decimal must be 0; a 1 marks a virtual position, where the
        // character would stand but is not printed. No usable value gives -1.
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("order");
        QTest::newRow("墨, in the dictionary proper") << "0238.400" << 23840;
        QTest::newRow("first character") << "0075.010" << 7501;
        QTest::newRow("virtual position only") << "1254.171" << -1;
        QTest::newRow("first value proper") << "0100.020 0200.031" << 10002;
        // The first value ends in 1 and is passed over, so the second counts: 200 * 100 + 3 =
        // 20003.
        QTest::newRow("second value proper") << "0100.021 0200.030" << 20003;
        // The last digit is 0, yet page 0 does not exist in the dictionary, so this is no position
        // either.
        QTest::newRow("page 0 of a compatibility ideograph") << "0000.900" << -1;
        QTest::newRow("malformed") << "75.01" << -1;
    }
    void pageOrder() {
        QFETCH(QString, value);
        QTEST(kangxi::pageOrder(value), "order");
    }

    void hanyuReadings_data() {
        // Each value is a place, a colon and readings split by commas, with spaces between places.
        // The places are dropped and the readings kept in order, each once: yī,yí and then yí give
        // "yī, yí".
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readings");
        QTest::newRow("one place, two readings") << "10487.030:mò,mèi"
                                                 << "mò, mèi";
        QTest::newRow("two places, a reading repeated") << "10001.010:yī,yí 10002.030:yí"
                                                        << "yī, yí";
        QTest::newRow("none") << ""
                              << "";
    }
    void hanyuReadings() {
        QFETCH(QString, value);
        QTEST(kangxi::hanyuReadings(value), "readings");
    }

    void variantCharacters_data() {
        // Code points are written as U+ and hex digits, separated by spaces. The characters come
        // out in the order given, each once, and what follows "<" is ignored.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("characters");
        QTest::newRow("two, one twice") << "U+4E7E U+5E72 U+4E7E"
                                        << "乾干";
        QTest::newRow("extension B") << "U+2A6D6" << QString::fromUcs4(U"\U0002A6D6");
        QTest::newRow("with a source") << "U+5E72<kMatthews"
                                       << "干";
        // U+D800 is half of a surrogate pair and U+110000 lies above the last code point,
        // U+10FFFF; neither is a character. They are skipped without losing the valid one after
        // them.
        QTest::newRow("a surrogate and beyond Unicode left out") << "U+D800 U+110000 U+5E72"
                                                                 << "干";
        QTest::newRow("not a code point") << "5E72"
                                          << "";
    }
    void variantCharacters() {
        QFETCH(QString, value);
        QTEST(kangxi::variantCharacters(value), "characters");
    }

    // A volume file as the transcription writes it: sections at <ph/>, senses at <d/>, glyph
    // pictures kept as references, the headings that are no entry left out.
    void parseVolume_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("lastPage");
        // Only page breaks of the twsj edition move the page: 0003 gives 3, and the wyd break
        // after it changes nothing. A wh whose unicode is blank is a heading, so it and its text
        // give no entry. The strokes come from ps, 一部0畫 giving 0, and the ch characters inside an
        // become the variants, without the note between them.
        QTest::newRow("sections and senses")
            << "kx01-01-01.xml"
            << "<xml><pb ed=\"twsj\" id=\"0002\"/><wh unicode=\" \">子集目次頁</wh><t>（頁0002）</t>"
               "<pb ed=\"twsj\" id=\"0003\"/><pb ed=\"wyd\" id=\"001a\"/><juan n=\"01-01-01\">子集上</juan>"
               "<part>一部</part><wh unicode=\"4E00\">一</wh>\n<sc n=\"1\"/>\n<ps n=\"一部0畫\"/>\n<zy>ㄧ-</zy>\n"
               "<an><ch unicode=\"00\">弌</ch><note n=\"(案，異體) --\"/><ch unicode=\"00\">弍</ch></an>\n<t>\n"
               "<ph/>《唐韻》：於悉切。\n<d/>又，同也。\n<d/>又，少也。\n<ph/>《韻補》叶於利切。\n</t>\n"
               "<wh unicode=\"4E01\">丁</wh><ps n=\"一部1畫\"/><t><ph/>當經切。</t></xml>"
            << QStringList{"一|子集上|3|0|弌弍|《唐韻》：於悉切。/又，同也。/又，少也。//《韻補》叶於利切。",
                           "丁|子集上|3|1||當經切。"}
            << 3;
        // The remark after the headword becomes a section of its own ahead of the text. Notes lose
        // the trailing "--" and get full-width brackets. Volumes numbered 03 carry 備考 before their
        // name, as those numbered 02 carry 補遺. With no page break in the file, the entry stands on
        // page 1400, where the file before ended.
        QTest::newRow("glyphs in the headword, the text, a note and a remark")
            << "kx03-05.xml"
            << "<xml><juan n=\"03-05\">辰集</juan><wh unicode=\"2AC55\">&kxr-01629;</wh>（原作&kxr-01629;）\n"
               "<ps n=\"木部6畫\"/><t><d/>《說文》作&kxr-00145;<note n=\"(案，&kxr-01087;，頁86) --\"/>。</t></xml>"
            << QStringList{"&kxr-01629;|備考 "
                           "辰集|1400|6||（原作&kxr-01629;）//《說文》作&kxr-00145;（案，&kxr-01087;，頁86）。"}
            << 1400;
        // The edition suffix is cut from the reference, so both pictures lead to the same glyph
        // number. No ps means strokes -1, and no juan an empty volume.
        QTest::newRow("a picture of another edition is the same glyph")
            << "kx01-07-03.xml"
            << "<xml><wh unicode=\"2A868\">磰</wh>（原作&kxr-00251-twsj;）<t><ph/>音榼。</t></xml>"
            << QStringList{"磰||1400|-1||（原作&kxr-00251;）//音榼。"} << 1400;
        // A <d/> before any <ph/> starts the first section and leaves no empty one in front. <dd/>
        // separates senses just as <d/> does, and the byte-order mark is removed from the text.
        QTest::newRow("senses before any reading, <dd/>, a byte-order mark, the 補遺")
            << "kx02-01.xml"
            << QString("<xml><juan n=\"02-01\">子集</juan><wh unicode=\"5BC2\">寂</wh><t>\n<d/>\uFEFF《集韻》：上。\n"
                       "<dd/>《說文》同寂。\n</t></xml>")
            << QStringList{"寂|補遺 子集|1400|-1||《集韻》：上。/《說文》同寂。"} << 1400;
        // Two entries of the data carry their reading or strokes inside the text.
        QTest::newRow("reading and strokes inside the text")
            << "kx01-08-03.xml"
            << "<xml><wh unicode=\"2339C\">𣎜</wh><t>\n<sc n=\"17\"/>\n<ps n=\"肉部13畫\"/>\n<zy>ㄧㄣˋ</zy>\n"
               "<d/>古文孕字。\n<d/>又，或作𡢘。\n</t></xml>"
            << QStringList{"𣎜||1400|13||古文孕字。/又，或作𡢘。"} << 1400;
        // With the "--" after the closing quote the element is not well-formed XML, yet it has to
        // be read as a note. Other faults of form stop the parser, as malformedVolume checks.
        QTest::newRow("a note that ends outside its quotation marks")
            << "kx01-04-02.xml"
            << "<xml><wh unicode=\"638A\">掊</wh><t>\n<ph/>《說文》──父溝切<note n=\"案，此為注文\" "
               "--/>──本作㧵。\n</t></xml>"
            << QStringList{"掊||1400|-1||《說文》──父溝切（案，此為注文）──本作㧵。"} << 1400;
        // This wh has no unicode attribute, so it and the text after it are skipped, while the
        // page break still moves the page to 1560.
        QTest::newRow("the last page is no entry")
            << "kx03-12.xml"
            << "<xml><part>全本完</part><wh wid=\"057\">1559頁全本完</wh><pb ed=\"twsj\" id=\"1560\"/>"
               "<t>◎全本1559頁。</t></xml>"
            << QStringList{} << 1560;
    }
    // The page goes into parseVolume by reference: its old value holds until the first page break,
    // and at the end it carries the last page on to the next file. Volumes therefore have to be
    // parsed in order with the same variable.
    void parseVolume() {
        QFETCH(QString, file);
        QFETCH(QString, xml);
        // The file before ended on page 1400.
        int page = 1400;
        QStringList entries;
        for (const kangxi::TextEntry& e : kangxi::parseVolume(xml.toUtf8(), file, page))
            entries << shown(e);
        QTEST(entries, "entries");
        QTEST(page, "lastPage");
    }

    // A file that is not well formed stops the build with its name and the place as written
    // (the glyph references before the fault on the same line do not shift the column).
    void malformedVolume_data() {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("place");
        QTest::newRow("an element not closed") << "<xml>\n<wh unicode=\"4E00\">一</xh>\n</xml>"
                                               << "kx01-01-01.xml:2:25: ";
        QTest::newRow("an undeclared entity") << "<xml>\n<t>甲&nbsp;乙</t>\n</xml>"
                                              << "kx01-01-01.xml:2:10: ";
        // The glyph reference takes 11 columns as written: <t> ends at 3, the reference at 14, 甲
        // is 15 and the ; of &foo; is 20. If the parser replaces references before reading, it has
        // to map the column back.
        QTest::newRow("after a glyph on the same line") << "<xml>\n<t>&kxr-00001;甲&foo;</t>\n</xml>"
                                                        << "kx01-01-01.xml:2:20: ";
        // Just the line is fixed here; the column is left open.
        QTest::newRow("cut short") << "<xml>\n<wh unicode=\"4E00\">一</wh><t>"
                                   << "kx01-01-01.xml:2:";
    }
    void malformedVolume() {
        QFETCH(QString, xml);
        QFETCH(QString, place);
        try {
            int page = 0;
            kangxi::parseVolume(xml.toUtf8(), QStringLiteral("kx01-01-01.xml"), page);
            // Reached only if parseVolume returns normally; without it, a parser that accepted the
            // broken file would pass the test.
            QFAIL("no error");
        } catch (const std::runtime_error& e) {
            // Only the start is compared, since the rest of the message is free wording. The full
            // message is printed when the check fails.
            QVERIFY2(QString::fromStdString(e.what()).startsWith(place), e.what());
        }
    }

    void glyphNumbers_data() {
        // A reference counts only with exactly five digits directly before the semicolon, so 145,
        // 001450 and 0014a are all passed over. The numbers stay strings, which keeps their
        // leading zeros.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("in order, each once")
            << "甲&kxr-00145;乙&kxr-01087;丙&kxr-00145;" << QStringList{"00145", "01087"};
        QTest::newRow("not five digits") << "&kxr-145;&kxr-001450;&kxr-0014a;" << QStringList{};
        QTest::newRow("none") << "《說文》" << QStringList{};
    }
    void glyphNumbers() {
        QFETCH(QString, text);
        QTEST(kangxi::glyphNumbers(text), "numbers");
    }

    // The character's own values in the order of the fields, then those that name it.
    // What the less common characters' set gives as the same character: "same" and "variant" of
    // every sense, each once; cross-references of other kinds are not the same character.
    void sameCharacters() {
        const QJsonObject qing = QJsonDocument::fromJson(R"({"char":"淸","pronunciations":[
            {"pinyin":"qīng","explanations":[{"same":"清"},{"content":"水名。","variant":"清"}]},
            {"pinyin":"jìng","explanations":[{"variant":"凊𠘧"},{"modern":"靜"},{"simplified":"净"}]}]})")
                                     .object();
        // 清 occurs as "same" and as "variant" but is listed once. "凊𠘧" holds two characters, the
        // second above U+FFFF, so values have to be split by code point. 靜 and 净 come under
        // "modern" and "simplified" and stay out. The extra brackets keep the commas in the braces
        // from splitting the macro's arguments.
        QCOMPARE(kangxi::sameCharacters(qing), (QList<char32_t>{U'清', U'凊', U'\U00020627'}));
        // An object without "pronunciations" gives an empty list, not an error.
        QCOMPARE(kangxi::sameCharacters(QJsonObject{{"char", "一"}}), QList<char32_t>{});
    }

    void variantsOf() {
        // For 个 the first table gives 個 and 箇; the second adds nothing, as 箇 is already there and
        // a character is not its own variant. Those that name it come last, in code point order: 丫
        // (U+4E2B) before 亇 (U+4E87), although the list here has them the other way round.
        const kangxi::VariantTable traditional{{U'个', {U'個', U'箇'}}};
        const kangxi::VariantTable z{{U'个', {U'箇', U'个'}}, {U'清', {U'淸'}}};
        const QHash<char32_t, QList<char32_t>> namedBy{{U'个', {U'亇', U'丫'}}};
        QCOMPARE(kangxi::variantsOf(U'个', {&traditional, &z}, namedBy), chars("個箇丫亇"));
        QCOMPARE(kangxi::variantsOf(U'清', {&traditional, &z}, namedBy), chars("淸"));
        QCOMPARE(kangxi::variantsOf(U'一', {&traditional, &z}, namedBy), QList<char32_t>{});
    }

    // Which entries give an index character its text, and how.
    void linkText_data() {
        // The numbers in the entries column are positions in the index that linkText builds below,
        // counted from 0. Matches are tried from strong to weak: headword, then variants, then the
        // unicode attribute.
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("strokes");
        QTest::addColumn<QString>("variants");
        QTest::addColumn<QList<int>>("entries");
        QTest::addColumn<int>("match");
        const int none = -1;
        QTest::newRow("its own headword") << "一" << 0 << "" << QList<int>{0} << int(kangxi::TextMatch::Headword);
        QTest::newRow("printed twice, both in text order")
            << "墨" << 12 << "" << QList<int>{5, 6} << int(kangxi::TextMatch::Headword);
        // The headword of entry 4 is U+2F833, a compatibility form of 卿 (U+537F). It counts as a
        // headword match, not as the weaker attribute match.
        QTest::newRow("a compatibility ideograph for the headword")
            << "卿" << 8 << "" << QList<int>{4} << int(kangxi::TextMatch::Headword);
        QTest::newRow("its own headword before a variant's")
            << "一" << 0 << "淸" << QList<int>{0} << int(kangxi::TextMatch::Headword);
        // 凊 comes first but has no entry, so 淸 supplies entry 1.
        QTest::newRow("the first variant that has a text")
            << "清" << 8 << "凊淸" << QList<int>{1} << int(kangxi::TextMatch::Variant);
        QTest::newRow("a glyph picture's attribute")
            << utf32(U'\U0002AC55') << 6 << "" << QList<int>{3} << int(kangxi::TextMatch::Attribute);
        // The headword of entry 7 is 屏, but its attribute 5C5B is 屛. Such an attribute is believed
        // only if the stroke counts agree: 8 and 8 here, while the next row asks with 7 and gets
        // nothing.
        QTest::newRow("an attribute that agrees in strokes")
            << "屛" << 8 << "" << QList<int>{7} << int(kangxi::TextMatch::Attribute);
        QTest::newRow("an attribute that does not agree") << "屛" << 7 << "" << QList<int>{} << none;
        // 才 carries 2A789, another character's code point.
        QTest::newRow("a wrong attribute") << utf32(U'\U0002A789') << 2 << "" << QList<int>{} << none;
        QTest::newRow("nothing") << "凊" << 8 << "" << QList<int>{} << none;
    }
    void linkText() {
        QFETCH(QString, character);
        QFETCH(int, strokes);
        QFETCH(QString, variants);
        QFETCH(QList<int>, entries);
        QFETCH(int, match);
        auto entry = [](const QString& headword, const QString& unicode, int strokes) {
            kangxi::TextEntry e;
            e.headword = headword;
            e.unicode = unicode;
            e.strokes = strokes;
            return e;
        };
        // The table refers to these entries by position, so add new ones at the end; inserting one
        // earlier shifts the expected numbers.
        const kangxi::TextIndex index({entry("一", "4E00", 0), entry("淸", "6DF8", 8), entry("才", "2A789", 0),
                                       entry("&kxr-01629;", "2AC55", 6), entry(utf32(U'\U0002F833'), "537F", 8),
                                       entry("墨", "58A8", 12), entry("墨", "58A8", 12), entry("屏", "5C5B", 8)});
        // Taking the first code point, not the first QChar, keeps characters such as U+2AC55
        // whole.
        const auto link = kangxi::linkText(index, character.toUcs4().value(0), strokes, chars(variants));
        QCOMPARE(link ? link->entries : QList<int>{}, entries);
        QCOMPARE(link ? int(link->match) : -1, match);
    }

    // The sample's characters in page order: 一 丁 七 … with 这 (virtual) left out.
    void samplePageOrder() {
        const auto fields = formats::parseUnihan(
            readText(MOZHI_SAMPLES "/lexicon/share/unicode/Unihan_DictionaryIndices.txt"), {"kKangXi"});
        // Pairs sort by their first member, so the page order has to come before the character.
        // The character decides only between equal positions.
        QList<std::pair<int, char32_t>> proper;
        const auto& values = fields.value("kKangXi");
        // A negative order means the character is not printed in the dictionary; letting it
        // through would put it ahead of page 1.
        for (auto it = values.begin(); it != values.end(); ++it)
            if (kangxi::pageOrder(it.value()) >= 0)
                proper.append({kangxi::pageOrder(it.value()), it.key()});
        std::sort(proper.begin(), proper.end());
        QString text;
        for (const auto& p : proper)
            text += QString::fromUcs4(&p.second, 1);
        QCOMPARE(text, QStringLiteral("一丁七上不乀乾八卿土墨好心意我水江行這黑"));
    }
};

MOZHI_TEST_MAIN(TestLexiconKangxi)
#include "tst_lexicon_kangxi.moc"
