#pragma once

#include <QString>
#include <QStringList>

namespace mozhi {

inline const QString kCrLf = QStringLiteral("\r\n");

// One labelled entry line: label, value, CR LF.
inline QString entryLine(const QString& label, const QString& value) {
    return label + value + kCrLf;
}

// The curly double quotes become the plain one.
QString plainQuotes(const QString& text);
// Every "——" becomes the given replacement (" -- " in most windows).
QString replaceDashPairs(const QString& text, const QString& replacement);

// A whole entry as it is copied: its text, CR LF and "数据来源：" + the window's source name.
QString entryWithSource(const QString& entryText, const QString& sourceName);

// Text views give their lines separated by '\n' (plain text) or U+2029 (selections); entries
// leave the program with CR LF.
QString withCrLf(const QString& viewText);
// The other way: CR LF line breaks as a text view wants them.
inline QString forView(const QString& text) {
    QString t = text;
    return t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// A heading alone on its line ("【sù】", "【英文释义】（据 CC-CEDICT）"): it names a section and
// says nothing of the meaning.
bool isHeading(const QString& line);

// The lines of an entry's meaning that say something, each made one line, at most count of
// them; read line by line, as a long entry is only read as far as needed.
QStringList meaningLines(const QString& text, int count);

} // namespace mozhi
