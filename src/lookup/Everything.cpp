/*
 * Searches the dictionaries for one typed text and returns the hits in groups, the best matching
 * groups first. The text is first read as Chinese or as pinyin and English, and each group's
 * method uses the reading it understands or returns an empty group. The methods query an index
 * file for candidates, read each hit's text from its entry for a one-line gloss, and pass the hits
 * through a filler that drops repeats and keeps to the cap. The library and the collections are
 * matched against title lists that are loaded once and kept sorted in memory. A database error
 * costs a group its place in the result, not the whole search.
 */
#include "lookup/Everything.h"

#include "lookup/EnglishSearch.h"
#include "lookup/EntryText.h"
#include "lookup/InputForms.h"
#include "lookup/Language.h"
#include "store/Catalogue.h"
#include "store/ContentCheck.h"
#include "store/DatabaseError.h"
#include "store/Gbk.h"
#include "store/Sql.h"

#include <QRegularExpression>
#include <QSet>

namespace mozhi::everything {

namespace {

const QString kCharacters = QStringLiteral("hanzi.edt");
const QString kCharacterTexts = QStringLiteral("hanzi.dbf");
const QString kIdioms = QStringLiteral("chengyu.edt");
const QString kIdiomTexts = QStringLiteral("chengyu.dbf");
const QString kWords = QStringLiteral("ciyu.edt");
const QString kWordTexts = QStringLiteral("ciyu.dbf");
const QString kEnglish = QStringLiteral("enci.edt");
const QString kEnglishTexts = QStringLiteral("enci.dbf");
const QString kPoems = QStringLiteral("sici.idb");
const QString kPoemTexts = QStringLiteral("sici.dbf");
const QString kKangxi = QStringLiteral("kangxi.db");
const QString kLiterature = QStringLiteral("zclb.db"); // the catalogue of the library
const QString kCollections = QStringLiteral("riched.dll");

// A text of an entry's other file, which may have no row for it.
QString textOf(const RowTable& rows, const QString& column) {
    return rows.isEmpty() ? QString() : rows.value(column);
}

// A gloss of one line: the first lines of a text that say something, at most this long.
constexpr int kGlossLength = 48;

// Joins up to two lines that carry meaning. The ellipsis counts towards the limit: a line of 60
// characters becomes its first 47 and the ellipsis, 48 in all.
QString oneLine(const QString& text) {
    QString line = meaningLines(text, 2).join(QLatin1Char(' '));
    if (line.size() > kGlossLength)
        line = line.left(kGlossLength - 1) + QChar(0x2026); // …
    return line;
}

// The English entries' bodies are markup in shorthand: their words only.
QString withoutMarkup(const QString& body) {
    // The order matters: the shorthand must be expanded before "||" can be seen as a break, and
    // the breaks must become newlines before the tags go, or meaningLines would get separate lines
    // run together as one.
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = english::expandShorthand(body);
    text.replace(breaks, QStringLiteral("\n"));
    text.remove(tags);
    return text;
}

// Tests one UTF-16 unit, so a character beyond U+FFFF, stored as two surrogates, does not count as
// an ideograph here.
bool isIdeograph(QChar c) {
    return c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF;
}

// The collections, searched by the field their lists show: the table, that field, the memory's key
// and the list the window shows the table in.
struct Collection {
    const char* table;
    const char* field;
    const char* key;
    int list;
};
// Title::source holds an index into this table, and beginning sorts by it, so the order of the
// rows is also the order in which the collections' hits appear.
constexpr Collection kCollectionTables[] = {
    {"xhy", "a", "xiehouyu", 0},   {"miyu", "a", "riddles", 0},     {"meng", "a", "dreams", 0},
    {"naojin", "a", "teasers", 0}, {"rkouling", "a", "teasers", 1}, {"xiaohua", "a", "jokes", 0},
    {"yanyu", "b", "sayings", 1},  {"my", "b", "sayings", 0},
};

// Adds a hit unless the group has it already; false once the group is full (the hit then only
// says that there are more).
struct Filler {
    // A reference: the hits land directly in the caller's group, which must outlive the filler.
    GroupHits& group;
    int cap;
    QSet<QString> seen;
    bool add(Hit hit) {
        // Two hits are the same when key, headword and ref agree; gloss and match do not count.
        // The first one added stays, so an exact hit that a later prefix query finds again remains
        // exact. The separator keeps different splits of the same letters apart.
        const QString id = hit.key + QLatin1Char('\x1f') + hit.headword + QLatin1Char('\x1f') + hit.ref;
        if (seen.contains(id))
            return true;
        // Tested after the repeats, so that a repeated hit handed to a full group does not claim
        // that there are more.
        if (group.hits.size() >= cap) {
            group.more = true;
            return false;
        }
        seen.insert(id);
        group.hits << std::move(hit);
        return true;
    }
    bool full() const { return group.hits.size() >= cap; }
    // Adds the hit each row makes, in turn, until the group is full (and then says there are more):
    // the rows past the cap are not made, as making one reads its entry.
    template <typename Make> void take(const RowTable& rows, Make&& make) {
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (full()) {
                group.more = true;
                return;
            }
            add(make(r));
        }
    }
};

// A gloss line of two parts, either of which may be empty: "pinyin  meaning".
QString glossLine(const QString& first, const QString& second) {
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    return first + QStringLiteral("  ") + second;
}

} // namespace

