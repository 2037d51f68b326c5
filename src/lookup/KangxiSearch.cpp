#include "lookup/KangxiSearch.h"

#include "store/Database.h"

namespace mozhi::kangxi {

QString listStatement() {
    return QStringLiteral("select id as ID,zi as 汉字,bs as 部首 from kangxi");
}

QList<Search> characterSearches(const QString& text, bool withFacts) {
    QList<Search> out{{listStatement() + QStringLiteral(" where zi=:A"), {text}}};
    // One character: one code point, of either plane.
    if (withFacts && text.toUcs4().size() == 1 && !text.at(0).isSpace())
        out.append({listStatement() + QStringLiteral(" where id in (select id from kxzi where "
                                                     "instr(simplified,:A)>0) order by id"),
                    {text}});
    return out;
}

bool hasFacts(Database& db) {
    return !db.query(QStringLiteral("select name from sqlite_master where type='table' and name='kxzi'")).isEmpty();
}

} // namespace mozhi::kangxi
