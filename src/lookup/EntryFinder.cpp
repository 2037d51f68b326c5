/*
 * Finds a word as a headword and returns its entry from one dictionary. The search trims the word,
 * asks the dictionaries in turn and stops at the first that has it. The Chinese ones take the
 * word's number from an index file and then read the texts under that number in a second file; the
 * English one needs a single file. Each statement passes through one method, which picks the
 * connection for the file.
 */
#include "lookup/EntryFinder.h"

#include "store/Catalogue.h"
#include "store/DatabaseError.h"

#include <QRegularExpression>

namespace mozhi::finder {

Finder::Finder() = default;
Finder::~Finder() = default;

// A file as its own access path opens it: the shared connection, or a bound file's own.
RowTable Finder::ask(const QString& file, const QString& sql, const QVariantList& params) {
    if (Catalogue::entry(file).access == AccessPath::Bound) {
        auto it = m_bound.find(file);
        if (it == m_bound.end())
            it = m_bound.emplace(file, Catalogue::openBound(file)).first;
        return it->second.query(sql, params);
    }
    return Catalogue::direct(file).query(sql, params);
}

std::optional<Found> Finder::inIdioms(const QString& w) {
    const RowTable index = ask(QStringLiteral("chengyu.edt"),
                               QStringLiteral("SELECT id, pingyin FROM chengyu WHERE chengyu = ? LIMIT 1"), {w});
    if (index.isEmpty())
        return std::nullopt;
    // The index alone decides that the word is found: when the text file has no row of this
    // number, the idiom is still returned, with an empty meaning and example.
    const RowTable detail =
        ask(QStringLiteral("chengyu.dbf"), QStringLiteral("SELECT diangu, lizi FROM chengyu WHERE id = ? LIMIT 1"),
            {index.value(0)});
    return Found{FoundIn::Idiom, w, index.value(1), detail.isEmpty() ? QString() : detail.value(0),
                 detail.isEmpty() ? QString() : detail.value(1)};
}

std::optional<Found> Finder::inWords(const QString& w) {
    const RowTable index =
        ask(QStringLiteral("ciyu.edt"), QStringLiteral("SELECT id FROM ciyu WHERE ci = ? LIMIT 1"), {w});
    if (index.isEmpty())
        return std::nullopt;
    const RowTable detail = ask(QStringLiteral("ciyu.dbf"),
                                QStringLiteral("SELECT py, nr FROM ciyu WHERE id = ? LIMIT 1"), {index.value(0)});
    return Found{FoundIn::Word, w, detail.isEmpty() ? QString() : detail.value(0),
                 detail.isEmpty() ? QString() : detail.value(1)};
}

std::optional<Found> Finder::inCharacters(const QString& w) {
    // Counted in code points, since a character beyond U+FFFF takes two QChars and would fail a
    // test on size().
    if (w.toUcs4().size() != 1)
        return std::nullopt;
    const RowTable index =
        ask(QStringLiteral("hanzi.edt"), QStringLiteral("SELECT id, py FROM azi WHERE zi = ? LIMIT 1"), {w});
    if (index.isEmpty())
        return std::nullopt;
    const RowTable detail =
        ask(QStringLiteral("hanzi.dbf"), QStringLiteral("SELECT jbjs FROM bzi WHERE id = ? LIMIT 1"), {index.value(0)});
    return Found{FoundIn::Character, w, index.value(1), detail.isEmpty() ? QString() : detail.value(0)};
}

std::optional<Found> Finder::inEnglish(const QString& w) {
    const RowTable full =
        ask(QStringLiteral("enci.dbf"), QStringLiteral("SELECT title, a FROM enci WHERE title = ? LIMIT 1"), {w});
    if (full.isEmpty())
        return std::nullopt;
    // The cut comes before the tags are removed, which bounds the work on a long body; the gloss
    // can therefore end up shorter than 2000 characters.
    QString gloss = full.value(1).left(2000);
    gloss.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return Found{FoundIn::English, full.value(0), QString(), gloss};
}

std::optional<Found> Finder::find(const QString& word) {
    const QString w = word.trimmed();
    if (w.isEmpty())
        return std::nullopt;
    // The order decides between dictionaries: a word that both the idioms and the words hold comes
    // back as an idiom.
    for (auto in : {&Finder::inIdioms, &Finder::inWords, &Finder::inCharacters, &Finder::inEnglish}) {
        // Caught inside the loop, so that after a failure the next dictionary is still asked.
        try {
            if (std::optional<Found> f = (this->*in)(w))
                return f;
        } catch (const DatabaseError&) {
            // A dictionary whose file cannot be read has none of the words.
        }
    }
    return std::nullopt;
}

} // namespace mozhi::finder