QString label(Group group) {
    switch (group) {
    case Group::Characters:
        return QStringLiteral("汉字");
    case Group::Idioms:
        return QStringLiteral("成语");
    case Group::Words:
        return QStringLiteral("词语");
    case Group::English:
        return QStringLiteral("英语");
    case Group::Poetry:
        return QStringLiteral("诗词");
    case Group::Kangxi:
        return QStringLiteral("康熙");
    case Group::Literature:
        return QStringLiteral("古籍");
    case Group::Collections:
        return QStringLiteral("集锦");
    }
    return {};
}

// One ideograph anywhere makes the whole text Chinese, and pinyin and English are then left unset.
// Otherwise the two do not exclude each other: letters that read as pinyin are also kept as
// English, so both kinds of groups can answer.
Query read(const QString& typed) {
    Query q;
    // The narrowed text is kept beside the simplified one, because kangxi looks up the forms as
    // typed.
    q.text = forms::narrowed(typed);
    if (q.text.isEmpty())
        return q;
    const bool chinese = std::any_of(q.text.begin(), q.text.end(), isIdeograph);
    if (chinese) {
        q.chinese = forms::simplified(q.text);
        return q;
    }
    if (const std::optional<forms::Pinyin> p = forms::pinyin(q.text)) {
        q.pinyin = p->plain;
        q.initials = p->initials;
    }
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    if (q.text.contains(latin))
        q.english = q.text;
    return q;
}

// At least one hit per group: with a cap of 0 each group would be full before its first hit, stay
// empty and be dropped by search.
Searcher::Searcher(int perGroup) : m_perGroup(qMax(1, perGroup)) {}

Searcher::~Searcher() = default;

// Throws DatabaseError for an unusable file, so callers handle a missing file and a failing
// statement in the same way.
RowTable Searcher::ask(const QString& file, const QString& sql, const QVariantList& params) {
    // A file that is missing or no content file is never opened (an open would make an empty one).
    if (!content::checked(file).usable())
        throw DatabaseError(file + QStringLiteral(": not usable"));
    // A bound file is opened at its first question and its connection is reused for later ones
    // through m_bound.
    if (Catalogue::entry(file).access == AccessPath::Bound) {
        auto it = m_bound.find(file);
        if (it == m_bound.end())
            it = m_bound.emplace(file, Catalogue::openBound(file)).first;
        return it->second.query(sql, params);
    }
    return Catalogue::direct(file).query(sql, params);
}

