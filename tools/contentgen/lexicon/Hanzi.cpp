// The character files: "hanzi.edt" (azi, zipy, zibs, py, bs) and "hanzi.dbf" (bzi), one record
// per GBK hanzi, from Unihan, the Rime Wubi and stroke tables, the Wubi 98 table, pinyin-pro,
// cnchar, hanzi-writer-data, mapull/chinese-dictionary and CC-CEDICT.

#include "lexicon/Hanzi.h"

#include "base/Text.h"
#include "lexicon/Lexicon.h"
#include "lexicon/Pinyin.h"
#include "store/Gbk.h"

#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <tuple>

namespace mozhi::contentgen {

namespace hanzi {

namespace {

// Line breaks inside stored texts, as in every content file.
const QString lineBreak = QStringLiteral("\n");

QString charText(char32_t cp) {
    return QString::fromUcs4(&cp, 1);
}

void appendUnique(QStringList& list, const QStringList& more) {
    for (const QString& r : more) {
        const QString n = r.trimmed().toLower().normalized(QString::NormalizationForm_C);
        if (!n.isEmpty() && !list.contains(n))
            list << n;
    }
}

// Every string of an explanation object in document order ("pinyin" keys are headings, not text).
void collectStrings(const QJsonValue& value, QStringList& out) {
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
    const bool ideograph = cp == 0x3007 || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF);
    if (!ideograph)
        return false;
    // Two bytes in GB18030, outside FE50-FEA0, where GB18030 placed ideographs that GBK lacks.
    const QByteArray b = gbk::encode(charText(cp));
    return b.size() == 2 && uchar(b.at(0)) >= 0x81 && uchar(b.at(1)) >= 0x40 &&
           !(uchar(b.at(0)) == 0xFE && uchar(b.at(1)) >= 0x50 && uchar(b.at(1)) <= 0xA0);
}

QList<char32_t> gbkHanzi() {
    // GB 2312's hanzi (lead bytes B0 to F7, trail bytes above A0) first, then the others.
    QMap<QByteArray, char32_t> byCode;
    auto take = [&](char32_t from, char32_t to) {
        for (char32_t cp = from; cp <= to; ++cp) {
            if (!isGbkHanzi(cp))
                continue;
            const QByteArray b = gbk::encode(charText(cp));
            const bool gb2312 = uchar(b.at(0)) >= 0xB0 && uchar(b.at(0)) <= 0xF7 && uchar(b.at(1)) >= 0xA1;
            byCode.insert((gb2312 ? QByteArray("0") : QByteArray("1")) + b, cp);
        }
    };
    take(0x3007, 0x3007);
    take(0x3400, 0x9FFF);
    take(0xF900, 0xFAFF);
    return byCode.values();
}

QStringList unihanReadings(const QString& value) {
    QStringList out;
    for (const QString& item : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        appendUnique(out, item.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts));
    }
    return out;
}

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

QString radicalFor(const QString& cncharRadical, const QString& rsUnicode, const QHash<QString, QString>& radicals) {
    if (!cncharRadical.isEmpty())
        return cncharRadical;
    return radicals.value(formats::radicalNumberOf(rsUnicode));
}

QString cleanExplanation(QString text) {
    text.replace(QChar(0xFE50), QChar(0xFF0C))
        .replace(QChar(0xFE51), QChar(0x3001))
        .replace(QChar(0xFE55), QChar(0xFF1A));
    text.replace(QStringLiteral("◇"), QStringLiteral("。"));
    for (const QString& stray : {QStringLiteral("§"), QStringLiteral("♂"), QStringLiteral("╠"), QStringLiteral("∠")})
        text.replace(stray, QStringLiteral("；"));
    text.replace(QStringLiteral(" \n"), QStringLiteral("\n"));
    return text.trimmed();
}

Explanation commonExplanation(const QJsonObject& entry) {
    Explanation e;
    QStringList basic;
    for (const QJsonValue& p : entry.value(QStringLiteral("pronunciations")).toArray()) {
        const QJsonObject po = p.toObject();
        QStringList lines;
        collectStrings(po.value(QStringLiteral("explanations")), lines);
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

QString animationFlag(const QJsonObject& writerData) {
    const qsizetype n = writerData.value(QStringLiteral("strokes")).toArray().size();
    return n > 0 ? QString::number(n) : QString();
}

} // namespace hanzi

namespace {

using namespace hanzi;
using formats::firstValue;

struct HanziSources {
    formats::UnihanFields readings, irg, variants;
    QHash<QString, QString> radicals, wubi86, wubi98, strokes;
    QJsonObject pinyinPro, cncharChars;
    QHash<QString, int> cncharRadicalStrokes;
    QHash<QString, QJsonObject> charBase, common;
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
                             {QStringLiteral("kSimplifiedVariant")});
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
    for (const QJsonValue& v : parseObjectLines(readText(paths.data + QStringLiteral("/chars/char_base.json"))))
        s.charBase.insert(v.toObject().value(QStringLiteral("char")).toString(), v.toObject());
    for (const QJsonValue& v : readJson(paths.data + QStringLiteral("/chars/char_common_detail.json")).array())
        s.common.insert(v.toObject().value(QStringLiteral("char")).toString(), v.toObject());

    for (const CedictEntry& e : readCedict(paths.inputs + QStringLiteral("/json/cedict_ts.u8"))) {
        if (e.simplified.toUcs4().size() == 1)
            s.cedictBySimplified[e.simplified] << e;
        if (e.traditional.toUcs4().size() == 1 && e.traditional != e.simplified)
            s.cedictByTraditional[e.traditional] << e;
    }
    s.writerFolder = paths.inputs + QStringLiteral("/npm/hanzi-writer-data");
    return s;
}

QStringList jsonStrings(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

// Everything the two files hold about one character.
struct Record {
    QString zi, ucode, bs, wu86, wu98, bishun, swf;
    QStringList readings;
    int bhs = 0;
    Explanation text;
    enum { Chinese, English, None } kind = None;
};

Record recordOf(char32_t cp, const HanziSources& src) {
    Record r;
    r.zi = charText(cp);
    // Compatibility ideographs borrow the data of their unified twin where they have none.
    const char32_t twin = formats::codePointOf(src.irg.value(QStringLiteral("kCompatibilityVariant")).value(cp));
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
    r.ucode = QStringLiteral("%1").arg(uint(cp), 4, 16, QLatin1Char('0')).toUpper();
    QFile writer(src.writerFolder + QLatin1Char('/') + r.zi + QStringLiteral(".json"));
    if (writer.open(QIODevice::ReadOnly))
        r.swf = animationFlag(QJsonDocument::fromJson(writer.readAll()).object());

    if (src.common.contains(r.zi)) {
        r.text = commonExplanation(src.common.value(r.zi));
        r.kind = Record::Chinese;
    }
    if (r.text.basic.isEmpty()) {
        const char32_t simplified = formats::codePointOf(firstValue(unihan(src.variants, "kSimplifiedVariant")));
        QList<formats::CedictEntry> glosses = src.cedictBySimplified.value(r.zi);
        if (glosses.isEmpty())
            glosses = src.cedictByTraditional.value(r.zi);
        r.text.basic = glossExplanation(simplified && simplified != cp ? charText(simplified) : QString(), glosses,
                                        unihan(src.readings, "kDefinition"));
        r.kind = r.text.basic.contains(QStringLiteral("【英文释义】")) ? Record::English : Record::None;
    }
    return r;
}

// The radical picker's rows: each radical with its stroke count, ordered by stroke count, then
// by the number of its Kangxi radical.
QList<std::pair<int, QString>> radicalGroups(const QSet<QString>& used, const HanziSources& src) {
    QList<std::tuple<int, int, char32_t, QString>> list;
    for (const QString& radical : used) {
        const char32_t cp = radical.toUcs4().value(0);
        int strokes = firstValue(src.irg.value(QStringLiteral("kTotalStrokes")).value(cp)).toInt();
        if (strokes <= 0)
            strokes = src.cncharRadicalStrokes.value(radical);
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
    auto& bzi = dbf.table(QStringLiteral("bzi"), {QStringLiteral("id"), QStringLiteral("jbjs"), QStringLiteral("xxjs")})
                    .mendPairs({QStringLiteral("jbjs"), QStringLiteral("xxjs")});

    QSet<QString> syllables, radicals;
    int id = 0, noReading = 0, noWubi = 0, animated = 0;
    int kinds[3] = {0, 0, 0};
    for (const char32_t cp : gbkHanzi()) {
        const Record r = recordOf(cp, src);
        ++id;
        azi.add({id, r.zi, r.readings.join(QLatin1Char(',')), r.bs, r.wu86, r.wu98, r.bhs, r.ucode, r.bishun, r.swf});
        bzi.add({id, r.text.basic, r.text.detailed});
        // One pinyin index row per toneless reading.
        QStringList plain;
        for (const QString& reading : r.readings) {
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
        noReading += r.readings.isEmpty();
        noWubi += r.wu86.isEmpty();
        animated += !r.swf.isEmpty();
        ++kinds[r.kind];
    }

    // The pickers: syllables under their initial letter, radicals under their stroke count.
    QStringList sortedSyllables(syllables.begin(), syllables.end());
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
    report.add(QStringLiteral("hanzi: %1 GBK hanzi, %2 without reading, %3 without Wubi 86, %4 with animation; "
                              "explanations: %5 Chinese, %6 English glosses, %7 none; %8 syllables, %9 radicals")
                   .arg(id)
                   .arg(noReading)
                   .arg(noWubi)
                   .arg(animated)
                   .arg(kinds[Record::Chinese])
                   .arg(kinds[Record::English])
                   .arg(kinds[Record::None])
                   .arg(sortedSyllables.size())
                   .arg(radicals.size()));
}

} // namespace mozhi::contentgen
