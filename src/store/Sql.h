#pragma once

#include <QString>

namespace mozhi {

// The escape rule: a text that did not come from our own literals is passed through this once,
// right where it is placed between single quotes in a statement. Every single quote is doubled,
// and control characters other than tab and line breaks are dropped: no content text holds them,
// and a NUL would end the statement in the middle of its literal.
inline QString sqlEscape(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\'')
            out += QLatin1String("''");
        else if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F)
            continue;
        else
            out += c;
    }
    return out;
}

// A user's text inside a LIKE pattern, matched as it is typed: "50%" finds 50%, not 150 and 500.
// Where the text holds one of LIKE's wildcards (% _) or the escape mark, each of them is escaped
// and the literal must be followed by the ESCAPE clause; any other text gives the statement it
// always gave, so the indexes that serve prefix searches keep serving them.
struct LikeText {
    QString text;   // goes between the quotes, around the pattern's own wildcards
    QString escape; // goes right after the closing quote: empty, or " escape '\'"
};

inline LikeText likeText(const QString& text) {
    const QString escaped = sqlEscape(text);
    if (!escaped.contains(QLatin1Char('%')) && !escaped.contains(QLatin1Char('_')) &&
        !escaped.contains(QLatin1Char('\\')))
        return {escaped, {}};
    QString out;
    out.reserve(escaped.size() + 4);
    for (const QChar c : escaped) {
        if (c == u'%' || c == u'_' || c == u'\\')
            out += QLatin1Char('\\');
        out += c;
    }
    return {out, QStringLiteral(" escape '\\'")};
}

} // namespace mozhi
