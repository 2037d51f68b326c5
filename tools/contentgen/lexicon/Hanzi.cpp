// The character files: "hanzi.edt" (azi, zipy, zibs, py, bs) and "hanzi.dbf" (bzi), one record
// per GBK hanzi, from Unihan, the Rime Wubi and stroke tables, the Wubi 98 table, pinyin-pro,
// cnchar, hanzi-writer-data, mapull/chinese-dictionary, the jingmo character set and CC-CEDICT.

#include "lexicon/Hanzi.h"

#include "base/Text.h"
#include "lexicon/Lexicon.h"
#include "lexicon/Pinyin.h"
#include "store/Gbk.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <tuple>

namespace mozhi::contentgen {

namespace hanzi {

namespace {

// Line breaks inside stored texts, as in every content file.
const QString lineBreak = QStringLiteral("\n");

// Takes a full code point, so that a character beyond U+FFFF becomes a surrogate pair in one
// string. The text made here is also the key under which the sources keyed by character are looked
// up.
QString charText(char32_t cp) {
    return QString::fromUcs4(&cp, 1);
}

// Trimming, lower case and NFC bring readings from different sources to one spelling, so that "Mò"
// and a decomposed "mò" count as the same. The first occurrence keeps its place, which makes the
// order of the calls the order of preference; empty items are dropped.
void appendUnique(QStringList& list, const QStringList& more) {
    for (const QString& r : more) {
        const QString n = r.trimmed().toLower().normalized(QString::NormalizationForm_C);
        if (!n.isEmpty() && !list.contains(n))
            list << n;
    }
}

// Every string of an explanation object in document order ("pinyin" keys are headings, not text).
void collectStrings(const QJsonValue& value, QStringList& out) {
    // Walks strings, arrays and objects recursively. Of an object it visits the three keys named
    // below, in that fixed order and not in the order of the file; text under other keys is left
    // out, and so are strings that are empty after cleaning.
    if (value.isString()) {
        const QString s = cleanExplanation(value.toString());
        if (!s.isEmpty())
            out << s;
    } else if (value.isArray()) {
        for (const QJsonValue& v : value.toArray())
            collectStrings(v, out);
    } else if (value.isObject()) {
        const QJsonObject o = value.toObject();
        for (const QString& key :
             {QStringLiteral("contents"), QStringLiteral("details"), QStringLiteral("explanations")})
            if (o.contains(key))
                collectStrings(o.value(key), out);
    }
}

} // namespace

bool isGbkHanzi(char32_t cp) {
    // U+3007 is the ideographic zero 〇, which lies outside the ideograph blocks and so needs a
    // test of its own. The other ranges are wide on purpose: the encoded bytes decide below which
    // of their characters GBK really has.
    const bool ideograph = cp == 0x3007 || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF);
    if (!ideograph)
        return false;
    // Two bytes in GB18030, outside FE50-FEA0, where GB18030 placed ideographs that GBK lacks.
    const QByteArray b = gbk::encode(charText(cp));
    // The size is tested first, so the byte accesses that follow stay in range. A four-byte
    // GB18030 code fails here, which removes ideographs that GB18030 can express and GBK cannot.
    return b.size() == 2 && uchar(b.at(0)) >= 0x81 && uchar(b.at(1)) >= 0x40 &&
           !(uchar(b.at(0)) == 0xFE && uchar(b.at(1)) >= 0x50 && uchar(b.at(1)) <= 0xA0);
}

// The order of this list matters beyond display: buildHanzi numbers the characters 1, 2, 3… as
// they come, and that number is the id in both azi and bzi. Another order or another set of
// characters changes the ids.
QList<char32_t> gbkHanzi() {
    // GB 2312's hanzi (lead bytes B0 to F7, trail bytes above A0) first, then the others.
    QMap<QByteArray, char32_t> byCode;
    auto take = [&](char32_t from, char32_t to) {
        for (char32_t cp = from; cp <= to; ++cp) {
            if (!isGbkHanzi(cp))
                continue;
            const QByteArray b = gbk::encode(charText(cp));
            const bool gb2312 = uchar(b.at(0)) >= 0xB0 && uchar(b.at(0)) <= 0xF7 && uchar(b.at(1)) >= 0xA1;
            // QMap sorts by key, so the leading "0" or "1" puts the GB 2312 block ahead and the
            // GBK bytes order the characters within each part. 啊 (B0 A1) gets the key "0" B0 A1
            // and precedes 丂 (81 40) with "1" 81 40, although its own bytes are larger.
            byCode.insert((gb2312 ? QByteArray("0") : QByteArray("1")) + b, cp);
        }
    };
    take(0x3007, 0x3007);
    take(0x3400, 0x9FFF);
    take(0xF900, 0xFAFF);
    return byCode.values();
}

// Accepts the shapes of several Unihan fields: "10093.130:xī,lǔ" gives xī and lǔ, with the
// location before the colon removed. A plain "mò" has no colon, so indexOf returns -1 and mid(0)
// keeps the whole item.
QStringList unihanReadings(const QString& value) {
    QStringList out;
    for (const QString& item : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        appendUnique(out, item.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts));
    }
    return out;
}