// Returns only groups that have hits; a text that is empty once narrowed gives an empty list.
QList<GroupHits> Searcher::search(const QString& typed) {
    const Query q = read(typed);
    QList<GroupHits> out;
    if (q.text.isEmpty())
        return out;
    using Ask = GroupHits (Searcher::*)(const Query&);
    for (const Ask ask : {&Searcher::characters, &Searcher::idioms, &Searcher::words, &Searcher::english,
                          &Searcher::poetry, &Searcher::kangxi, &Searcher::literature, &Searcher::collections}) {
        // Caught per group. The hits a method had gathered before the error are lost with its
        // local group, so a group is either complete up to its cap or absent.
        try {
            GroupHits g = (this->*ask)(q);
            if (!g.hits.isEmpty())
                out << std::move(g);
        } catch (const DatabaseError&) {
            // a file that is missing, damaged or from before a table: its group is left out
        }
    }
    // The groups with an exact hit first, then those with a prefix, each in the order of Group.
    const auto best = [](const GroupHits& g) {
        Match m = Match::Other;
        for (const Hit& h : g.hits)
            m = std::min(m, h.match);
        return m;
    };
    // Stable, so groups of equal rank keep the order they were asked in: with a prefix hit in the
    // idioms and exact hits in the words and the poetry, the result is words, poetry, idioms.
    std::stable_sort(out.begin(), out.end(), [&](const GroupHits& a, const GroupHits& b) { return best(a) < best(b); });
    return out;
}

// Chinese text is taken apart and each ideograph looked up in the order typed; otherwise a single
// pinyin syllable lists the characters read so. Other input gives an empty group.
GroupHits Searcher::characters(const Query& q) {
    GroupHits g{Group::Characters, {}, false};
    Filler f{g, m_perGroup, {}};
    const auto glossOf = [this](const QString& id, const QString& py) {
        const RowTable text = ask(kCharacterTexts, QStringLiteral("SELECT jbjs FROM bzi WHERE id = ?"), {id});
        const QString meaning = oneLine(textOf(text, QStringLiteral("jbjs")));
        return glossLine(py, meaning);
    };
    if (!q.chinese.isEmpty()) {
        // Only a text that is itself one character matches exactly. The characters of a longer
        // text are marked Other, so that this group does not rank ahead of one that has the whole
        // text.
        const Match match = q.chinese.size() == 1 ? Match::Exact : Match::Other;
        for (const QChar c : q.chinese) {
            if (!isIdeograph(c))
                continue;
            const RowTable row =
                ask(kCharacters, QStringLiteral("SELECT id,zi,py FROM azi WHERE zi = ? LIMIT 1"), {QString(c)});
            if (row.isEmpty())
                continue;
            // A character typed twice shows once, as the filler sees the same key and headword
            // again.
            if (!f.add({Group::Characters,
                        match,
                        row.value(QStringLiteral("zi")),
                        glossOf(row.value(QStringLiteral("id")), row.value(QStringLiteral("py"))),
                        QStringLiteral("characters"),
                        {}}))
                break;
        }
        return g;
    }
    // Initials and texts of several syllables do not name a single character's reading, so they
    // end here.
    if (q.pinyin.isEmpty() || q.initials || !forms::isSyllable(q.pinyin))
        return g;
    // A syllable: its characters, which match it exactly; those read so first, then the commoner
    // (zifr: a rank, smaller for commoner; 1000 for a character it lacks), then the simpler.
    const QString columns = QStringLiteral("SELECT azi.id AS id,azi.zi AS zi,azi.py AS py,azi.bhs AS bhs");
    const QString joined = QStringLiteral(" FROM zipy JOIN azi ON azi.zi = zipy.zi");
    RowTable rows;
    // The first statement fails when the zifr table is absent. The second gives the constant 1000
    // under the same column name, so the code below reads both results alike; if it fails too, the
    // error reaches search and the group is left out.
    try {
        rows = ask(kCharacters,
                   columns + QStringLiteral(",ifnull(zifr.fr,1000) AS fr") + joined +
                       QStringLiteral(" LEFT JOIN zifr ON zifr.zi = azi.zi WHERE zipy.py = ?"),
                   {q.pinyin});
    } catch (const DatabaseError&) {
        rows = ask(kCharacters, columns + QStringLiteral(",1000 AS fr") + joined + QStringLiteral(" WHERE zipy.py = ?"),
                   {q.pinyin}); // a file from before the ranks
    }
    struct Candidate {
        int row;
        bool firstReading;
        int rank;
        int strokes;
    };
    std::vector<Candidate> order;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // The py column can list several readings separated by commas. The first is reduced to its
        // plain form before the comparison; one that cannot be read as pinyin counts as not
        // matching.
        const std::optional<forms::Pinyin> first =
            forms::pinyin(rows.valueAt(r, QStringLiteral("py")).section(QLatin1Char(','), 0, 0));
        order.push_back({r, first && first->plain == q.pinyin, rows.valueAt(r, QStringLiteral("fr")).toInt(),
                         rows.valueAt(r, QStringLiteral("bhs")).toInt()});
    }
    // The flag is negated because false sorts before true. A character whose first reading
    // matches, with rank 1000, therefore still precedes one of rank 5 that has the syllable only
    // as a further reading; strokes decide between equal ranks.
    std::stable_sort(order.begin(), order.end(), [](const Candidate& a, const Candidate& b) {
        return std::tuple(!a.firstReading, a.rank, a.strokes) < std::tuple(!b.firstReading, b.rank, b.strokes);
    });
    // Once the group is full, the next candidate is only offered to set the mark for more, so its
    // gloss is not read.
    for (const Candidate& c : order)
        if (!f.add({Group::Characters,
                    Match::Exact,
                    rows.valueAt(c.row, QStringLiteral("zi")),
                    f.full()
                        ? QString()
                        : glossOf(rows.valueAt(c.row, QStringLiteral("id")), rows.valueAt(c.row, QStringLiteral("py"))),
                    QStringLiteral("characters"),
                    {}}))
            break;
    return g;
}

