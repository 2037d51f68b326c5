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

} // namespace mozhi