// The sources are ranked, not simply merged. Where pinyin-pro knows the character, its readings
// lead, kXHC1983 adds what is missing, and the other two lists are ignored. Otherwise kMandarin
// leads, and the last list is a resort for characters that neither Unihan field covers.
QStringList selectReadings(const QStringList& pinyinPro, const QStringList& xhc1983, const QStringList& mandarin,
                           const QStringList& others) {
    QStringList out;
    if (!pinyinPro.isEmpty()) {
        appendUnique(out, pinyinPro);
        appendUnique(out, xhc1983);
        return out;
    }
    appendUnique(out, mandarin);
    appendUnique(out, xhc1983);
    if (out.isEmpty())
        appendUnique(out, others);
    return out;
}

// An explicit radical wins over the one derived from the radical number: "203.3" gives "203",
// which is looked up in the CJKRadicals table. An unknown number gives an empty string, which
// recordOf takes as the cue to try char_base.json.
QString radicalFor(const QString& cncharRadical, const QString& rsUnicode, const QHash<QString, QString>& radicals) {
    if (!cncharRadical.isEmpty())
        return cncharRadical;
    return radicals.value(formats::radicalNumberOf(rsUnicode));
}

QString cleanExplanation(QString text) {
    // The small forms of the comma, enumeration comma and colon become the ordinary full-width
    // marks. This has to come before widenPunctuation, which recognises the full-width marks as
    // Chinese neighbours but not the small forms.
    text.replace(QChar(0xFE50), QChar(0xFF0C))
        .replace(QChar(0xFE51), QChar(0x3001))
        .replace(QChar(0xFE55), QChar(0xFF1A));
    text.replace(QStringLiteral("◇"), QStringLiteral("。"));
    // These signs become a semicolon and are not deleted, so the pieces of text on both sides stay
    // apart. One at the start of a text leaves a leading semicolon, which wordList strips again.
    for (const QString& stray : {QStringLiteral("§"), QStringLiteral("♂"), QStringLiteral("╠"), QStringLiteral("∠")})
        text.replace(stray, QStringLiteral("；"));
    text.replace(QStringLiteral(" \n"), QStringLiteral("\n"));
    return text.trimmed();
}

// The basic text comes from the explanations inside each pronunciation, under a heading with its
// pinyin; the detailed text comes from the explanations at the top level of the entry. Either can
// be empty, and recordOf accepts the entry as the common explanation when the basic part has text.
Explanation commonExplanation(const QJsonObject& entry) {
    Explanation e;
    QStringList basic;
    for (const QJsonValue& p : entry.value(QStringLiteral("pronunciations")).toArray()) {
        const QJsonObject po = p.toObject();
        QStringList lines;
        collectStrings(po.value(QStringLiteral("explanations")), lines);
        // Tested before the heading is added, so a pronunciation without any text leaves no bare
        // heading behind.
        if (lines.isEmpty())
            continue;
        basic << QStringLiteral("【%1】").arg(po.value(QStringLiteral("pinyin")).toString().trimmed());
        basic << lines;
    }
    e.basic = basic.join(lineBreak);
    QStringList detailed;
    collectStrings(entry.value(QStringLiteral("explanations")), detailed);
    e.detailed = detailed.join(lineBreak);
    return e;
}

bool isPlaceholder(const QString& text) {
    // Anchored at both ends, so the whole text must be a filler: "义未详。使用频率不高。" and "①." match,
    // while "①黑色" is kept because words follow the number. The circled numbers covered are ① to ⑳.
    // Empty text also counts as a placeholder, so callers that count dropped senses test for
    // emptiness separately.
    static const QRegularExpression placeholder(
        QStringLiteral("^(?:义未详。?(?:使用频率不高。?)?|[\\x{2460}-\\x{2473}][。．.]?)$"));
    return text.trimmed().isEmpty() || placeholder.match(text.trimmed()).hasMatch();
}

// Widens a narrow mark when at least one direct neighbour is Chinese, so English or Latin passages
// keep their punctuation. Full stops and brackets are not in the table and stay as they are;
// isOriginNote therefore has to accept both widths of bracket.
QString widenPunctuation(const QString& text) {
    auto chinese = [](QChar c) {
        // Surrogates count as Chinese because rarer ideographs are stored as pairs, of which a
        // neighbour test sees one half. The null QChar that stands for "no neighbour" at either
        // end of the text falls in none of the ranges.
        const ushort u = c.unicode();
        return (u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF) ||
               c.isSurrogate() || u == 0x201C || u == 0x201D || u == 0x2018 || u == 0x2019 || u == 0x2026;
    };
    static const QString narrow = QStringLiteral(",;:?!");
    static const QString wide = QStringLiteral("，；：？！");
    QString out = text;
    // Neighbours are read from the text being changed, so a widened mark counts as Chinese for the
    // next one: in "墨,," the first comma is widened because of 墨, and the second because of the
    // full-width comma now before it. Each replacement is one QChar for another, so the positions
    // stay valid.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const qsizetype k = narrow.indexOf(out.at(i));
        if (k < 0)
            continue;
        const QChar before = i > 0 ? out.at(i - 1) : QChar();
        const QChar after = i + 1 < out.size() ? out.at(i + 1) : QChar();
        // Keeps the comma inside numbers. With ASCII digits, as in "1,000", the test below would
        // leave it alone anyway; full-width digits lie in U+FF00-U+FFEF and would otherwise cause
        // it to be widened.
        if (k == 0 && before.isDigit() && after.isDigit())
            continue;
        if (chinese(before) || chinese(after))
            out[i] = wide.at(k);
    }
    return out;
}

