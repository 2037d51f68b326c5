#pragma once

#include <QString>

namespace mozhi {

// The escape rule: a text that did not come from our own literals is passed through this once,
// right where it is placed between single quotes in a statement. Every single quote is doubled;
// nothing else changes.
inline QString sqlEscape(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

} // namespace mozhi
