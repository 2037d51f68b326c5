#include "store/LikePrefix.h"

#include <QList>

namespace mozhi {

namespace {

struct Token {
    enum Kind { Word, Literal, Other } kind;
    qsizetype begin;
    qsizetype end; // one past
    QString text;  // a word as written, a literal unquoted
};

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

QList<Token> tokenize(const QString& sql) {
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            QString value;
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && sql.at(j + 1) == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += sql.at(j++);
            }
            tokens << Token{Token::Literal, i, std::min(j + 1, n), value};
            i = j + 1;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(sql.at(j)))
                ++j;
            tokens << Token{Token::Word, i, j, sql.mid(i, j - i)};
            i = j;
        } else {
            tokens << Token{Token::Other, i, i + 1, QString(c)};
            ++i;
        }
    }
    return tokens;
}

bool is(const Token& t, const char* word) {
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QString quoted(const QString& value) {
    QString v = value;
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

} // namespace

QString accelerateLikePrefixes(const QString& sql) {
    const QList<Token> t = tokenize(sql);
    QString out;
    qsizetype copied = 0;
    for (qsizetype k = 0; k + 2 < t.size(); ++k) {
        const Token& column = t.at(k);
        if (column.kind != Token::Word || column.text.at(0).isDigit() || !is(t.at(k + 1), "like") ||
            t.at(k + 2).kind != Token::Literal)
            continue;
        if (is(column, "not") || (k > 0 && is(t.at(k - 1), "not")))
            continue;
        if (k + 3 < t.size() && is(t.at(k + 3), "escape"))
            continue;
        const QString pattern = t.at(k + 2).text;
        if (pattern.size() < 2 || !pattern.endsWith(QLatin1Char('%')))
            continue;
        const QString prefix = pattern.chopped(1);
        if (prefix.contains(QLatin1Char('%')) || prefix.contains(QLatin1Char('_')))
            continue;
        const QString original = sql.mid(column.begin, t.at(k + 2).end - column.begin);
        const QString p = quoted(prefix);
        out += sql.mid(copied, column.begin - copied);
        // A one-letter prefix: the range holds a large part of a big table (a tenth of the English
        // headwords start with s), which "order by id ... limit 800" would have to sort whole. The
        // first-letter term lets an expression index on lower(substr(col,1,1)) deliver the rows in
        // id order instead, so the limit stops the walk. Text starting with a GBK character never
        // yields an ASCII letter there, so the term drops no row the LIKE accepts.
        const bool oneLetter = prefix.size() == 1 && prefix.at(0).isLetter() && prefix.at(0).unicode() < 0x80;
        const QString firstLetter =
            oneLetter ? QStringLiteral(" AND lower(substr(%1,1,1)) = '%2'").arg(column.text, prefix.toLower())
                      : QString();
        out += QStringLiteral("(%1 AND %2 >= %3 COLLATE NOCASE AND %2 < (%3 || x'ff') COLLATE NOCASE%4)")
                   .arg(original, column.text, p, firstLetter);
        copied = t.at(k + 2).end;
        k += 2;
    }
    if (copied == 0)
        return sql;
    out += sql.mid(copied);
    return out;
}

} // namespace mozhi