GroupHits Searcher::idioms(const Query& q) {
    GroupHits g{Group::Idioms, {}, false};
    Filler f{g, m_perGroup, {}};
    // The idiom's text is read inside the callback, which the filler runs only while there is
    // room, so rows past the cap cost no query.
    const auto take = [&](const RowTable& rows, Match match) {
        f.take(rows, [&](int r) {
            const RowTable text = ask(kIdiomTexts, QStringLiteral("SELECT diangu FROM chengyu WHERE id = ?"),
                                      {rows.valueAt(r, QStringLiteral("id"))});
            const QString pinyin = rows.valueAt(r, QStringLiteral("pingyin"));
            const QString meaning = oneLine(textOf(text, QStringLiteral("diangu")));
            return Hit{Group::Idioms,
                       match,
                       rows.valueAt(r, QStringLiteral("chengyu")),
                       glossLine(pinyin, meaning),
                       QStringLiteral("idioms"),
                       {}};
        });
    };
    const QString columns = QStringLiteral("SELECT chengyu.id AS id,chengyu.chengyu AS chengyu,chengyu.pingyin AS "
                                           "pingyin FROM chengyu ");
    // One row more than the cap, so that a row left over in a full group shows that there are
    // more: with a cap of 5, up to 6 rows are asked for.
    const QVariant limit = m_perGroup + 1;
    if (!q.chinese.isEmpty()) {
        // The pattern is written into the statement rather than bound, so the text goes through
        // likeText first; l.escape belongs directly behind the quoted pattern it applies to.
        const LikeText l = likeText(q.chinese);
        take(ask(kIdioms, columns + QStringLiteral("WHERE chengyu = ? LIMIT 1"), {q.chinese}), Match::Exact);
        if (!f.full())
            take(ask(kIdioms,
                     columns + QStringLiteral("WHERE chengyu LIKE '") + l.text + QStringLiteral("%'") + l.escape +
                         QStringLiteral(" ORDER BY chengyu.id LIMIT ?"),
                     {limit}),
                 Match::Prefix);
        // The widest query comes last and only while there is room: a pattern that begins with %
        // cannot use an index on the column. Rows already found as exact or prefix hits come back
        // here and are dropped as repeats. A single character is matched only at the beginning.
        if (!f.full() && q.chinese.size() >= 2)
            take(ask(kIdioms,
                     columns + QStringLiteral("WHERE chengyu LIKE '%") + l.text + QStringLiteral("%'") + l.escape +
                         QStringLiteral(" ORDER BY chengyu.id LIMIT ?"),
                     {limit}),
                 Match::Other);
        return g;
    }
    if (q.pinyin.size() < 2)
        return g;
    const std::optional<forms::Pinyin> p = forms::pinyin(q.text);
    // The key query supplies the condition and the order over the cypy table, whose id joins to
    // the idiom. The limit is the one value bound below, so the condition must not bring
    // placeholders of its own.
    const std::optional<forms::KeyQuery> key = p ? forms::keyQuery(*p, QStringLiteral("cypy")) : std::nullopt;
    if (!key)
        return g;
    take(ask(kIdioms,
             QStringLiteral("SELECT chengyu.id AS id,chengyu.chengyu AS chengyu,chengyu.pingyin AS pingyin FROM "
                            "cypy,chengyu WHERE ") +
                 key->where + QStringLiteral(" AND chengyu.id=cypy.id ORDER BY ") + key->order +
                 QStringLiteral(" LIMIT ?"),
             {limit}),
         q.initials ? Match::Other : Match::Prefix);
    return g;
}

