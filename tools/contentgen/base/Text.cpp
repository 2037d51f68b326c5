#include "base/Text.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStringDecoder>
#include <opencc/opencc.h>
#include <stdexcept>

namespace mozhi::contentgen {

namespace {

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
    static Converter converter;
    return converter.convert(text);
}

QStringList toSimplifiedAll(const QStringList& texts) {
    static const QString sep = QStringLiteral("\n\x01\n");
    const QStringList out = toSimplified(texts.join(sep)).split(sep);
    if (out.size() == texts.size())
        return out;
    QStringList slow;
    for (const QString& t : texts)
        slow << toSimplified(t);
    return slow;
}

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
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(bytes);
}

QString readBzip2(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("bzip2"), {QStringLiteral("-dc"), path});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        throw std::runtime_error(("cannot decompress " + path).toStdString());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace mozhi::contentgen
