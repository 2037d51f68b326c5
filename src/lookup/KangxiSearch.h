#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace mozhi {

class Database;

// The Kangxi dictionary's index search without widgets: which statements the window's list runs.
namespace kangxi {

// The index list, "select id as ID,zi as 汉字,bs as 部首 from kangxi", to which a where clause
// may be added.
QString listStatement();

// One statement of the list with its bound values.
struct Search {
    QString sql;
    QVariantList params;
};

// The searches of "查找汉字", tried in turn until one finds rows: the text as typed among the
// index's characters (bound, untrimmed); then, for a single character that is no character of
// the index, the characters whose simplified form it is (Unihan, the facts' simplified column),
// so that simplified input reaches the traditional headword: 马 → 馬, 发 → 發 and 髮; then the
// characters it is another form of (kxty: 清 → 淸, 教 → 敎). The second needs the facts table
// (withFacts), the third the forms table (withForms): an older file has fewer.
QList<Search> characterSearches(const QString& text, bool withFacts, bool withForms);

// Whether the file has a table of that name.
bool hasTable(Database& db, const QString& name);

} // namespace kangxi
} // namespace mozhi