GroupHits Searcher::words(const Query& q) {
    GroupHits g{Group::Words, {}, false};
    Filler f{g, m_perGroup, {}};
    // Reads the rows by position: each statement handed to it must select the number first and the
    // word second.
    const auto take = [&](const RowTable& rows, Match match) {
        f.take(rows, [&](int r) {
            const RowTable text =
                ask(kWordTexts, QStringLiteral("SELECT py,nr FROM ciyu WHERE id = ?"), {rows.valueAt(r, 0)});
            const QString pinyin = textOf(text, QStringLiteral("py")).trimmed();
            const QString meaning = oneLine(textOf(text, QStringLiteral("nr")));
            return Hit{
                Group::Words, match, rows.valueAt(r, 1), glossLine(pinyin, meaning), QStringLiteral("words"), {}};
        });
    };
    const QVariant limit = m_perGroup + 1;
    if (!q.chinese.isEmpty()) {
        const LikeText l = likeText(q.chinese);
        take(ask(kWords, QStringLiteral("SELECT id,ci FROM ciyu WHERE ci = ? LIMIT 1"), {q.chinese}), Match::Exact);
        // The word itself, being the shortest with this beginning, comes back as the first row and
        // is dropped. The two rows above the cap allow for it and for one that shows there are
        // more.
        if (!f.full())
            take(ask(kWords,
                     QStringLiteral("SELECT id,ci FROM ciyu WHERE ci LIKE '") + l.text + QStringLiteral("%'") +
                         l.escape + QStringLiteral(" ORDER BY length(ci),ci LIMIT ?"),
                     {m_perGroup + 2}),
                 Match::Prefix);
        // A sentence, which no word is or begins: the words it is made of, in order, each with
        // its reading there.
        if (g.hits.isEmpty() && q.chinese.size() >= 3) {
            // Held for the whole loop, since keyOf uses the engine's word list for each piece.
            const std::shared_ptr<const language::Engine> engine = language::shared();
            const language::Reading r = language::read(*engine, q.chinese);
            // Pieces and syllables run in parallel: r.syllables[i] is the reading of r.pieces[i].
            // Pieces that are not words, or are shorter than two, are passed over, as are words
            // the dictionary lacks.
            for (std::size_t i = 0; i < r.pieces.size(); ++i) {
                const segment::Piece& piece = r.pieces[i];
                if (piece.kind != segment::Kind::Word || piece.length < 2)
                    continue;
                const QString word = segment::keyOf(q.chinese, piece, engine->words());
                const RowTable row = ask(kWords, QStringLiteral("SELECT id FROM ciyu WHERE ci = ? LIMIT 1"), {word});
                if (row.isEmpty())
                    continue;
                const RowTable text =
                    ask(kWordTexts, QStringLiteral("SELECT nr FROM ciyu WHERE id = ?"), {row.valueAt(0, 0)});
                const Hit hit{Group::Words,
                              Match::Other,
                              word,
                              glossLine(language::marked(r.syllables[i]), oneLine(textOf(text, QStringLiteral("nr")))),
                              QStringLiteral("words"),
                              {}};
                // A word that occurs twice in the sentence is kept once, with the reading of its
                // first place.
                if (!f.add(hit))
                    break;
            }
        }
        return g;
    }
    if (q.pinyin.size() < 2)
        return g;
    const std::optional<forms::Pinyin> p = forms::pinyin(q.text);
    const std::optional<forms::KeyQuery> key = p ? forms::keyQuery(*p, QStringLiteral("cipy")) : std::nullopt;
    if (!key)
        return g;
    // A short syllable begins tens of thousands of words, and the shorter come first: those of a
    // few more letters are sorted first, and all only when they are not enough.
    const auto words = [&](const QString& shorter) {
        return ask(kWords,
                   QStringLiteral("SELECT ciyu.id AS id,ciyu.ci AS ci FROM cipy,ciyu WHERE ") + key->where + shorter +
                       QStringLiteral(" AND ciyu.id=cipy.id ORDER BY ") + key->order +
                       QStringLiteral(",ciyu.ci LIMIT ?"),
                   {limit});
    };
    // For "zh", 2 letters, the first pass takes keys of at most 8. Initials skip this pass and
    // start with no rows, which makes the test below run the full query.
    RowTable rows =
        q.initials ? RowTable() : words(QStringLiteral(" AND length(cipy.py)<=%1").arg(q.pinyin.size() + 6));
    // The short pass suffices only when it brings more rows than the cap. With a cap of 5, 6 rows
    // fill the group and show that there are more; 5 rows could not tell, so the full query
    // replaces them.
    if (rows.rowCount() <= m_perGroup)
        rows = words({});
    take(rows, q.initials ? Match::Other : Match::Prefix);
    return g;
}

