/*
 * Takes classical Chinese glosses out of the JSON entry of a character. One path gathers the
 * explanation lines of the character itself and keeps them only if they quote a titled work; the
 * other collects words, from lines headed by 【…】 and from the "又如" lists, which have a small
 * parser of their own. The paths do not depend on each other and keep no state between calls.
 * Every gloss has its half-width question marks replaced before it is handed out.
 */
#include "literature/Classical.h"

#include "literature/Shared.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStringList>

namespace mozhi::contentgen::lit {

namespace {

// Runs the contents of all groups together in order. Blank lines stay in and are left to the
// caller; classicalWords() walks the groups itself because it also needs their details.
QStringList contentLines(const QJsonObject& entry) {
    QStringList out;
    for (const QJsonValue& e : entry.value(QStringLiteral("explanations")).toArray()) {
        for (const QJsonValue& c : e.toObject().value(QStringLiteral("contents")).toArray())
            out << c.toString().trimmed();
    }
    return out;
}

// The window shows every "?" as "·" (a stand-in of old data); real question marks stay full-width.
QString guardQuestionMarks(QString text) {
    text.replace(QLatin1Char('?'), QChar(u'？'));
    return text;
}

} // namespace

// Wants two hyphens and then a title in 《》, with neither hyphen nor blank in the words between:
// "--《论语》" counts, a title in running text without the hyphens does not.
bool isQuotation(const QString& line) {
    static const QRegularExpression re(QStringLiteral("--\\s*[^-\\s]*《[^》]+》"));
    return re.match(line).hasMatch();
}

std::optional<ClassicalEntry> classicalCharacter(const QJsonObject& entry) {
    const QString ch = entry.value(QStringLiteral("char")).toString();
    QStringList lines;
    bool quotes = false;
    for (const QString& line : contentLines(entry)) {
        // Lines that open with 【 describe words, which classicalWords() picks up.
        if (line.isEmpty() || line.startsWith(QChar(u'【')))
            continue;
        if (isQuotation(line)) {
            quotes = true;
            lines << QStringLiteral("　　") + line;
        } else {
            lines << line;
        }
    }
    // The quotation is the condition for an entry: plain senses without one give no result.
    if (!quotes || ch.isEmpty())
        return std::nullopt;
    return ClassicalEntry{ch, guardQuestionMarks(lines.join(QLatin1Char('\n')))};
}

// Reads items of the form word(gloss), parted by semicolons. With the head character 明,
// "又如：明月(明亮的月)；明日(次日)" gives 明月 and 明日 with their glosses.
QList<ClassicalEntry> parseAlsoList(const QString& line, const QString& headChar) {
    QList<ClassicalEntry> out;
    qsizetype start = line.indexOf(QChar(u'：'));
    if (start < 0)
        start = line.indexOf(QLatin1Char(':'));
    if (start < 0)
        return out;
    const QString body = line.mid(start + 1);
    qsizetype i = 0;
    while (i < body.size()) {
        // A word runs to its opening parenthesis; an item without one has no gloss and is skipped.
        qsizetype j = i;
        while (j < body.size() && body.at(j) != QLatin1Char('(') && body.at(j) != QChar(u'（') &&
               body.at(j) != QLatin1Char(';') && body.at(j) != QChar(u'；'))
            ++j;
        const QString word = body.mid(i, j - i).trimmed();
        if (j >= body.size())
            break;
        if (body.at(j) == QLatin1Char(';') || body.at(j) == QChar(u'；')) {
            i = j + 1;
            continue;
        }
        // body[j] is the opening parenthesis, so depth is 1 after the first step and inner pairs
        // stay in the gloss: "(甲(乙)丙)" gives "甲(乙)丙". If the closing one is missing, k stops at
        // the end and the gloss is the rest of the line.
        int depth = 0;
        qsizetype k = j;
        for (; k < body.size(); ++k) {
            const QChar c = body.at(k);
            if (c == QLatin1Char('(') || c == QChar(u'（'))
                ++depth;
            else if ((c == QLatin1Char(')') || c == QChar(u'）')) && --depth == 0)
                break;
        }
        const QString gloss = body.mid(j + 1, k - j - 1).trimmed();
        // An item is kept only if its word contains the head character and has at most eight
        // characters.
        if (!word.isEmpty() && word.contains(headChar) && codePoints(word) <= 8 && !gloss.isEmpty())
            out << ClassicalEntry{word, guardQuestionMarks(gloss)};
        i = k + 1;
        while (i < body.size() && (body.at(i) == QLatin1Char(';') || body.at(i) == QChar(u'；') ||
                                   body.at(i) == QChar(u'。') || body.at(i).isSpace()))
            ++i;
    }
    return out;
}

QList<ClassicalEntry> classicalWords(const QJsonObject& entry) {
    const QString ch = entry.value(QStringLiteral("char")).toString();
    QList<ClassicalEntry> out;
    static const QRegularExpression embedded(QStringLiteral("^【([^】]+)】(.*)$"));
    for (const QJsonValue& e : entry.value(QStringLiteral("explanations")).toArray()) {
        const QJsonObject group = e.toObject();
        for (const QJsonValue& c : group.value(QStringLiteral("contents")).toArray()) {
            const QString line = c.toString().trimmed();
            if (line.startsWith(QStringLiteral("又如")))
                out << parseAlsoList(line, ch);
            const QRegularExpressionMatch m = embedded.match(line);
            // A "又如" line ends here too, since the pattern wants 【 as the first character.
            if (!m.hasMatch())
                continue;
            QString text = m.captured(2).trimmed();
            if (text.isEmpty()) {
                // The senses of a headword given alone are the group's detail lines.
                QStringList details;
                for (const QJsonValue& d : group.value(QStringLiteral("details")).toArray())
                    details << d.toString().trimmed();
                text = details.join(QLatin1Char('\n'));
            }
            if (!text.isEmpty())
                out << ClassicalEntry{m.captured(1).trimmed(), guardQuestionMarks(text)};
        }
    }
    return out;
}

} // namespace mozhi::contentgen::lit
