#include "store/Gbk.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace mozhi::gbk {

namespace {

QStringEncoder& encoder()
{
    thread_local QStringEncoder e("GB18030", QStringConverter::Flag::Stateless);
    return e;
}

QStringDecoder& decoder()
{
    thread_local QStringDecoder d("GB18030", QStringConverter::Flag::Stateless);
    return d;
}

int bytesOf(char32_t cp)
{
    if (cp < 0x80)
        return 1;
    // GB18030 uses two bytes for the GBK repertoire and four for the rest; both count as
    // "double-byte" for the user interface rules, but capacities count real bytes.
    QString s = QString::fromUcs4(&cp, 1);
    return int(encode(s).size());
}

} // namespace

QByteArray encode(const QString& text)
{
    if (text.isEmpty())
        return {};
    return encoder().encode(text);
}

QString decode(const char* data, qsizetype size)
{
    if (size <= 0)
        return {};
    return decoder().decode(QByteArrayView(data, size));
}

QByteArray encode(TextEncoding encoding, const QString& text)
{
    return encoding == TextEncoding::Utf8 ? text.toUtf8() : encode(text);
}

QString decode(TextEncoding encoding, const char* data, qsizetype size)
{
    return encoding == TextEncoding::Utf8 ? QString::fromUtf8(data, size) : decode(data, size);
}

int byteLength(const QString& text) { return int(encode(text).size()); }

bool isDoubleByte(char32_t codePoint) { return codePoint >= 0x80; }

bool containsDoubleByte(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return true;
    return false;
}

QString cutToBytes(const QString& text, int capacity)
{
    if (capacity <= 0)
        return {};
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t cp = text.at(i).unicode();
        qsizetype units = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        const int n = bytesOf(cp);
        if (used + n > capacity)
            break;
        used += n;
        i += units;
    }
    return text.left(i);
}

QString leftChars(const QString& text, int n)
{
    qsizetype i = 0;
    for (int k = 0; k < n && i < text.size(); ++k)
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    return text.left(i);
}

int charCount(const QString& text) { return int(text.toUcs4().size()); }

} // namespace mozhi::gbk
