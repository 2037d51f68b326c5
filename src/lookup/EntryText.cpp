#include "lookup/EntryText.h"

namespace mozhi {

QString plainQuotes(const QString& text) {
    QString out = text;
    out.replace(QChar(0x201C), QLatin1Char('"'));
    out.replace(QChar(0x201D), QLatin1Char('"'));
    return out;
}

QString replaceDashPairs(const QString& text, const QString& replacement) {
    QString out = text;
    out.replace(QStringLiteral("——"), replacement);
    return out;
}

QString withCrLf(const QString& viewText) {
    QString t = viewText;
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\n'), kCrLf);
    return t;
}

QString entryWithSource(const QString& entryText, const QString& sourceName) {
    return entryText + kCrLf + QStringLiteral("数据来源：") + sourceName;
}

} // namespace mozhi
