/*
 * Builds the index list's statement and adds where clauses to it, from the exact character to
 * looser matches, each with the text bound as :A; a look into sqlite_master tells whether a table
 * is there.
 */
#include "lookup/KangxiSearch.h"

#include "store/Database.h"

namespace mozhi::kangxi {

QString listStatement() {
    return QStringLiteral("select id as ID,zi as 汉字,bs as 部首 from kangxi");
}

// Empty text gets the first search alone: its count of 0 code points returns before at(0) is read.
QList<Search> characterSearches(const QString& text, bool withFacts, bool withForms) {
    QList<Search> out{{listStatement() + QStringLiteral(" where zi=:A"), {text}}};
    // One character: one code point, of either plane.
    if (text.toUcs4().size() != 1 || text.at(0).isSpace())
        return out;
    if (withFacts)
        out.append({listStatement() + QStringLiteral(" where id in (select id from kxzi where "
                                                     "instr(simplified,:A)>0) order by id"),
                    {text}});
    if (withForms)
        out.append(
            {listStatement() + QStringLiteral(" where id in (select id from kxty where ti=:A) order by id"), {text}});
    return out;
}

bool hasTable(Database& db, const QString& name) {
    return !db.query(QStringLiteral("select name from sqlite_master where type='table' and name=:A"), {name}).isEmpty();
}

} // namespace mozhi::kangxi
