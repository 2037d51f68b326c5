#pragma once

#include <QByteArrayView>

struct sqlite3;

namespace mozhi {

// SQLite's own LIKE walks its operands as UTF-8. Our text is GBK (GB18030) bytes, whose trail
// bytes look like UTF-8 continuation bytes, so the built-in operator misreads character
// boundaries: '%风%' misses 一帆风顺 and '李%' can match the wrong name. Every GBK connection gets
// this character-aware replacement instead: '%' any run of characters, '_' one character
// (one, two or four bytes), ASCII letters compared without case, an optional escape character.
bool gbkLike(QByteArrayView pattern, QByteArrayView text, int escape = -1);

// Registers like(pattern, text) and like(pattern, text, escape) on a connection.
int registerGbkLike(sqlite3* db);

} // namespace mozhi