GroupHits Searcher::english(const Query& q) {
    GroupHits g{Group::English, {}, false};
    Filler f{g, m_perGroup, {}};
    const QString text = q.english.isEmpty() ? q.chinese : q.english;
    if (text.isEmpty())
        return g;
    // English headwords are in the keyed headword file; Chinese ones only in the full file.
    const QString file = q.english.isEmpty() ? kEnglishTexts : kEnglish;
    const auto take = [&](const RowTable& rows, Match match) {
        f.take(rows, [&](int r) {
            // The body is read from the full file even when the headword came from the keyed one,
            // so an entry must have the same number in both files.
            const RowTable body =
                ask(kEnglishTexts, QStringLiteral("SELECT a FROM enci WHERE id = ?"), {rows.valueAt(r, 0)});
            // The ref is empty, so entries with the same title count as one hit.
            return Hit{Group::English,
                       match,
                       rows.valueAt(r, 1),
                       oneLine(withoutMarkup(textOf(body, QStringLiteral("a")))),
                       QStringLiteral("english"),
                       {}};
        });
    };
    const LikeText l = likeText(text);
    take(ask(file, QStringLiteral("SELECT id,title FROM enci WHERE title = ? ORDER BY id LIMIT 1"), {text}),
         Match::Exact);
    // LIKE by default ignores the case of ASCII letters in SQLite, so this also finds headwords
    // written in another case; they are marked as prefix hits even when their length is the same.
    if (!f.full())
        take(ask(file,
                 QStringLiteral("SELECT id,title FROM enci WHERE title LIKE '") + l.text + QStringLiteral("%'") +
                     l.escape + QStringLiteral(" ORDER BY title COLLATE NOCASE LIMIT ?"),
                 {m_perGroup + 2}),
             Match::Prefix);
    return g;
}

