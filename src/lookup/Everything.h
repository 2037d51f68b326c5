#pragma once

#include "store/Database.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <map>
#include <optional>
#include <vector>

// One search over every dictionary: what the user typed, in any form (forms::), looked up as a
// headword or title in each, the best few of each, grouped.
namespace mozhi::everything {

enum class Group { Characters, Idioms, Words, English, Poetry, Kangxi, Literature, Collections };

// The group's label in the list: 汉字, 成语, 词语, 英语, 诗词, 康熙, 古籍, 集锦.
QString label(Group group);

// How a hit matches: its headword is the text, begins with it, or holds it otherwise (a
// character of the text, a reading, the author of a poem).
enum class Match { Exact, Prefix, Other };

struct Hit {
    Group group;
    Match match;
    QString headword;
    QString gloss; // one line: a reading and the start of the meaning, or a poem's author
    QString key;   // the memory's key of the dictionary that shows it (memory::reopen)
    QString ref;   // the dictionary's own reference to the entry, where a headword is not enough
    bool operator==(const Hit&) const = default;
};

struct GroupHits {
    Group group;
    QList<Hit> hits;   // exact first, then prefixes, then the rest; at most the cap
    bool more = false; // the dictionary has more than these
};

// The text as the search reads it: narrowed; Chinese also simplified; pinyin read.
struct Query {
    QString text;    // narrowed, as typed
    QString chinese; // the simplified form where the text has Chinese, else empty
    QString pinyin;  // toneless letters where the text reads as pinyin, else empty
    bool initials = false;
    QString english; // the text where it has Latin letters and no Chinese, else empty
};
Query read(const QString& typed);

// Asks the content files; keeps the connections it opened for the next text. A file that is
// missing or cannot be read leaves its groups out. Meant for one thread at a time.
class Searcher {
public:
    explicit Searcher(int perGroup = 5);
    ~Searcher();
    Searcher(const Searcher&) = delete;
    Searcher& operator=(const Searcher&) = delete;

    // The groups that found something: those with an exact hit first, then those with a prefix,
    // then the rest, each in the order of Group.
    QList<GroupHits> search(const QString& typed);
    int perGroup() const { return m_perGroup; }
    // Reads the titles of the literature library and the first fields of the collections, which
    // have no index to find a beginning by (some 100,000 short texts, read once); the first
    // search does it otherwise.
    void prepare();

private:
    // A title or first field held to find the ones that begin with a text.
    struct Title {
        QString text;
        qint64 id = 0;
        int source = 0; // the collection it is from; 0 for the library
        QString extra;  // the compiler of a book of the library
    };
    using Titles = std::vector<Title>;
    // The entries whose text begins with prefix, in the order of their sources and ids.
    static std::vector<const Title*> beginning(const Titles& titles, const QString& prefix);
    RowTable ask(const QString& file, const QString& sql, const QVariantList& params = {});
    GroupHits characters(const Query& q);
    GroupHits idioms(const Query& q);
    GroupHits words(const Query& q);
    GroupHits english(const Query& q);
    GroupHits poetry(const Query& q);
    GroupHits kangxi(const Query& q);
    GroupHits literature(const Query& q);
    GroupHits collections(const Query& q);

    int m_perGroup;
    std::map<QString, Database> m_bound;
    std::optional<Titles> m_library;
    std::optional<Titles> m_collections;
};

} // namespace mozhi::everything
