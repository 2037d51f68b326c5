// The language engine's readings as data, for the program's 汉字转拼音 page.
#include "lookup/Language.h"
#include "lookup/Polyphones.h"
#include "site/Routes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace mozhi::site::pages {

namespace {

// A numbered syllable in the form asked for: marks, numbers, or letters alone (ü kept).
QString inForm(const QString& numbered, const QString& tone) {
    // An empty syllable must leave before the tone digit is swapped: with "none", chopping nothing
    // and adding '5' would give "5" as a reading.
    if (numbered.isEmpty())
        return numbered;
    if (tone == QLatin1String("num"))
        return numbered;
    // The last character is taken to be the tone digit. It is replaced by 5, the neutral tone,
    // which carries no mark, so "hao3" goes to marked() as "hao5" and comes back as "hao".
    if (tone == QLatin1String("none"))
        return language::marked(numbered.chopped(1) + QLatin1Char('5'));
    return language::marked(numbered);
}

} // namespace

// The items as the page's own library gives them ("all"): one per character, with its origin,
// whether it is Chinese, its reading, and every reading it has; the page draws both alike.
Page pinyin(const QString& text, const QString& tone) {
    const std::shared_ptr<const language::Engine> engine = language::shared();
    const language::Reading r = language::read(*engine, text);
    QJsonArray items;
    auto other = [&](QStringView part) {
        for (qsizetype i = 0; i < part.size();) {
            // A surrogate pair makes one item of two units. A surrogate without its partner is
            // taken as a single unit, so the loop still moves on.
            const qsizetype units = part[i].isHighSurrogate() && i + 1 < part.size() ? 2 : 1;
            items.append(QJsonObject{{QStringLiteral("origin"), part.mid(i, units).toString()},
                                     {QStringLiteral("isZh"), false}});
            i += units;
        }
    };
    // r.pieces and r.syllables run in parallel: the same index p picks a piece and its readings.
    for (std::size_t p = 0; p < r.pieces.size(); ++p) {
        const segment::Piece& piece = r.pieces[p];
        const QStringView part = QStringView(text).mid(piece.start, piece.length);
        if (piece.kind != segment::Kind::Word && piece.kind != segment::Kind::Unknown) {
            other(part);
            continue;
        }
        const QStringList syllables = r.syllables[p].split(QLatin1Char(' '));
        // Counts ideographs, not units: k moves on only when a reading is used, so another
        // character inside the piece does not shift the readings after it.
        qsizetype k = 0;
        for (qsizetype i = 0; i < part.size();) {
            const qsizetype units = part[i].isHighSurrogate() && i + 1 < part.size() ? 2 : 1;
            const char32_t c = units == 2 ? QChar::surrogateToUcs4(part[i], part[i + 1]) : part[i].unicode();
            if (!segment::isIdeograph(c)) {
                other(part.mid(i, units));
                i += units;
                continue;
            }
            // value() gives an empty string when there are fewer syllables than ideographs, where
            // an index would run past the end.
            const QString reading = inForm(syllables.value(k++), tone);
            QJsonArray all;
            QStringList readings =
                engine->model() ? engine->model()->readingsOf(engine->words().fold(c)) : QStringList();
            for (const QString& one : readings) {
                // Duplicates are judged after the conversion, since different readings can end
                // alike: with "none", "hao3" and "hao4" both become "hao" and are listed once.
                const QString form = inForm(language::numberedSyllables(one).value(0), tone);
                if (!form.isEmpty() && !all.contains(form))
                    all.append(form);
            }
            // Keeps the chosen reading among those listed even when the model is absent or does
            // not know it; it then comes first.
            if (!all.contains(reading))
                all.prepend(reading);
            items.append(QJsonObject{{QStringLiteral("origin"), part.mid(i, units).toString()},
                                     {QStringLiteral("isZh"), true},
                                     {QStringLiteral("pinyin"), reading},
                                     {QStringLiteral("polyphonic"), all}});
            i += units;
        }
    }
    Page page;
    page.contentType = "application/json; charset=utf-8";
    page.body = QJsonDocument(QJsonObject{{QStringLiteral("items"), items}}).toJson(QJsonDocument::Compact);
    // Makes handleRequest() send the header that lets scripts of another origin read this answer.
    page.anyOrigin = true;
    return page;
}

} // namespace mozhi::site::pages