namespace {

// Cleaning comes first because it creates full-width marks, and these then help widenPunctuation
// to recognise a Chinese context.
QString setText(const QString& text) {
    return widenPunctuation(cleanExplanation(text));
}

// A reading as the entry heads it: the set writes some with the IPA letter ɡ.
QString readingHeading(const QString& pinyin) {
    QString p = pinyin.trimmed();
    // NFC does not turn U+0261 into the letter g, so this needs a replacement of its own;
    // otherwise the same syllable would appear in two spellings among the headings.
    p.replace(QChar(0x0261), QLatin1Char('g'));
    return QStringLiteral("【%1】").arg(p.normalized(QString::NormalizationForm_C));
}

// A sense wholly in brackets is a note on the character's origin: "(形声。从土,朔(sù)声。…)。".
bool isOriginNote(const QString& text) {
    // One closing full stop may follow the bracket. The test looks at the two ends alone and wants
    // brackets of the same width there; setExplanation shows such a note without a sense number.
    QString t = text;
    if (t.endsWith(QStringLiteral("。")))
        t.chop(1);
    return (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) ||
           (t.startsWith(QChar(0xFF08)) && t.endsWith(QChar(0xFF09)));
}

// The sense's cross-reference to another character or word, unless its text already says it.
QString crossReference(const QJsonObject& sense, const QString& content) {
    auto field = [&](const char* key) { return sense.value(QLatin1String(key)).toString().trimmed(); };
    // Three of the keys produce the same wording, so one target named under both "same" and
    // "variant" gives the same text twice, and the check on the result list keeps one. With both
    // set to 升 the function returns 同“升”。
    const struct {
        const char* key;
        const char* before;
        const char* after;
    } kinds[] = {{"same", "同“", "”"},
                 {"variant", "同“", "”"},
                 {"simplified", "同“", "”"},
                 {"modern", "今作“", "”"},
                 {"typo", "“", "”的讹字"}};
    QStringList out;
    for (const auto& kind : kinds) {
        const QString target = field(kind.key);
        // The target is searched together with its quotation marks: a content that already says
        // 同“升” suppresses the reference, while a 升 that merely occurs in a sentence does not.
        if (target.isEmpty() || content.contains(QStringLiteral("“") + target + QStringLiteral("”")))
            continue;
        const QString text = QString::fromUtf8(kind.before) + target + QString::fromUtf8(kind.after);
        if (!out.contains(text))
            out << text;
    }
    return out.isEmpty() ? QString() : out.join(QStringLiteral("，")) + QStringLiteral("。");
}

// "觊幸(希望能侥幸得到)；觊望(非分的希望)": the words of a sense, a filler text ("解释") left out.
QString wordList(const QJsonArray& words) {
    QStringList items;
    for (const QJsonValue& v : words) {
        const QJsonObject w = v.toObject();
        QString word = setText(w.value(QStringLiteral("word")).toString());
        // A stray sign before the word has become a semicolon in cleanExplanation, so "§觊幸"
        // arrives as "；觊幸". Left in place, it would double the separator that joins the items.
        while (word.startsWith(QStringLiteral("；")))
            word = word.mid(1).trimmed();
        if (word.isEmpty())
            continue;
        QString gloss = setText(w.value(QStringLiteral("text")).toString());
        // Final stops go because a closing bracket follows the gloss. They go before the filler
        // test, so that "解释。" is recognised as well and the word then stands without brackets.
        while (gloss.endsWith(QStringLiteral("。")))
            gloss.chop(1);
        if (gloss == QStringLiteral("解释"))
            gloss.clear();
        const QString item = gloss.isEmpty() ? word : word + QLatin1Char('(') + gloss + QLatin1Char(')');
        if (!items.contains(item))
            items << item;
    }
    return items.join(QStringLiteral("；"));
}

} // namespace

