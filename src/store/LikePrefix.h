#pragma once

#include <QString>

namespace mozhi {

// Our GBK-aware like() is an application function, so SQLite no longer narrows "col LIKE 'abc%'"
// through an index and scans the whole table (200 ms on the English headwords). This adds, next
// to each plain prefix test, the byte range every match must lie in, which the NOCASE indexes of
// the prefix-searched columns answer:
//
//     col like 'abc%'   ->   (col like 'abc%' AND col >= 'abc' COLLATE NOCASE
//                                              AND col < ('abc' || x'ff') COLLATE NOCASE)
//
// A one-letter prefix also gets "AND lower(substr(col,1,1)) = 'a'", which an expression index on
// the first letter answers in id order (the English headwords: "order by id limit 800" over a
// tenth of the table would otherwise sort it all).
//
// The LIKE test stays, so the rows are exactly those it accepts: a GBK match starts with the
// prefix's bytes (ASCII letters folded, which NOCASE folds as well), and no GBK byte is 0xFF.
// Only a plain prefix is touched: no other wildcard, no ESCAPE, not NOT LIKE. Rows may come in
// index order rather than stored order where a statement has no ORDER BY.
QString accelerateLikePrefixes(const QString& sql);

} // namespace mozhi
