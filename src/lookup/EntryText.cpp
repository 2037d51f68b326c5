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

// A heading alone on its line ("【sù】", "【英文释义】（据 CC-CEDICT）"): it names a section and
// says nothing of the meaning.
bool isHeading(const QString& line) {
    if (!line.startsWith(QChar(0x3010))) // 【
        return false;
    const qsizetype close = line.indexOf(QChar(0x3011)); // 】
    if (close < 0)
        return false;
    const QStringView rest = QStringView(line).mid(close + 1).trimmed();
    return rest.isEmpty() || (rest.startsWith(QChar(0xFF08)) && rest.endsWith(QChar(0xFF09)) &&
                              rest.indexOf(QChar(0xFF08), 1) < 0); // （…）
}

// The lines of an entry's meaning that say something, each on one line, at most count of them;
// read line by line, as a long entry is only read as far as needed.
QStringList meaningLines(const QString& text, int count) {
    QStringList lines;
    for (qsizetype start = 0; start < text.size() && lines.size() < count;) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const QString line = text.mid(start, end - start).simplified();
        start = end + 1;
        if (!line.isEmpty() && !isHeading(line))
            lines << line;
    }
    return lines;
}

} // namespace mozhi