// Builds two texts in one pass: the numbered senses of each reading for the basic text, and the
// senses that have quotations or word lists, with these, for the detailed text. It also counts
// what it dropped and sets ownSenses, by which recordOf decides whether the entry may be replaced
// by the simplified form's text.
SetExplanation setExplanation(const QJsonObject& entry) {
    SetExplanation out;
    QStringList basic, detailed;
    const QJsonArray readings = entry.value(QStringLiteral("pronunciations")).toArray();
    for (const QJsonValue& p : readings) {
        const QJsonObject po = p.toObject();
        QStringList senses, details;
        bool quoted = false;
        // Declared inside the loop over the readings, so numbering starts again at 1 under every
        // heading.
        int number = 0;
        for (const QJsonValue& v : po.value(QStringLiteral("explanations")).toArray()) {
            const QJsonObject sense = v.toObject();
            QString content = setText(sense.value(QStringLiteral("content")).toString());
            // Clears the text but does not skip the sense: its references, quotations and words
            // may still be useful and are handled below. A sense that had no text to begin with is
            // not counted as dropped.
            if (sense.value(QStringLiteral("unknown")).toBool() || isPlaceholder(content)) {
                if (!content.isEmpty())
                    ++out.droppedSenses;
                content.clear();
            }
            QStringList quotations;
            for (const QJsonValue& d : sense.value(QStringLiteral("detail")).toArray()) {
                const QString text = setText(d.toObject().value(QStringLiteral("text")).toString());
                const QString book = setText(d.toObject().value(QStringLiteral("book")).toString());
                // A book title alone is no quotation, so the item is dropped and counted even if
                // it names its source.
                if (text.isEmpty()) {
                    ++out.droppedQuotations;
                    continue;
                }
                // The source is appended after "--", unless the text already contains that mark
                // and so presumably names its source itself; a second one would repeat it.
                quotations << (book.isEmpty() || text.contains(QStringLiteral("--"))
                                   ? text
                                   : text + QStringLiteral("--") + book);
            }
            const QString words = wordList(sense.value(QStringLiteral("words")).toArray());
            const QString refer = setText(sense.value(QStringLiteral("refer")).toString());
            // Gets the content after placeholders were cleared, so a dropped text cannot suppress
            // a reference. The reference is put in front of the line further down.
            const QString reference = crossReference(sense, content);
            QString line = content;
            // A reference with no content becomes a sentence, "见“墨”。"; with content it becomes a
            // label in front of it, "〔墨〕…".
            if (!refer.isEmpty())
                line = content.isEmpty() ? QStringLiteral("见“%1”。").arg(refer)
                                         : QStringLiteral("〔%1〕").arg(refer) + content;
            line = reference + line;
            if (line.isEmpty() && quotations.isEmpty() && words.isEmpty())
                continue;
            // The cross-reference is deliberately missing from this condition. A sense that
            // consists of 同“升”。 and nothing else still gives a line, but leaves ownSenses false,
            // so a traditional form can show its simplified form's text instead.
            if (!content.isEmpty() || !refer.isEmpty() || !quotations.isEmpty() || !words.isEmpty())
                out.ownSenses = true;
            const QString example = setText(sense.value(QStringLiteral("example")).toString());
            if (!line.isEmpty()) {
                // Origin notes take no number, so the first real sense after one is still number
                // 1.
                if (isOriginNote(line)) {
                    senses << line;
                } else {
                    const QString speech = sense.value(QStringLiteral("speech")).toString().trimmed();
                    // With the speech 名, the line "黑色颜料。" and the example "墨水", the first sense
                    // reads "1.〈名〉黑色颜料。如：墨水". The number is increased here and not at the top of
                    // the loop, so skipped senses leave no gaps.
                    senses << QString::number(++number) + QLatin1Char('.') +
                                  (speech.isEmpty() ? QString() : QStringLiteral("〈%1〉").arg(speech)) + line +
                                  (example.isEmpty() ? QString() : QStringLiteral("如：") + example);
                }
            }
            if (!quotations.isEmpty() || !words.isEmpty()) {
                // The sense is repeated without its number, so that the quotations under it can be
                // understood without the basic text. The words are introduced by 又如 when
                // quotations precede them and by 如 when they come first.
                if (!line.isEmpty())
                    details << line;
                details << quotations;
                if (!words.isEmpty())
                    details << (quotations.isEmpty() ? QStringLiteral("如：") : QStringLiteral("又如：")) + words;
                quoted = true;
            }
        }
        if (senses.isEmpty() && details.isEmpty())
            continue;
        const QString heading = readingHeading(po.value(QStringLiteral("pinyin")).toString());
        if (!senses.isEmpty())
            basic << heading << senses;
        // The heading is needed to tell readings apart, so an entry with a single pronunciation
        // goes without it here, although the basic text has it.
        if (quoted)
            detailed << (readings.size() > 1 ? QStringList{heading} : QStringList{}) << details;
    }
    out.text.basic = basic.join(lineBreak);
    out.text.detailed = detailed.join(lineBreak);
    return out;
}

QString formsLine(const QString& character, const QString& traditional, const QString& variants) {
    // Compares code points, not QChars, since many variant forms are surrogate pairs and halves
    // must not be compared or printed.
    const QList<uint> self = character.toUcs4();
    QList<uint> shown;
    auto others = [&](const QString& forms) {
        QString out;
        for (const uint cp : forms.toUcs4()) {
            if (self.contains(cp) || QChar::isSpace(cp) || shown.contains(cp))
                continue;
            shown << cp;
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        }
        return out;
    };
    QStringList parts;
    const QString t = others(traditional);
    const QString v = others(variants);
    if (!t.isEmpty())
        parts << QStringLiteral("【繁体】") + t;
    if (!v.isEmpty())
        parts << QStringLiteral("【异体】") + v;
    return parts.join(QStringLiteral("　"));
}

// CC-CEDICT is preferred and the Unihan definition is used when it has no entry. recordOf passes
// an empty simplifiedForm and writes that note itself, because the Chinese text has to stand
// between the note and the glosses.
QString glossExplanation(const QString& simplifiedForm, const QList<formats::CedictEntry>& cedict,
                         const QString& unihanDefinition) {
    QStringList lines;
    if (!simplifiedForm.isEmpty())
        lines << QStringLiteral("【繁体字】简体作「%1」。").arg(simplifiedForm);
    if (!cedict.isEmpty()) {
        lines << formats::cedictGloss(cedict);
    } else if (!unihanDefinition.isEmpty()) {
        lines << QStringLiteral("【英文释义】（据 Unihan）") << unihanDefinition;
    }
    return lines.join(lineBreak);
}

// The flag is the number of strokes as text. Data without strokes, including the empty object that
// results from JSON that does not parse, gives an empty string, which buildHanzi counts as no
// animation.
QString animationFlag(const QJsonObject& writerData) {
    const qsizetype n = writerData.value(QStringLiteral("strokes")).toArray().size();
    return n > 0 ? QString::number(n) : QString();
}

} // namespace hanzi