GroupHits Searcher::poetry(const Query& q) {
    GroupHits g{Group::Poetry, {}, false};
    Filler f{g, m_perGroup, {}};
    if (q.chinese.isEmpty())
        return g;
    const auto take = [&](const RowTable& rows, Match match) {
        f.take(rows, [&](int r) {
            const QString id = rows.valueAt(r, QStringLiteral("id"));
            const RowTable text = ask(kPoemTexts, QStringLiteral("SELECT nr FROM sici WHERE id = ?"), {id});
            const QString author = rows.valueAt(r, QStringLiteral("zz"));
            const QString first = oneLine(textOf(text, QStringLiteral("nr")));
            // The poem's number is its ref, which keeps poems of the same title apart as separate
            // hits.
            return Hit{Group::Poetry,
                       match,
                       rows.valueAt(r, QStringLiteral("tm")),
                       glossLine(author, first),
                       QStringLiteral("poetry"),
                       id};
        });
    };
    // Titles through their index (a prefix); the title itself first, then the shorter.
    const LikeText l = likeText(q.chinese);
    const QVariant limit = m_perGroup + 1;
    const RowTable titled = ask(kPoems,
                                QStringLiteral("SELECT id,tm,zz FROM sici WHERE tm LIKE '") + l.text +
                                    QStringLiteral("%'") + l.escape + QStringLiteral(" ORDER BY length(tm),id LIMIT ?"),
                                {limit});
    // One query serves both ranks: its hits enter as prefixes, and those whose title is the whole
    // text are then raised to exact. That rank decides where search places the group.
    take(titled, Match::Prefix);
    for (Hit& h : g.hits)
        if (h.headword == q.chinese)
            h.match = Match::Exact;
    // The poems of an author named.
    if (!f.full())
        take(ask(kPoems, QStringLiteral("SELECT id,tm,zz FROM sici WHERE zz = ? ORDER BY id LIMIT ?"),
                 {q.chinese, limit}),
             Match::Other);
    return g;
}

GroupHits Searcher::kangxi(const Query& q) {
    GroupHits g{Group::Kangxi, {}, false};
    Filler f{g, m_perGroup, {}};
    // Characters only, as typed (the dictionary's own forms) and simplified.
    if (q.chinese.isEmpty() || q.text.size() > 4)
        return g;
    // The typed characters come first, then those simplified forms not already among them. If 龍 is
    // simplified to 龙, both are looked up, the typed form first.
    QString chars = q.text;
    for (const QChar c : q.chinese)
        if (!chars.contains(c))
            chars += c;
    for (const QChar c : chars) {
        if (!isIdeograph(c))
            continue;
        // A character without a headword of its own is looked up in kxty, which leads to the
        // number of another entry. Two characters that lead to the same entry give one hit.
        RowTable row = ask(kKangxi, QStringLiteral("SELECT id,zi FROM kangxi WHERE zi = ? LIMIT 1"), {QString(c)});
        if (row.isEmpty())
            row = ask(kKangxi,
                      QStringLiteral("SELECT kangxi.id AS id,kangxi.zi AS zi FROM kxty,kangxi WHERE kxty.ti = ? AND "
                                     "kangxi.id = kxty.id LIMIT 1"),
                      {QString(c)});
        if (row.isEmpty())
            continue;
        QString gloss;
        // Caught here and not left to search, so that a failing text query costs the gloss and not
        // the hit.
        try {
            const RowTable text = ask(kKangxi,
                                      QStringLiteral("SELECT kxwen.wen AS wen FROM kxzw,kxwen WHERE kxzw.id = ? AND "
                                                     "kxwen.id = kxzw.wid ORDER BY kxzw.how,kxzw.wid LIMIT 1"),
                                      {row.value(QStringLiteral("id"))});
            gloss = oneLine(textOf(text, QStringLiteral("wen")));
        } catch (const DatabaseError&) {
            // a Kangxi file without the dictionary's text
        }
        if (!f.add({Group::Kangxi,
                    q.text.size() == 1 ? Match::Exact : Match::Other,
                    row.value(QStringLiteral("zi")),
                    gloss,
                    QStringLiteral("kangxi"),
                    {}}))
            break;
    }
    return g;
}

// Needs titles sorted by text, as prepare leaves them. The returned pointers lead into that list
// and hold only while it is unchanged.
std::vector<const Searcher::Title*> Searcher::beginning(const Titles& titles, const QString& prefix) {
    const auto below = [](const Title& t, const QString& p) { return t.text < p; };
    const auto from = std::lower_bound(titles.begin(), titles.end(), prefix, below);
    // U+FFFF is the highest UTF-16 unit, so the prefix with it appended sorts behind the titles
    // that continue the prefix with anything lower; the two bounds enclose them without a walk
    // over the whole list.
    const auto to = std::lower_bound(from, titles.end(), prefix + QChar(0xFFFF), below);
    std::vector<const Title*> out;
    for (auto it = from; it != to; ++it)
        if (it->text.startsWith(prefix))
            out.push_back(&*it);
    // The range is in the order of the texts; the hits are wanted by collection and then by
    // number.
    std::sort(out.begin(), out.end(),
              [](const Title* a, const Title* b) { return std::tie(a->source, a->id) < std::tie(b->source, b->id); });
    return out;
}

