/*
 * Turns a file's bytes into text by trying encodings from the surest sign to the weakest: a
 * byte-order mark, then valid UTF-8, then GBK. The decoded text is checked last, whichever way it
 * was read.
 */
#include "lookup/ReaderText.h"

#include "store/Gbk.h"

#include <QStringDecoder>

namespace mozhi::readertext {

namespace {

bool startsWith(const QByteArray& bytes, std::initializer_list<unsigned char> mark) {
    if (bytes.size() < qsizetype(mark.size()))
        return false;
    qsizetype i = 0;
    for (const unsigned char b : mark)
        if (static_cast<unsigned char>(bytes[i++]) != b)
            return false;
    return true;
}

// Why a decoded text is no text, or nothing: control characters, or undecodable bytes beyond a
// stray few (one in a thousand characters, at least eight).
QString whyNotText(const QString& text) {
    qsizetype bad = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f')
            return QStringLiteral("文件中有控制字符，不是文本文件。");
        if (u == 0xFFFD)
            ++bad;
    }
    // A text of up to 8,999 characters may hold 8 such marks, one of 50,000 may hold 50; U+FFFD
    // already written in the file counts too.
    if (bad > std::max<qsizetype>(8, text.size() / 1000))
        return QStringLiteral("文件中有 %1 处无法识别的字节，不是 UTF-8 或 GBK 编码的文本文件。").arg(bad);
    return {};
}

} // namespace

Decoded decode(const QByteArray& bytes) {
    Decoded d;
    // The mark settles the encoding: invalid bytes after it become U+FFFD for whyNotText to count,
    // with no second try as GBK.
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        d.text = QString::fromUtf8(bytes.mid(3));
        d.encoding = QStringLiteral("UTF-8");
    } else if (startsWith(bytes, {0xFF, 0xFE}) || startsWith(bytes, {0xFE, 0xFF})) {
        QStringDecoder utf16(QStringDecoder::Utf16, QStringDecoder::Flag::ConvertInitialBom);
        d.text = utf16.decode(bytes);
        if (d.text.startsWith(QChar(0xFEFF)))
            d.text.remove(0, 1);
        d.encoding = QStringLiteral("UTF-16");
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        d.text = utf8.decode(bytes);
        d.encoding = QStringLiteral("UTF-8");
        // One invalid sequence has all the bytes read again as GBK. Plain ASCII and an empty file
        // have none and stay UTF-8.
        if (utf8.hasError()) {
            d.text = gbk::decode(bytes);
            d.encoding = QStringLiteral("GBK");
        }
    }
    d.problem = whyNotText(d.text);
    if (!d.problem.isEmpty()) {
        d.text.clear();
        d.encoding.clear();
    }
    return d;
}

} // namespace mozhi::readertext