namespace {

using namespace hanzi;
using formats::firstValue;

// Mixes two kinds of key: the Unihan tables are keyed by code point within each field, most other
// tables by the character as text. recordOf has one lookup helper for each kind.
struct HanziSources {
    formats::UnihanFields readings, irg, variants;
    QHash<QString, QString> radicals, wubi86, wubi98, strokes;
    QJsonObject pinyinPro, cncharChars;
    QHash<QString, int> cncharRadicalStrokes;
    QHash<QString, QJsonObject> charBase, common, set;
    QHash<QString, QList<formats::CedictEntry>> cedictBySimplified, cedictByTraditional;
    QString writerFolder;
};

HanziSources loadHanziSources(const Paths& paths, Report& report) {
    using namespace formats;
    HanziSources s;
    const QString unicode = systemShare(QStringLiteral("unicode"));
    s.readings = parseUnihan(readMaybeCompressed(unicode + QStringLiteral("/Unihan_Readings.txt")),
                             {QStringLiteral("kMandarin"), QStringLiteral("kXHC1983"), QStringLiteral("kHanyuPinyin"),
                              QStringLiteral("kDefinition")});
    s.irg = parseUnihan(
        readMaybeCompressed(unicode + QStringLiteral("/Unihan_IRGSources.txt")),
        {QStringLiteral("kTotalStrokes"), QStringLiteral("kRSUnicode"), QStringLiteral("kCompatibilityVariant")});
    s.variants = parseUnihan(readMaybeCompressed(unicode + QStringLiteral("/Unihan_Variants.txt")),
                             {QStringLiteral("kSimplifiedVariant"), QStringLiteral("kTraditionalVariant")});
    s.radicals = parseCjkRadicals(readText(unicode + QStringLiteral("/CJKRadicals.txt")));
    s.wubi86 = longestCodes(rimeBody(readText(systemShare(QStringLiteral("rime-data/wubi86.dict.yaml")))));
    s.strokes = strokeSequences(rimeBody(readText(systemShare(QStringLiteral("rime-data/stroke.dict.yaml")))));
    s.wubi98 = longestCodes(rimeBody(readText(paths.data + QStringLiteral("/wubi98/wubi98-full.txt"))));
    report.progress(QStringLiteral("  Unihan, Wubi and stroke tables read"));

    s.pinyinPro = readJson(paths.inputs + QStringLiteral("/json/pinyin-pro-chars.json")).object();
    const QJsonObject cnchar = readJson(paths.inputs + QStringLiteral("/json/cnchar-radical.json")).object();
    s.cncharChars = cnchar.value(QStringLiteral("chars")).toObject();
    for (const QJsonValue& v : cnchar.value(QStringLiteral("radicals")).toArray())
        s.cncharRadicalStrokes.insert(v.toObject().value(QStringLiteral("radical")).toString(),
                                      v.toObject().value(QStringLiteral("strokes")).toInt());
    // Here and for the common file a repeated character overwrites the earlier entry, whereas the
    // jingmo files below keep the first one.
    for (const QJsonValue& v : parseObjectLines(readText(paths.data + QStringLiteral("/chars/char_base.json"))))
        s.charBase.insert(v.toObject().value(QStringLiteral("char")).toString(), v.toObject());
    for (const QJsonValue& v : readJson(paths.data + QStringLiteral("/chars/char_common_detail.json")).array())
        s.common.insert(v.toObject().value(QStringLiteral("char")).toString(), v.toObject());
    // The less common characters: characters_2.json to characters_8.json, a character in several
    // files taken from the first.
    const QDir setFolder(paths.data + QStringLiteral("/chars/jingmo"));
    // Sorting by name fixes which file wins for a repeated character. It is an order of text, not
    // of numbers: a characters_10.json would come before characters_2.json.
    const QStringList setFiles = setFolder.entryList({QStringLiteral("characters_*.json")}, QDir::Files, QDir::Name);
    // A missing or empty folder would otherwise look like a set without characters and quietly
    // cost many explanations, so the build stops.
    if (setFiles.isEmpty())
        throw std::runtime_error(("no characters_*.json in " + setFolder.path()).toStdString());
    for (const QString& file : setFiles)
        for (const QJsonValue& v :
             readJson(setFolder.filePath(file)).object().value(QStringLiteral("data")).toArray()) {
            const QString zi = v.toObject().value(QStringLiteral("char")).toString();
            if (!s.set.contains(zi))
                s.set.insert(zi, v.toObject());
        }

    for (const CedictEntry& e : readCedict(paths.inputs + QStringLiteral("/json/cedict_ts.u8"))) {
        // Counts code points, so a single character stored as a surrogate pair qualifies too. An
        // entry 塊 块 is filed under both forms; one whose forms are equal goes into the first table
        // alone, as recordOf consults the second when the first has nothing.
        if (e.simplified.toUcs4().size() == 1)
            s.cedictBySimplified[e.simplified] << e;
        if (e.traditional.toUcs4().size() == 1 && e.traditional != e.simplified)
            s.cedictByTraditional[e.traditional] << e;
    }
    s.writerFolder = paths.inputs + QStringLiteral("/npm/hanzi-writer-data");
    return s;
}

// A missing key or a value that is no array yields an empty list, so callers need no check before
// the lookup.
QStringList jsonStrings(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

// Everything the two files hold about one character.
struct Record {
    QString zi, ucode, bs, wu86, wu98, bishun, swf;
    QString forms; // its traditional and variant forms, each character once
    QStringList readings;
    int bhs = 0;
    Explanation text;
    // Where the explanation comes from; before is what it was without the jingmo set.
    enum Kind { Common, Set, SetReference, Simplified, English, None };
    // The two differ where the jingmo set or a borrowed text supplied the Chinese. They feed the
    // report's comparison and have no influence on the stored rows.
    Kind kind = None, before = None;
    int droppedSenses = 0, droppedQuotations = 0;
};

// A character's own Chinese explanation: the common file's, else the set's.
Explanation chineseOf(const QString& zi, const HanziSources& src) {
    // An entry in the common file decides the matter even if it yields no text; the set is not
    // tried after it. No further variant is followed from here, so borrowing goes one step and
    // cannot loop.
    if (src.common.contains(zi))
        return commonExplanation(src.common.value(zi));
    return src.set.contains(zi) ? setExplanation(src.set.value(zi)).text : Explanation{};
}

bool isEmpty(const Explanation& e) {
    return e.basic.isEmpty() && e.detailed.isEmpty();
}

// Gathers the short fields first, each from a chain of sources, and then the explanation. The
// common file ends the search at once; otherwise the jingmo set, the simplified form's text and
// the English glosses are combined in that order of decision.
Record recordOf(char32_t cp, const HanziSources& src) {
    Record r;
    r.zi = charText(cp);
    // Compatibility ideographs borrow the data of their unified twin where they have none.
    const char32_t twin = formats::codePointOf(src.irg.value(QStringLiteral("kCompatibilityVariant")).value(cp));
    // Without a twin this is the character itself, so the second lookup in byText merely repeats
    // the first and needs no condition.
    const QString twinText = twin ? charText(twin) : r.zi;
    auto unihan = [&](const formats::UnihanFields& f, const char* field) {
        const auto& m = f.value(QLatin1String(field));
        const QString v = m.value(cp);
        return v.isEmpty() && twin ? m.value(twin) : v;
    };
    auto byText = [&](const QHash<QString, QString>& m) {
        const QString v = m.value(r.zi);
        return v.isEmpty() ? m.value(twinText) : v;
    };
    const QJsonObject base = src.charBase.value(r.zi);

    QStringList pinyinPro = jsonStrings(src.pinyinPro.value(r.zi));
    if (pinyinPro.isEmpty())
        pinyinPro = jsonStrings(src.pinyinPro.value(twinText));
    r.readings = selectReadings(
        pinyinPro, unihanReadings(unihan(src.readings, "kXHC1983")), unihanReadings(unihan(src.readings, "kMandarin")),
        unihanReadings(unihan(src.readings, "kHanyuPinyin")) + jsonStrings(base.value(QStringLiteral("pinyin"))));

    r.bishun = byText(src.strokes);
    // toInt gives 0 for missing text, which passes the question on to char_base.json and finally
    // to the stroke sequence. That has one digit per stroke, so "12345" counts as 5.
    r.bhs = firstValue(unihan(src.irg, "kTotalStrokes")).toInt();
    if (r.bhs <= 0)
        r.bhs = base.value(QStringLiteral("strokes")).toInt();
    if (r.bhs <= 0)
        r.bhs = int(r.bishun.size());

    const QJsonArray cnchar = src.cncharChars.value(r.zi).toArray();
    r.bs =
        radicalFor(cnchar.isEmpty() ? QString() : cnchar.at(0).toObject().value(QStringLiteral("radical")).toString(),
                   unihan(src.irg, "kRSUnicode"), src.radicals);
    if (r.bs.isEmpty())
        r.bs = base.value(QStringLiteral("radicals")).toString();

    r.wu86 = byText(src.wubi86);
    r.wu98 = byText(src.wubi98);
    // Upper-case hexadecimal with at least four digits and no prefix: 0x58A8 becomes "58A8".
    r.ucode = QStringLiteral("%1").arg(uint(cp), 4, 16, QLatin1Char('0')).toUpper();
    QFile writer(src.writerFolder + QLatin1Char('/') + r.zi + QStringLiteral(".json"));
    if (writer.open(QIODevice::ReadOnly))
        r.swf = animationFlag(QJsonDocument::fromJson(writer.readAll()).object());

    // The traditional and variant forms: the set's, with Unihan's traditional forms it lacks.
    const QJsonObject setEntry = src.set.value(r.zi);
    QString traditional = setEntry.value(QStringLiteral("traditional")).toString();
    for (const QString& v : unihan(src.variants, "kTraditionalVariant").split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (const char32_t t = formats::codePointOf(v))
            traditional += charText(t);
    const QString variants = setEntry.value(QStringLiteral("variant")).toString();
    const QString forms = formsLine(r.zi, traditional, variants);
    // Holds the raw lists, repetitions included, so that buildHanzi can index them; formsLine
    // removed the repetitions for display only.
    r.forms = traditional + variants;

    if (src.common.contains(r.zi))
        r.text = commonExplanation(src.common.value(r.zi));
    // The English glosses are not added to a common explanation, and before equals kind because
    // the jingmo set played no part in it.
    if (!r.text.basic.isEmpty()) {
        if (!forms.isEmpty())
            r.text.basic = forms + lineBreak + r.text.basic;
        r.kind = r.before = Record::Common;
        return r;
    }
    // A traditional form without Chinese text of its own borrows its simplified form's, under a
    // note; the English glosses follow the Chinese text as a section of their own.
    const char32_t simplifiedCp = formats::codePointOf(firstValue(unihan(src.variants, "kSimplifiedVariant")));
    // Unihan may list a character as its own simplified variant; excluding that avoids a note that
    // points to the character itself and a borrowing from itself.
    const QString simplified = simplifiedCp && simplifiedCp != cp ? charText(simplifiedCp) : QString();
    QList<formats::CedictEntry> glosses = src.cedictBySimplified.value(r.zi);
    // Looked up as a simplified form first. For 塊, which is no simplified form in the entry 塊 块,
    // the traditional table supplies the entries.
    if (glosses.isEmpty())
        glosses = src.cedictByTraditional.value(r.zi);
    const QString english = glossExplanation(QString(), glosses, unihan(src.readings, "kDefinition"));
    r.before = english.isEmpty() ? Record::None : Record::English;

    Explanation chinese;
    bool ownSenses = false;
    if (!setEntry.isEmpty()) {
        const SetExplanation own = setExplanation(setEntry);
        chinese = own.text;
        r.droppedSenses = own.droppedSenses;
        r.droppedQuotations = own.droppedQuotations;
        ownSenses = own.ownSenses;
    }
    // A traditional form whose own text only points to its simplified form ("同“觊”") shows the
    // simplified form's text instead.
    const Explanation borrowed = ownSenses || simplified.isEmpty() ? Explanation{} : chineseOf(simplified, src);
    if (!isEmpty(borrowed)) {
        chinese = borrowed;
        r.kind = Record::Simplified;
    } else if (!isEmpty(chinese)) {
        r.kind = ownSenses ? Record::Set : Record::SetReference;
    } else {
        r.kind = r.before;
    }

    // The order of display is fixed here: forms, the note about the simplified form, Chinese text,
    // English glosses. Empty parts are left out before joining, so no blank lines arise.
    QStringList basic;
    if (!forms.isEmpty())
        basic << forms;
    if (!simplified.isEmpty())
        basic << QStringLiteral("【繁体字】简体作「%1」。").arg(simplified);
    if (!chinese.basic.isEmpty())
        basic << chinese.basic;
    if (!english.isEmpty())
        basic << english;
    r.text.basic = basic.join(lineBreak);
    r.text.detailed = chinese.detailed;
    return r;
}

// The radical picker's rows: each radical with its stroke count, ordered by stroke count, then
// by the number of its Kangxi radical.
QList<std::pair<int, QString>> radicalGroups(const QSet<QString>& used, const HanziSources& src) {
    // The tuple's order is the sort order: strokes, radical number, then code point to settle
    // ties. The set passed in has no order of its own.
    QList<std::tuple<int, int, char32_t, QString>> list;
    for (const QString& radical : used) {
        const char32_t cp = radical.toUcs4().value(0);
        int strokes = firstValue(src.irg.value(QStringLiteral("kTotalStrokes")).value(cp)).toInt();
        if (strokes <= 0)
            strokes = src.cncharRadicalStrokes.value(radical);
        // The apostrophe of a simplified radical is removed so that toInt succeeds: "120'" sorts
        // as 120. Without a number 999 is used, beyond the last radical 214, which puts the
        // radical at the end of its stroke group.
        const QString number =
            formats::radicalNumberOf(src.irg.value(QStringLiteral("kRSUnicode")).value(cp)).remove(QLatin1Char('\''));
        list.append({strokes, number.isEmpty() ? 999 : number.toInt(), cp, radical});
    }
    std::sort(list.begin(), list.end());
    QList<std::pair<int, QString>> out;
    for (const auto& [strokes, number, cp, radical] : std::as_const(list))
        out.append({strokes, radical});
    return out;
}

} // namespace

// Loads everything once, then makes a single pass over the characters that writes the rows and
// collects the syllables and radicals in use. The picker tables come after the pass because they
// list just what occurred in it.
void buildHanzi(const Paths& paths, Report& report) {
    const HanziSources src = loadHanziSources(paths, report);
    ContentWriter edt(paths.out, QStringLiteral("hanzi.edt"));
    ContentWriter dbf(paths.out, QStringLiteral("hanzi.dbf"));
    auto& azi = edt.table(QStringLiteral("azi"),
                          {QStringLiteral("id"), QStringLiteral("zi"), QStringLiteral("py"), QStringLiteral("bs"),
                           QStringLiteral("wu86"), QStringLiteral("wu98"), QStringLiteral("bhs"),
                           QStringLiteral("ucode"), QStringLiteral("bishun"), QStringLiteral("swf")});
    auto& zipy = edt.table(QStringLiteral("zipy"), {QStringLiteral("py"), QStringLiteral("zi"), QStringLiteral("ucode"),
                                                    QStringLiteral("bhs")});
    auto& zibs = edt.table(QStringLiteral("zibs"), {QStringLiteral("bs"), QStringLiteral("zi"), QStringLiteral("ucode"),
                                                    QStringLiteral("bhs")});
    auto& ziti = edt.table(QStringLiteral("ziti"), {QStringLiteral("ti"), QStringLiteral("zi")});
    auto& zifr = edt.table(QStringLiteral("zifr"), {QStringLiteral("zi"), QStringLiteral("fr")});
    // How common a character is: the more of pinyin-pro's modern words it is part of, the
    // commoner (its frequency as a word alone says little: 模 and 墨 are rarely words on their own,
    // and text garbled in encoding makes 銆 look common).
    QHash<QString, int> inWords;
    for (const QString& word :
         formats::readJson(paths.inputs + QStringLiteral("/npm/@pinyin-pro/data/json/modern.json")).object().keys()) {
        // Counts a character once per word, so 天天 adds 1 to 天 and not 2. The figure is a number of
        // words, not of occurrences.
        QSet<char32_t> seen;
        for (const char32_t c : word.toUcs4())
            if (!seen.contains(c)) {
                seen.insert(c);
                ++inWords[charText(c)];
            }
    }
    auto& bzi = dbf.table(QStringLiteral("bzi"), {QStringLiteral("id"), QStringLiteral("jbjs"), QStringLiteral("xxjs")})
                    .mendPairs({QStringLiteral("jbjs"), QStringLiteral("xxjs")});

    QSet<QString> syllables, radicals;
    int id = 0, noReading = 0, noWubi = 0, animated = 0, formRows = 0;
    // The arrays are indexed by Record::Kind and have one slot for each of its six values; a new
    // kind needs longer arrays and a place in the report.
    int kinds[6] = {}, before[6] = {}, droppedSenses = 0, droppedQuotations = 0, unified[6] = {};
    for (const char32_t cp : gbkHanzi()) {
        const Record r = recordOf(cp, src);
        ++id;
        azi.add({id, r.zi, r.readings.join(QLatin1Char(',')), r.bs, r.wu86, r.wu98, r.bhs, r.ucode, r.bishun, r.swf});
        // More words give a smaller rank: 1 word gives 999, 250 words give 750, and 999 or more
        // give 1. The cap keeps the rank above zero. A character found in no word gets no row.
        if (const int words = inWords.value(r.zi))
            zifr.add({r.zi, formats::kUnranked - qMin(words, formats::kUnranked - 1)});
        bzi.add({id, r.text.basic, r.text.detailed});
        // One pinyin index row per toneless reading.
        QStringList plain;
        for (const QString& reading : r.readings) {
            // Readings that differ in tone alone collapse here: mó and mò both give "mo", and the
            // character is listed once under it.
            const QString p = pinyin::plain(reading);
            if (p.isEmpty() || plain.contains(p))
                continue;
            plain << p;
            syllables.insert(p);
            zipy.add({p, r.zi, r.ucode, r.bhs});
        }
        if (!r.bs.isEmpty()) {
            zibs.add({r.bs, r.zi, r.ucode, r.bhs});
            radicals.insert(r.bs);
        }
        QSet<char32_t> listed;
        // Forms that GBK contains are skipped because they have records of their own. The others
        // would have none, so ziti leads from the form to the character that shows it.
        for (const char32_t form : r.forms.toUcs4())
            if (form != cp && !isGbkHanzi(form) && !QChar::isSpace(form) && !listed.contains(form)) {
                listed.insert(form);
                ziti.add({charText(form), r.zi});
                ++formRows;
            }
        noReading += r.readings.isEmpty();
        noWubi += r.wu86.isEmpty();
        animated += !r.swf.isEmpty();
        ++kinds[r.kind];
        ++before[r.before];
        droppedSenses += r.droppedSenses;
        droppedQuotations += r.droppedQuotations;
        if (cp >= 0x4E00 && cp <= 0x9FA5)
            ++unified[r.kind];
    }

    // The pickers: syllables under their initial letter, radicals under their stroke count.
    QStringList sortedSyllables(syllables.begin(), syllables.end());
    // Sorted explicitly because a QSet has no fixed order, and the rows are written in the order
    // of this list.
    std::sort(sortedSyllables.begin(), sortedSyllables.end());
    auto& py = edt.table(QStringLiteral("py"), {QStringLiteral("p"), QStringLiteral("py")});
    for (const QString& s : std::as_const(sortedSyllables))
        py.add({s.left(1), s});
    auto& bs = edt.table(QStringLiteral("bs"), {QStringLiteral("shu"), QStringLiteral("bs")});
    for (const auto& [strokes, radical] : radicalGroups(radicals, src))
        bs.add({strokes, radical});

    edt.finish();
    dbf.finish();
    report.mended(dbf);
    // Borrowed text is not counted as Chinese here but reported separately. The Chinese, borrowed,
    // English and empty counts therefore add up to the number of characters.
    auto chinese = [](const int* k) { return k[Record::Common] + k[Record::Set] + k[Record::SetReference]; };
    report.add(QStringLiteral("hanzi: %1 GBK hanzi, %2 without reading, %3 without Wubi 86, %4 with animation; "
                              "%5 syllables, %6 radicals, %7 forms outside GBK found through their character")
                   .arg(id)
                   .arg(noReading)
                   .arg(noWubi)
                   .arg(animated)
                   .arg(sortedSyllables.size())
                   .arg(radicals.size())
                   .arg(formRows));
    report.add(QStringLiteral("hanzi explanations: %1 Chinese (%2 common file, %3 jingmo with senses, %4 jingmo only "
                              "a cross-reference such as 同“升”), %5 traditional forms showing their simplified "
                              "form's, %6 English only, %7 none; before the jingmo set: %8 Chinese, %9 English only, "
                              "%10 none")
                   .arg(chinese(kinds))
                   .arg(kinds[Record::Common])
                   .arg(kinds[Record::Set])
                   .arg(kinds[Record::SetReference])
                   .arg(kinds[Record::Simplified])
                   .arg(kinds[Record::English])
                   .arg(kinds[Record::None])
                   .arg(chinese(before))
                   .arg(before[Record::English])
                   .arg(before[Record::None]));
    // The second figure leaves out SetReference, so the difference between the first two is the
    // number of characters in this range that have nothing but a cross-reference in Chinese.
    report.add(QStringLiteral("hanzi explanations of the hanzi U+4E00-U+9FA5: %1 Chinese, %2 of them with senses of "
                              "their own; placeholders dropped: %3 senses (义未详, a lone ①), %4 quotations "
                              "without text")
                   .arg(chinese(unified))
                   .arg(unified[Record::Common] + unified[Record::Set])
                   .arg(droppedSenses)
                   .arg(droppedQuotations));
}

} // namespace mozhi::contentgen