// Must run before m_library or m_collections is read. Each list is loaded once: after a failed
// read the empty list is kept, and this searcher does not try again.
void Searcher::prepare() {
    const auto sorted = [](Titles& t) {
        std::sort(t.begin(), t.end(), [](const Title& a, const Title& b) { return a.text < b.text; });
    };
    if (!m_library) {
        Titles t;
        try {
            const RowTable rows = ask(kLiterature, QStringLiteral("SELECT t,yid,zz FROM lb WHERE cnt <= 0"));
            t.reserve(rows.rowCount());
            for (int r = 0; r < rows.rowCount(); ++r)
                t.push_back(
                    {rows.valueAt(r, 0).trimmed(), rows.valueAt(r, 1).toLongLong(), 0, rows.valueAt(r, 2).trimmed()});
        } catch (const DatabaseError&) {
            // no library: no titles
        }
        sorted(t);
        m_library = std::move(t);
    }
    if (!m_collections) {
        Titles t;
        for (int c = 0; c < int(std::size(kCollectionTables)); ++c) {
            // Caught per table, so that a missing collection takes only its own titles with it.
            try {
                const RowTable rows = ask(kCollections, QStringLiteral("SELECT id,%1 FROM %2")
                                                            .arg(QString::fromLatin1(kCollectionTables[c].field),
                                                                 QString::fromLatin1(kCollectionTables[c].table)));
                // The title is made one line and cut to 40 characters, and it is this cut text
                // that is matched and shown. A typed text of 41 characters can therefore match no
                // collection.
                for (int r = 0; r < rows.rowCount(); ++r)
                    t.push_back({rows.valueAt(r, 1).simplified().left(40), rows.valueAt(r, 0).toLongLong(), c, {}});
            } catch (const DatabaseError&) {
                // a collection the file lacks
            }
        }
        sorted(t);
        m_collections = std::move(t);
    }
}

GroupHits Searcher::literature(const Query& q) {
    GroupHits g{Group::Literature, {}, false};
    Filler f{g, m_perGroup, {}};
    if (q.chinese.isEmpty())
        return g;
    prepare();
    // The hits come wholly from the loaded list, with no query per hit; the zz column kept as
    // extra serves as the gloss.
    for (const Title* t : beginning(*m_library, q.chinese))
        if (!f.add({Group::Literature, t->text == q.chinese ? Match::Exact : Match::Prefix, t->text, t->extra,
                    QStringLiteral("literature"), QString::number(t->id)}))
            break;
    return g;
}

GroupHits Searcher::collections(const Query& q) {
    GroupHits g{Group::Collections, {}, false};
    Filler f{g, m_perGroup, {}};
    if (q.chinese.isEmpty())
        return g;
    prepare();
    for (const Title* t : beginning(*m_collections, q.chinese)) {
        // The source stored with the title leads back to its table, which is needed for the
        // fields, the key and the list number.
        const Collection& c = kCollectionTables[t->source];
        QString rest;
        // A hit past the cap only sets the mark for more, so the query for its other field is
        // skipped.
        if (!f.full()) {
            // The gloss is the field that was not searched: a collection searched by a shows b,
            // and one searched by b shows a.
            const QString other =
                QLatin1String(c.field) == QLatin1String("a") ? QStringLiteral("b") : QStringLiteral("a");
            rest = textOf(ask(kCollections,
                              QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(other, QString::fromLatin1(c.table)),
                              {t->id}),
                          other);
        }
        // The ref joins the list number and the row's number: row 37 of yanyu, which is in list 1,
        // becomes "1:37". Since teasers and sayings each cover two tables, the number alone would
        // not tell which one is meant.
        if (!f.add({Group::Collections, t->text == q.chinese ? Match::Exact : Match::Prefix, t->text, oneLine(rest),
                    QString::fromLatin1(c.key), QStringLiteral("%1:%2").arg(c.list).arg(t->id)}))
            break;
    }
    return g;
}

} // namespace mozhi::everything
