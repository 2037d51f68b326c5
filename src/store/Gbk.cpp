#include "store/Gbk.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace mozhi::gbk {

namespace {

QStringEncoder& encoder() {
    thread_local QStringEncoder e("GB18030", QStringConverter::Flag::Stateless);
    return e;
}

QStringDecoder& decoder() {
    thread_local QStringDecoder d("GB18030", QStringConverter::Flag::Stateless);
    return d;
}

// The GB18030 length of every BMP character, from one encoding of the whole plane walked
// sequence by sequence. Asking the converter one character at a time cost most of a long list's
// fill.
const std::array<quint8, 0x10000>& bmpLengths() {
    static const std::array<quint8, 0x10000> lengths = [] {
        std::array<quint8, 0x10000> l{};
        QString plane;
        plane.reserve(0x10000);
        for (char32_t cp = 0; cp < 0x10000; ++cp)
            if (cp < 0xD800 || cp > 0xDFFF)
                plane.append(QChar(char16_t(cp)));
        const QByteArray bytes = encode(plane);
        qsizetype at = 0;
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue; // not in the plane encoded: bytesOf() asks the converter for these
            const qsizetype n = sequenceLength(bytes.constData() + at, bytes.size() - at);
            l[cp] = quint8(n);
            at += n;
        }
        return l;
    }();
    return lengths;
}

int bytesOf(char32_t cp) {
    if (cp < 0x80)
        return 1;
    // GB18030 uses two bytes for the GBK repertoire and four for the rest; both count as
    // "double-byte" for the user interface rules, but capacities count real bytes.
    if (cp >= 0x10000)
        return 4;
    if (cp >= 0xD800 && cp <= 0xDFFF) {
        QString s = QString::fromUcs4(&cp, 1);
        return int(encode(s).size());
    }
    return bmpLengths()[cp];
}

} // namespace

QByteArray encode(const QString& text) {
    if (text.isEmpty())
        return {};
    return encoder().encode(text);
}

namespace {

constexpr int kTrails = 0xFF - 0x40; // trail bytes 0x40..0xFE (0x7F is never one)

// Every two-byte sequence of the GBK area (lead 0x81..0xFE) as the converter decodes it, asked one
// lead byte at a time; 0 where a lead's row did not come back one character per sequence, or
// where the converter found no character.
const std::array<char16_t, 126 * kTrails>& pairTable() {
    static const std::array<char16_t, 126 * kTrails> table = [] {
        std::array<char16_t, 126 * kTrails> t{};
        QStringDecoder d("GB18030", QStringConverter::Flag::Stateless);
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            QByteArray row;
            for (int trail = 0x40; trail <= 0xFE; ++trail)
                if (trail != 0x7F)
                    row.append(char(lead)).append(char(trail));
            const QString chars = d.decode(row);
            if (chars.size() != kTrails - 1)
                continue;
            qsizetype k = 0;
            for (int trail = 0x40; trail <= 0xFE; ++trail)
                if (trail != 0x7F) {
                    const char16_t c = chars.at(k++).unicode();
                    t[(lead - 0x81) * kTrails + (trail - 0x40)] = c == 0xFFFD ? 0 : c; // left to the converter
                }
        }
        return t;
    }();
    return table;
}

} // namespace

// ASCII and two-byte GBK, nearly all stored text, decode through a table; anything else (a
// four-byte sequence, a byte that starts nothing) goes to the converter whole. A list of a few
// thousand rows used to spend a third of its query in the converter.
QString decode(const char* data, qsizetype size) {
    if (size <= 0)
        return {};
    const auto& table = pairTable();
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    QString out(size, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype n = 0;
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            o[n++] = b;
            ++i;
            continue;
        }
        const unsigned char t = i + 1 < size ? p[i + 1] : 0;
        const bool pair = b >= 0x81 && b <= 0xFE && t >= 0x40 && t <= 0xFE && t != 0x7F;
        const char16_t c = pair ? table[(b - 0x81) * kTrails + (t - 0x40)] : 0;
        if (c == 0)
            return decoder().decode(QByteArrayView(data, size));
        o[n++] = c;
        i += 2;
    }
    out.truncate(n);
    return out;
}

QByteArray encode(TextEncoding encoding, const QString& text) {
    return encoding == TextEncoding::Utf8 ? text.toUtf8() : encode(text);
}

QString decode(TextEncoding encoding, const char* data, qsizetype size) {
    return encoding == TextEncoding::Utf8 ? QString::fromUtf8(data, size) : decode(data, size);
}

int byteLength(const QString& text) {
    return int(encode(text).size());
}

bool isDoubleByte(char32_t codePoint) {
    return codePoint >= 0x80;
}

bool containsDoubleByte(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return true;
    return false;
}

QString cutToBytes(const QString& text, int capacity) {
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

QString leftChars(const QString& text, int n) {
    qsizetype i = 0;
    for (int k = 0; k < n && i < text.size(); ++k)
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    return text.left(i);
}

int charCount(const QString& text) {
    return int(text.toUcs4().size());
}

} // namespace mozhi::gbk
