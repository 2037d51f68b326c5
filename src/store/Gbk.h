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
inline QString decode(const QByteArray& bytes) {
    return decode(bytes.constData(), bytes.size());
}

QByteArray encode(TextEncoding encoding, const QString& text);
QString decode(TextEncoding encoding, const char* data, qsizetype size);

// The length of the GB18030 character that starts at p, with left bytes from p on: one byte for
// ASCII, four when the second byte is a digit, two otherwise; a sequence cut short by the end
// counts the bytes that are left.
inline qsizetype sequenceLength(const unsigned char* p, qsizetype left) {
    if (left <= 0)
        return 0;
    if (p[0] < 0x80)
        return 1;
    if (left >= 4 && p[1] >= 0x30 && p[1] <= 0x39)
        return 4;
    return left >= 2 ? 2 : 1;
}
inline qsizetype sequenceLength(const char* p, qsizetype left) {
    return sequenceLength(reinterpret_cast<const unsigned char*>(p), left);
}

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
