#pragma once

#include <QByteArray>
#include <QString>

namespace mozhi {

// How a content file stores its text. Every file but the Kangxi one holds GBK; we read and
// write it as GB18030, the superset with the same bytes for every GBK character, so that a
// character GBK lacks survives instead of turning into '?' (which could land in a statement).
enum class TextEncoding { Gbk, Utf8 };

namespace gbk {

QByteArray encode(const QString& text);
QString decode(const char* data, qsizetype size);
inline QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }

QByteArray encode(TextEncoding encoding, const QString& text);
QString decode(TextEncoding encoding, const char* data, qsizetype size);

// Byte rules of the user interface, all counted in GBK bytes.
int byteLength(const QString& text);
// A character that takes more than one byte in GBK: anything outside ASCII.
bool isDoubleByte(char32_t codePoint);
bool containsDoubleByte(const QString& text);
// The longest prefix of text that fits in capacity bytes, never splitting a character.
QString cutToBytes(const QString& text, int capacity);
// The first n characters (code points, not UTF-16 units) of text.
QString leftChars(const QString& text, int n);
// Number of characters (code points).
int charCount(const QString& text);

} // namespace gbk
} // namespace mozhi
