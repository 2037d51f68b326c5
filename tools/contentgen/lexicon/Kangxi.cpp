// "kangxi.db": the characters of the Kangxi dictionary proper in page order, each with its
// Kangxi radical, and the 214 radicals with their stroke counts (Unihan kKangXi, kRSKangXi).

#include "lexicon/Kangxi.h"

#include "base/Text.h"
#include "lexicon/Formats.h"
#include "lexicon/Lexicon.h"

#include <QList>
#include <QVariant>
#include <algorithm>
#include <tuple>

namespace mozhi::contentgen {

namespace kangxi {

int radicalStrokes(int number) {
    // First radical of each stroke-count section of the Kangxi radical table.
    static const int firsts[] = {1, 7, 30, 61, 95, 118, 147, 167, 176, 187, 195, 201, 205, 209, 211, 212, 214};
    if (number < 1 || number > 214)
        return 0;
    int strokes = 0; // the sections run from 1 to 17 strokes
    for (size_t i = 0; i < std::size(firsts); ++i)
        if (number >= firsts[i])
            strokes = int(i) + 1;
    return strokes;
}

int pageOrder(const QString& kangXi) {
    for (const QString& v : kangXi.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // PPPP.CCD
        if (v.size() != 8 || v.at(4) != QLatin1Char('.') || v.at(7) != QLatin1Char('0'))
            continue;
        bool okPage = false, okPos = false;
        const int page = v.left(4).toInt(&okPage);
        const int pos = v.mid(5, 2).toInt(&okPos);
        if (okPage && okPos && page > 0)
            return page * 100 + pos;
    }
    return -1;
}

QString hanyuReadings(const QString& hanyuPinyin) {
    QStringList readings;
    for (const QString& v : hanyuPinyin.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype colon = v.indexOf(QLatin1Char(':'));
        for (const QString& r : v.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!readings.contains(r))
                readings.append(r);
    }
    return readings.join(QStringLiteral(", "));
}

QString variantCharacters(const QString& variants) {
    QString out;
    for (const QString& v : variants.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const char32_t cp = formats::codePointOf(QStringView(v).left(v.indexOf(QLatin1Char('<'))));
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            continue;
        const QString c = QString::fromUcs4(&cp, 1);
        if (!out.contains(c))
            out += c;
    }
    return out;
}

} // namespace kangxi

void buildKangxi(const Paths& paths, Report& report) {
    using namespace formats;
    const QString unicode = systemShare(QStringLiteral("unicode"));
    const UnihanFields indices = parseUnihan(
        readMaybeCompressed(unicode + QStringLiteral("/Unihan_DictionaryIndices.txt")), {QStringLiteral("kKangXi")});
    const UnihanFields rs =
        parseUnihan(readMaybeCompressed(unicode + QStringLiteral("/Unihan_RadicalStrokeCounts.txt")),
                    {QStringLiteral("kRSKangXi")});
    const UnihanFields irg = parseUnihan(readMaybeCompressed(unicode + QStringLiteral("/Unihan_IRGSources.txt")),
                                         {QStringLiteral("kRSUnicode"), QStringLiteral("kTotalStrokes")});
    const UnihanFields readings =
        parseUnihan(readMaybeCompressed(unicode + QStringLiteral("/Unihan_Readings.txt")),
                    {QStringLiteral("kMandarin"), QStringLiteral("kHanyuPinyin"), QStringLiteral("kDefinition")});
    const UnihanFields variants =
        parseUnihan(readMaybeCompressed(unicode + QStringLiteral("/Unihan_Variants.txt")),
                    {QStringLiteral("kTraditionalVariant"), QStringLiteral("kSimplifiedVariant")});
    const QHash<QString, QString> radicals = parseCjkRadicals(readText(unicode + QStringLiteral("/CJKRadicals.txt")));

    QList<std::pair<int, char32_t>> entries;
    const auto& kangXi = indices.value(QStringLiteral("kKangXi"));
    for (auto it = kangXi.begin(); it != kangXi.end(); ++it) {
        const int order = kangxi::pageOrder(it.value());
        if (order >= 0)
            entries.append({order, it.key()});
    }
    std::sort(entries.begin(), entries.end());

    ContentWriter db(paths.out, QStringLiteral("kangxi.db"));
    auto& table =
        db.table(QStringLiteral("kangxi"), {QStringLiteral("id"), QStringLiteral("zi"), QStringLiteral("bs")});
    auto& facts =
        db.table(QStringLiteral("kxzi"),
                 {QStringLiteral("id"), QStringLiteral("page"), QStringLiteral("position"), QStringLiteral("strokes"),
                  QStringLiteral("total"), QStringLiteral("mandarin"), QStringLiteral("hanyu"),
                  QStringLiteral("definition"), QStringLiteral("traditional"), QStringLiteral("simplified")});
    auto field = [](const UnihanFields& fields, const char* name, char32_t cp) {
        return fields.value(QString::fromLatin1(name)).value(cp);
    };
    auto numberOrNull = [](const QString& text) {
        bool ok = false;
        const int n = text.toInt(&ok);
        return ok ? QVariant(n) : QVariant();
    };
    int id = 0, fromUnicode = 0;
    for (const auto& [order, cp] : std::as_const(entries)) {
        QString radicalStroke = firstValue(field(rs, "kRSKangXi", cp));
        QString number = radicalNumberOf(radicalStroke);
        if (number.isEmpty()) {
            radicalStroke = firstValue(field(irg, "kRSUnicode", cp));
            number = radicalNumberOf(radicalStroke).remove(QLatin1Char('\''));
            ++fromUnicode;
        }
        table.add({++id, QString::fromUcs4(&cp, 1), radicals.value(number)});
        const QString extra = radicalStroke.section(QLatin1Char('.'), 1, 1);
        facts.add({id, order / 100, order % 100, numberOrNull(extra),
                   numberOrNull(firstValue(field(irg, "kTotalStrokes", cp))), field(readings, "kMandarin", cp),
                   kangxi::hanyuReadings(field(readings, "kHanyuPinyin", cp)), field(readings, "kDefinition", cp),
                   kangxi::variantCharacters(field(variants, "kTraditionalVariant", cp)),
                   kangxi::variantCharacters(field(variants, "kSimplifiedVariant", cp))});
    }
    auto& kxbs = db.table(QStringLiteral("kxbs"), {QStringLiteral("shu"), QStringLiteral("bs")});
    for (int n = 1; n <= 214; ++n)
        kxbs.add({kangxi::radicalStrokes(n), radicals.value(QString::number(n))});
    db.finish();
    report.add(QStringLiteral("kangxi: %1 characters of the dictionary proper, %2 with the radical of kRSUnicode")
                   .arg(id)
                   .arg(fromUnicode));
}

} // namespace mozhi::contentgen
