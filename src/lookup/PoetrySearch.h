#pragma once

#include "lookup/TextSearch.h"

#include <QString>
#include <QStringList>

namespace mozhi::poetry {

// The fixed items of the advanced search's lists, each without its leading "…不限" item.
const QStringList& dynasties();
const QStringList& genres();
const QStringList& categories();

// The dynasty pattern searched for within nd: the item itself, except "五" for "五代" and "晋"
// for "魏晋".
QString dynastyPattern(const QString& dynasty);

// The quick search's field.
enum class Field { Title, Author, Content };

// The list statement of a quick search by title or author.
QString quickStatement(Field field, const QString& text);
// A content search needs at least four GBK bytes (two Chinese characters).
bool contentLongEnough(const QString& text);
// The numbers of the poems whose text holds the text (run on sici.dbf).
QString contentStatement(const QString& text);
// The same search as the text index answers it (lookup/TextSearch: the same rows, in order).
textsearch::Contains contentSearch(const QString& text);
// The list over the work table the content search filled.
QString contentListStatement();
// The type-ahead title search: a prefix match in stored order, or nothing (empty) while the text
// holds no Chinese.
QString typeAheadStatement(const QString& text);

// The advanced search's controls: an empty item is the list's first item (no condition); the
// two texts as typed, placeholder included.
struct AdvancedQuery {
    QString dynasty;
    QString genre;
    QString category;
    QString author;
    QString title;
};
inline const QString kContainsPlaceholder = QStringLiteral("包含字");
// Whether a typed box adds its condition: trimmed, not empty and not the placeholder.
bool boxIsSet(const QString& typed);
// The statement, or empty when no condition was set.
QString advancedStatement(const AdvancedQuery& query);

// Browsing by dynasty: the authors of a dynasty, and the works of an author.
QString authorsStatement(const QString& dynasty);
QString worksStatement(const QString& author);
QString poemStatement(const QString& id);
QString poetStatement(const QString& author);

// One poem's fields from the two files and the author's biography.
struct Poem {
    QString tm, zz, nd, tc, lb; // index (sici.idb)
    QString nr, yw, zs, jx;     // text file (sici.dbf)
    QString js;                 // poet.js
};
// The entry text, cleaned (straight quotes, "—" as "- ") and trimmed, with CR LF line ends.
QString formatPoem(const Poem& poem);

} // namespace mozhi::poetry
