/*
 * Prepares source texts for the content files: conversion to simplified characters, removal of web
 * markup, pinyin without tones, and reading of plain and compressed inputs. The functions are
 * independent of each other, except that the list conversion goes through the single one. A file
 * that cannot be read and a conversion that fails are reported by throwing std::runtime_error.
 */
#include "base/Text.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <opencc/opencc.h>
#include <stdexcept>

namespace mozhi::contentgen {

namespace {

// Owns the OpenCC handle. opencc_open reports failure with -1, not null, and the constructor lets
// that pass, so convert() is where a missing configuration throws.
class Converter {
public:
    Converter() : m_handle(opencc_open("t2s.json")) {}
    ~Converter() {
        if (m_handle != reinterpret_cast<opencc_t>(-1))
            opencc_close(m_handle);
    }
    QString convert(const QString& text) {
        if (m_handle == reinterpret_cast<opencc_t>(-1))
            throw std::runtime_error("OpenCC t2s.json could not be loaded");
        const QByteArray in = text.toUtf8();
        char* out = opencc_convert_utf8(m_handle, in.constData(), size_t(in.size()));
        if (!out)
            throw std::runtime_error("OpenCC conversion failed");
        QString result = QString::fromUtf8(out);
        // The buffer belongs to OpenCC and must be released by its own function, after the text
        // has been copied out.
        opencc_convert_utf8_free(out);
        return result;
    }

private:
    opencc_t m_handle;
};

} // namespace

QString toSimplified(const QString& text) {
    if (text.isEmpty())
        return text;
    // Loaded at the first text that is not empty and kept until the program ends, as loading the
    // dictionaries is slow.
    static Converter converter;
    return converter.convert(text);
}

// Converts the whole list in one call by joining it with a separator that ordinary text does not
// hold.
QStringList toSimplifiedAll(const QStringList& texts) {
    static const QString sep = QStringLiteral("\n\x01\n");
    const QStringList out = toSimplified(texts.join(sep)).split(sep);
    // A text that contains the separator gives too many parts, and an empty list gives one instead
    // of none. Both fall through to the loop, which converts the texts singly.
    if (out.size() == texts.size())
        return out;
    QStringList slow;
    for (const QString& t : texts)
        slow << toSimplified(t);
    return slow;
}

// Only the listed tags and entities are treated as markup, so a text such as "a<b" comes back as
// it was.
QString withoutMarkup(const QString& text) {
    if (!text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('&')))
        return text;
    static const QRegularExpression breaks(QStringLiteral("<(br|p|/p|div|/div|li|/li|h[1-6]|/h[1-6])(\\s[^<>]*)?/?>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(
        QStringLiteral("</?(strong|b|i|em|u|span|font|a|sup|sub|small|big|ul|ol|center|p|div)(\\s[^<>]*)?/?>"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression entities(QStringLiteral("&(nbsp|amp|lt|gt|quot|apos|#[0-9]{1,7});"));
    static const QRegularExpression blankLines(QStringLiteral("(\r?\n){3,}"));
    const QString lineBreak = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // Returning here also spares texts without markup the trimming of line breaks below.
    if (!text.contains(breaks) && !text.contains(tags) && !text.contains(entities))
        return text;
    QString out = text;
    // Breaks are replaced before the other tags go, because p and div are in both patterns and
    // would otherwise vanish without a new line. Entities come last, so "&lt;b&gt;" ends as the
    // visible text "<b>".
    out.replace(breaks, lineBreak);
    out.remove(tags);
    QString decoded;
    qsizetype from = 0;
    // One pass over the matches decodes each entity once: "&amp;lt;" becomes "&lt;" and not "<".
    for (QRegularExpressionMatchIterator it = entities.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        decoded += QStringView(out).mid(from, m.capturedStart() - from);
        const QString name = m.captured(1);
        if (name == QLatin1String("nbsp"))
            decoded += QLatin1Char(' ');
        else if (name == QLatin1String("amp"))
            decoded += QLatin1Char('&');
        else if (name == QLatin1String("lt"))
            decoded += QLatin1Char('<');
        else if (name == QLatin1String("gt"))
            decoded += QLatin1Char('>');
        else if (name == QLatin1String("quot"))
            decoded += QLatin1Char('"');
        else if (name == QLatin1String("apos"))
            decoded += QLatin1Char('\'');
        else {
            // "#8220" gives 8220, the mark “. Zero, surrogates and values above the Unicode range
            // are no characters, so those entities stay as written.
            const uint code = name.mid(1).toUInt();
            decoded += (code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF))
                           ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1)
                           : m.captured(0);
        }
        from = m.capturedEnd();
    }
    decoded += QStringView(out).mid(from);
    // Breaks that stood for paragraphs leave at most one empty line, and none at the ends.
    decoded.replace(blankLines, lineBreak + lineBreak);
    // "<p>走</p>" has become a line break on each side of 走, and both are taken off here.
    while (decoded.endsWith(lineBreak))
        decoded.chop(lineBreak.size());
    while (decoded.startsWith(lineBreak))
        decoded.remove(0, lineBreak.size());
    return decoded;
}

// Gives lower-case letters without tone marks, with v for ü: "Lǜ" becomes "lv". Characters not in
// the map are kept in lower case.
QString toneless(const QString& pinyin) {
    static const QHash<QChar, QChar> map = [] {
        QHash<QChar, QChar> m;
        const QString groups[][2] = {
            {QStringLiteral("āáǎàa"), QStringLiteral("a")},  {QStringLiteral("ōóǒòo"), QStringLiteral("o")},
            {QStringLiteral("ēéěèêe"), QStringLiteral("e")}, {QStringLiteral("īíǐìi"), QStringLiteral("i")},
            {QStringLiteral("ūúǔùu"), QStringLiteral("u")},  {QStringLiteral("ǖǘǚǜü"), QStringLiteral("v")},
            {QStringLiteral("ńňǹn"), QStringLiteral("n")},   {QStringLiteral("ḿm"), QStringLiteral("m")},
        };
        for (const auto& g : groups)
            for (QChar c : g[0])
                m.insert(c, g[1].at(0));
        return m;
    }();
    QString out;
    out.reserve(pinyin.size());
    // Composing first turns a letter followed by a combining tone mark into the single character
    // the map knows.
    for (QChar c : pinyin.normalized(QString::NormalizationForm_C)) {
        const QChar lower = c.toLower();
        out += map.value(lower, lower);
    }
    return out;
}

QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    const QByteArray bytes = f.readAll();
    // Recognises an encoding by its byte order mark. Without one the file is read as UTF-8.
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(bytes);
}

QString readBzip2(const QString& path) {
    QProcess p;
    // Needs the bzip2 program on the search path. The arguments go as a list and not through a
    // shell, so a path with spaces works.
    p.start(QStringLiteral("bzip2"), {QStringLiteral("-dc"), path});
    // Waits without a time limit, since large inputs take long. A program that could not be
    // started also ends here, as the wait then returns false.
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        throw std::runtime_error(("cannot decompress " + path).toStdString());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace mozhi::contentgen
