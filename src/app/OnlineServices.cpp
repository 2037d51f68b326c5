/*
 * Turns the server's plain-text answers into values: a version answer into a number, a ticker page
 * into pairs of caption and address. Ticker text goes through splitTickerItems first, and
 * tickerPairs then joins its flat list two by two.
 */
#include "app/OnlineServices.h"

namespace mozhi::online {

std::optional<int> parseVersion(const QString& answer) {
    bool ok = false;
    const int v = answer.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

namespace {
// NUL is left out because splitTickerItems takes it as the end of the text.
bool isBlank(QChar c) {
    return c.unicode() >= 1 && c.unicode() <= 0x20;
}
} // namespace

QStringList splitTickerItems(const QString& text) {
    const QChar delimiter = QLatin1Char('|');
    const QChar quote = QLatin1Char('"');
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == quote) {
            ++i;
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && !isBlank(text[i]) && text[i] != delimiter && text[i] != QChar(0))
                ++i;
            item = text.mid(start, i - start);
        }
        items << item;
        skipBlanks();
        if (i < n && text[i] == delimiter) {
            // "a|" gives a and an empty item, but with a blank after the "|" it gives only a,
            // since the delimiter is then not the last character.
            if (i + 1 == n)
                items << QString();
            ++i;
            skipBlanks();
        } else if (i < n && text[i] == QChar(0)) {
            // Neither the blank skip nor the unquoted scan steps over a NUL, so going on would
            // append empty items without end.
            break;
        }
    }
    return items;
}

QList<TickerPair> tickerPairs(const QStringList& items) {
    QList<TickerPair> pairs;
    for (qsizetype k = 0; k + 1 < items.size(); k += 2)
        pairs.append({items[k], items[k + 1]});
    return pairs;
}

} // namespace mozhi::online
