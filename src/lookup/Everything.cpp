#include "lookup/Everything.h"

#include "lookup/EnglishSearch.h"
#include "lookup/EntryText.h"
#include "lookup/InputForms.h"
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

QString oneLine(const QString& text) {
    QString line = meaningLines(text, 2).join(QLatin1Char(' '));
    if (line.size() > kGlossLength)
        line = line.left(kGlossLength - 1) + QChar(0x2026); // …
    return line;
}

// The English entries' bodies are markup in shorthand: their words only.
QString withoutMarkup(const QString& body) {
    static const QRegularExpression breaks(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = english::expandShorthand(body);
    text.replace(breaks, QStringLiteral("\n"));
    text.remove(tags);
    return text;
}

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
constexpr Collection kCollectionTables[] = {
    {"xhy", "a", "xiehouyu", 0},   {"miyu", "a", "riddles", 0},     {"meng", "a", "dreams", 0},
    {"naojin", "a", "teasers", 0}, {"rkouling", "a", "teasers", 1}, {"xiaohua", "a", "jokes", 0},
    {"yanyu", "b", "sayings", 1},  {"my", "b", "sayings", 0},
};

// Adds a hit unless the group has it already; false once the group is full (the hit then only
// says that there are more).
struct Filler {
    GroupHits& group;
    int cap;
    QSet<QString> seen;
    bool add(Hit hit) {
        const QString id = hit.key + QLatin1Char('\x1f') + hit.headword + QLatin1Char('\x1f') + hit.ref;
        if (seen.contains(id))
            return true;
        if (group.hits.size() >= cap) {
            group.more = true;
            return false;
        }
        seen.insert(id);
        group.hits << std::move(hit);
        return true;
    }
    bool full() const { return group.hits.size() >= cap; }
};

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

Query read(const QString& typed) {
    Query q;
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

Searcher::Searcher(int perGroup) : m_perGroup(qMax(1, perGroup)) {}

Searcher::~Searcher() = default;

RowTable Searcher::ask(const QString& file, const QString& sql, const QVariantList& params) {
    // A file that is missing or no content file is never opened (an open would make an empty one).
    if (!content::checked(file).usable())
        throw DatabaseError(file + QStringLiteral(": not usable"));
    if (Catalogue::entry(file).access == AccessPath::Bound) {
        auto it = m_bound.find(file);
        if (it == m_bound.end())
            it = m_bound.emplace(file, Catalogue::openBound(file)).first;
        return it->second.query(sql, params);
    }
    return Catalogue::direct(file).query(sql, params);
}

QList<GroupHits> Searcher::search(const QString& typed) {
    const Query q = read(typed);
    QList<GroupHits> out;
    if (q.text.isEmpty())
        return out;
    using Ask = GroupHits (Searcher::*)(const Query&);
    for (const Ask ask : {&Searcher::characters, &Searcher::idioms, &Searcher::words, &Searcher::english,
                          &Searcher::poetry, &Searcher::kangxi, &Searcher::literature, &Searcher::collections}) {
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
    std::stable_sort(out.begin(), out.end(), [&](const GroupHits& a, const GroupHits& b) { return best(a) < best(b); });
    return out;
}

GroupHits Searcher::characters(const Query& q) {
    GroupHits g{Group::Characters, {}, false};
    Filler f{g, m_perGroup, {}};
    const auto glossOf = [this](const QString& id, const QString& py) {
        const RowTable text = ask(kCharacterTexts, QStringLiteral("SELECT jbjs FROM bzi WHERE id = ?"), {id});
        const QString meaning = oneLine(textOf(text, QStringLiteral("jbjs")));
        return meaning.isEmpty() ? py : py + QStringLiteral("  ") + meaning;
    };
    if (!q.chinese.isEmpty()) {
        const Match match = q.chinese.size() == 1 ? Match::Exact : Match::Other;
        for (const QChar c : q.chinese) {
            if (!isIdeograph(c))
                continue;
            const RowTable row =
                ask(kCharacters, QStringLiteral("SELECT id,zi,py FROM azi WHERE zi = ? LIMIT 1"), {QString(c)});
            if (row.isEmpty())
                continue;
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
    if (q.pinyin.isEmpty() || q.initials || !forms::isSyllable(q.pinyin))
        return g;
    // A syllable: its characters, which match it exactly, the commonest first (the dictionary's
    // first thousands are the common characters).
    const RowTable rows = ask(kCharacters,
                              QStringLiteral("SELECT azi.id AS id,azi.zi AS zi,azi.py AS py FROM zipy,azi "
                                             "WHERE zipy.py = ? AND azi.zi = zipy.zi ORDER BY azi.id LIMIT ?"),
                              {q.pinyin, m_perGroup + 1});
    for (int r = 0; r < rows.rowCount(); ++r)
        if (!f.add({Group::Characters,
                    Match::Exact,
                    rows.valueAt(r, QStringLiteral("zi")),
                    r < m_perGroup
                        ? glossOf(rows.valueAt(r, QStringLiteral("id")), rows.valueAt(r, QStringLiteral("py")))
                        : QString(),
                    QStringLiteral("characters"),
                    {}}))
            break;
    return g;
}

GroupHits Searcher::idioms(const Query& q) {
    GroupHits g{Group::Idioms, {}, false};
    Filler f{g, m_perGroup, {}};
    const auto take = [&](const RowTable& rows, Match match) {
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (f.full()) {
                g.more = true;
                return;
            }
            const RowTable text = ask(kIdiomTexts, QStringLiteral("SELECT diangu FROM chengyu WHERE id = ?"),
                                      {rows.valueAt(r, QStringLiteral("id"))});
            const QString pinyin = rows.valueAt(r, QStringLiteral("pingyin"));
            const QString meaning = oneLine(textOf(text, QStringLiteral("diangu")));
            f.add({Group::Idioms,
                   match,
                   rows.valueAt(r, QStringLiteral("chengyu")),
                   meaning.isEmpty() ? pinyin : pinyin + QStringLiteral("  ") + meaning,
                   QStringLiteral("idioms"),
                   {}});
        }
    };
    const QString columns = QStringLiteral("SELECT chengyu.id AS id,chengyu.chengyu AS chengyu,chengyu.pingyin AS "
                                           "pingyin FROM chengyu ");
    const QVariant limit = m_perGroup + 1;
    if (!q.chinese.isEmpty()) {
        const LikeText l = likeText(q.chinese);
        take(ask(kIdioms, columns + QStringLiteral("WHERE chengyu = ? LIMIT 1"), {q.chinese}), Match::Exact);
        if (!f.full())
            take(ask(kIdioms,
                     columns + QStringLiteral("WHERE chengyu LIKE '") + l.text + QStringLiteral("%'") + l.escape +
                         QStringLiteral(" ORDER BY chengyu.id LIMIT ?"),
                     {limit}),
                 Match::Prefix);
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
    const auto take = [&](const RowTable& rows, Match match) {
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (f.full()) {
                g.more = true;
                return;
            }
            const RowTable text =
                ask(kWordTexts, QStringLiteral("SELECT py,nr FROM ciyu WHERE id = ?"), {rows.valueAt(r, 0)});
            const QString pinyin = textOf(text, QStringLiteral("py")).trimmed();
            const QString meaning = oneLine(textOf(text, QStringLiteral("nr")));
            f.add({Group::Words,
                   match,
                   rows.valueAt(r, 1),
                   pinyin.isEmpty() ? meaning : pinyin + QStringLiteral("  ") + meaning,
                   QStringLiteral("words"),
                   {}});
        }
    };
    const QVariant limit = m_perGroup + 1;
    if (!q.chinese.isEmpty()) {
        const LikeText l = likeText(q.chinese);
        take(ask(kWords, QStringLiteral("SELECT id,ci FROM ciyu WHERE ci = ? LIMIT 1"), {q.chinese}), Match::Exact);
        if (!f.full())
            take(ask(kWords,
                     QStringLiteral("SELECT id,ci FROM ciyu WHERE ci LIKE '") + l.text + QStringLiteral("%'") +
                         l.escape + QStringLiteral(" ORDER BY length(ci),ci LIMIT ?"),
                     {m_perGroup + 2}),
                 Match::Prefix);
        return g;
    }
    if (q.pinyin.size() < 2)
        return g;
    const std::optional<forms::Pinyin> p = forms::pinyin(q.text);
    const std::optional<forms::KeyQuery> key = p ? forms::keyQuery(*p, QStringLiteral("cipy")) : std::nullopt;
    if (!key)
        return g;
    take(ask(kWords,
             QStringLiteral("SELECT ciyu.id AS id,ciyu.ci AS ci FROM cipy,ciyu WHERE ") + key->where +
                 QStringLiteral(" AND ciyu.id=cipy.id ORDER BY ") + key->order + QStringLiteral(" LIMIT ?"),
             {limit}),
         q.initials ? Match::Other : Match::Prefix);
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
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (f.full()) {
                g.more = true;
                return;
            }
            const RowTable body =
                ask(kEnglishTexts, QStringLiteral("SELECT a FROM enci WHERE id = ?"), {rows.valueAt(r, 0)});
            f.add({Group::English,
                   match,
                   rows.valueAt(r, 1),
                   oneLine(withoutMarkup(textOf(body, QStringLiteral("a")))),
                   QStringLiteral("english"),
                   {}});
        }
    };
    const LikeText l = likeText(text);
    take(ask(file, QStringLiteral("SELECT id,title FROM enci WHERE title = ? ORDER BY id LIMIT 1"), {text}),
         Match::Exact);
    if (!f.full())
        take(ask(file,
                 QStringLiteral("SELECT id,title FROM enci WHERE title LIKE '") + l.text + QStringLiteral("%'") +
                     l.escape + QStringLiteral(" ORDER BY length(title),id LIMIT ?"),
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
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (f.full()) {
                g.more = true;
                return;
            }
            const QString id = rows.valueAt(r, QStringLiteral("id"));
            const RowTable text = ask(kPoemTexts, QStringLiteral("SELECT nr FROM sici WHERE id = ?"), {id});
            const QString author = rows.valueAt(r, QStringLiteral("zz"));
            const QString first = oneLine(textOf(text, QStringLiteral("nr")));
            f.add({Group::Poetry, match, rows.valueAt(r, QStringLiteral("tm")),
                   first.isEmpty() ? author : author + QStringLiteral("  ") + first, QStringLiteral("poetry"), id});
        }
    };
    const LikeText l = likeText(q.chinese);
    const QVariant limit = m_perGroup + 1;
    take(ask(kPoems, QStringLiteral("SELECT id,tm,zz FROM sici WHERE tm = ? ORDER BY id LIMIT ?"), {q.chinese, limit}),
         Match::Exact);
    if (!f.full())
        take(ask(kPoems,
                 QStringLiteral("SELECT id,tm,zz FROM sici WHERE tm LIKE '") + l.text + QStringLiteral("%'") +
                     l.escape + QStringLiteral(" ORDER BY id LIMIT ?"),
                 {limit}),
             Match::Prefix);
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
    QString chars = q.text;
    for (const QChar c : q.chinese)
        if (!chars.contains(c))
            chars += c;
    for (const QChar c : chars) {
        if (!isIdeograph(c))
            continue;
        RowTable row = ask(kKangxi, QStringLiteral("SELECT id,zi FROM kangxi WHERE zi = ? LIMIT 1"), {QString(c)});
        if (row.isEmpty())
            row = ask(kKangxi,
                      QStringLiteral("SELECT kangxi.id AS id,kangxi.zi AS zi FROM kxty,kangxi WHERE kxty.ti = ? AND "
                                     "kangxi.id = kxty.id LIMIT 1"),
                      {QString(c)});
        if (row.isEmpty())
            continue;
        QString gloss;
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

GroupHits Searcher::literature(const Query& q) {
    GroupHits g{Group::Literature, {}, false};
    Filler f{g, m_perGroup, {}};
    if (q.chinese.isEmpty())
        return g;
    // The texts (leaves of the catalogue) whose title begins with the text, then hold it.
    const LikeText l = likeText(q.chinese);
    const auto take = [&](const QString& pattern, Match match) {
        const RowTable rows = ask(kLiterature,
                                  QStringLiteral("SELECT t,yid,zz FROM lb WHERE cnt <= 0 AND t LIKE '") + pattern +
                                      QStringLiteral("'") + l.escape + QStringLiteral(" ORDER BY id LIMIT ?"),
                                  {m_perGroup + 1});
        for (int r = 0; r < rows.rowCount(); ++r)
            if (!f.add({Group::Literature, match, rows.valueAt(r, QStringLiteral("t")).trimmed(),
                        rows.valueAt(r, QStringLiteral("zz")).trimmed(), QStringLiteral("literature"),
                        rows.valueAt(r, QStringLiteral("yid"))}))
                return;
    };
    take(l.text + QLatin1Char('%'), Match::Prefix);
    if (!f.full() && q.chinese.size() >= 2)
        take(QLatin1Char('%') + l.text + QLatin1Char('%'), Match::Other);
    return g;
}

GroupHits Searcher::collections(const Query& q) {
    GroupHits g{Group::Collections, {}, false};
    Filler f{g, m_perGroup, {}};
    if (q.chinese.isEmpty())
        return g;
    const LikeText l = likeText(q.chinese);
    for (const Collection& c : kCollectionTables) {
        const QString field = QString::fromLatin1(c.field);
        const QString other = field == QLatin1String("a") ? QStringLiteral("b") : QStringLiteral("a");
        const RowTable rows = ask(kCollections,
                                  QStringLiteral("SELECT id,%1 AS head,%2 AS rest FROM %3 WHERE %1 LIKE '")
                                          .arg(field, other, QString::fromLatin1(c.table)) +
                                      l.text + QStringLiteral("%'") + l.escape + QStringLiteral(" ORDER BY id LIMIT ?"),
                                  {m_perGroup + 1});
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QString headword = rows.valueAt(r, QStringLiteral("head")).simplified();
            if (!f.add({Group::Collections, headword == q.chinese ? Match::Exact : Match::Prefix, headword.left(40),
                        oneLine(rows.valueAt(r, QStringLiteral("rest"))), QString::fromLatin1(c.key),
                        QStringLiteral("%1:%2").arg(c.list).arg(rows.valueAt(r, QStringLiteral("id")))}))
                return g;
        }
    }
    return g;
}

} // namespace mozhi::everything
