/*
 * Turns the text formats of the source data into tables and lists: JSON, tab and semicolon
 * separated lines, CSV and CC-CEDICT entries. Most parsers take text that is already in memory, so
 * reading a file and understanding it stay apart; rimeBody yields the kind of line list that
 * longestCodes and strokeSequences take. No state is shared between calls. Files that cannot be
 * read and bad JSON end in std::runtime_error, while the line parsers pass over lines that do not
 * fit.
 */
#include "lexicon/Formats.h"

#include "base/Text.h"
#include "lexicon/Pinyin.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace mozhi::contentgen::formats {

// A variable that is set but empty still counts as set and makes the path relative to the current
// directory. An absolute path passed in comes back unchanged, as QDir::filePath does.
QString systemShare(const QString& relative) {
    const QString root = qEnvironmentVariableIsSet("MOZHI_SYSTEM_SHARE") ? qEnvironmentVariable("MOZHI_SYSTEM_SHARE")
                                                                         : QStringLiteral("/usr/share");
    return QDir(root).filePath(relative);
}

// The plain file wins when both exist. The name passed in is the one without ".bz2".
QString readMaybeCompressed(const QString& path) {
    if (QFile::exists(path))
        return readText(path);
    if (QFile::exists(path + QStringLiteral(".bz2")))
        return readBzip2(path + QStringLiteral(".bz2"));
    throw std::runtime_error(("cannot read " + path).toStdString());
}

QJsonDocument readJson(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    const QByteArray bytes = f.readAll();
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        // Where the parser stopped, as line and column of the file.
        const QByteArray before = bytes.left(error.offset);
        const qsizetype line = before.count('\n') + 1;
        // Decoded before counting, so a Chinese character of three bytes moves the column by one.
        // Without an earlier break lastIndexOf gives -1, and mid(0) takes the text from its start.
        const qsizetype column = QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size() + 1;
        throw std::runtime_error(QStringLiteral("bad JSON in %1 at line %2, column %3: %4")
                                     .arg(path)
                                     .arg(line)
                                     .arg(column)
                                     .arg(error.errorString())
                                     .toStdString());
    }
    return doc;
}

// Accepts a finished array as well as bare objects separated by commas. Empty text becomes "[]"
// and gives an empty array.
QJsonArray parseObjectLines(const QString& text) {
    QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        t = QLatin1Char('[') + t + QLatin1Char(']');
    // JSON allows no comma before the closing bracket, but a list with one object per line may end
    // in one: "[{…},{…},]" becomes "[{…},{…}]".
    t.replace(QRegularExpression(QStringLiteral(",\\s*\\]$")), QStringLiteral("]"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(t.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(("bad list of JSON objects: " + error.errorString()).toStdString());
    return doc.array();
}

// "U+58A8" gives 0x58A8. 0 stands for no code point, and parseUnihan relies on that to skip a
// line.
char32_t codePointOf(QStringView text) {
    if (!text.startsWith(u"U+"))
        return 0;
    bool ok = false;
    const uint cp = text.mid(2).toUInt(&ok, 16);
    return ok ? char32_t(cp) : 0;
}

QString firstValue(const QString& value) {
    const qsizetype space = value.indexOf(QLatin1Char(' '));
    return space < 0 ? value : value.left(space);
}

UnihanFields parseUnihan(const QString& text, const QStringList& fields) {
    UnihanFields out;
    // Each field asked for gets an entry even if no line has it, and the loop below uses these
    // keys to tell wanted fields from others.
    for (const QString& f : fields)
        out.insert(f, {});
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.isEmpty() || line.front() == u'#')
            continue;
        if (line.back() == u'\r')
            line.chop(1);
        // Only the first two tabs divide the line, so further tabs stay in the value. "U+58A8",
        // "kTotalStrokes" and "15" are stored as 15 under 0x58A8 in that field. The -1 of a
        // missing first tab is carried on, so one test covers both.
        const qsizetype t1 = line.indexOf(u'\t');
        const qsizetype t2 = t1 < 0 ? -1 : line.indexOf(u'\t', t1 + 1);
        if (t2 < 0)
            continue;
        const QString field = line.mid(t1 + 1, t2 - t1 - 1).toString();
        auto it = out.find(field);
        if (it == out.end())
            continue;
        if (const char32_t cp = codePointOf(line.left(t1)))
            it->insert(cp, line.mid(t2 + 1).toString());
    }
    return out;
}

// Uses the first and third columns: "32;2F1F;571F" maps "32" to 土 (U+571F). The number stays text.
// Lines whose third column is not hex are skipped.
QHash<QString, QString> parseCjkRadicals(const QString& text) {
    QHash<QString, QString> out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cols = line.split(QLatin1Char(';'));
        if (cols.size() < 3)
            continue;
        bool ok = false;
        const uint cp = cols.at(2).trimmed().toUInt(&ok, 16);
        if (ok)
            out.insert(cols.at(0).trimmed(), QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1));
    }
    return out;
}

// "32.12 86.3" gives "32": the first value, up to its dot. A mark between number and dot is kept,
// so "120'.3" gives "120'".
QString radicalNumberOf(const QString& radicalStroke) {
    const QString first = firstValue(radicalStroke.trimmed());
    const qsizetype dot = first.indexOf(QLatin1Char('.'));
    return dot < 0 ? first : first.left(dot);
}

QStringList rimeBody(const QString& text) {
    QStringList out;
    // Text without a "..." line has no header to skip and counts as body from its first line.
    bool inBody = !text.contains(QStringLiteral("\n..."));
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Must come before the comparison with "...", which would otherwise miss the end of the
        // header in a file with CR LF.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!inBody) {
            inBody = line == QLatin1String("...");
            continue;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        out << line;
    }
    return out;
}

QHash<QString, QString> longestCodes(const QStringList& lines) {
    QHash<QString, QString> codes;
    QHash<QString, qint64> weights;
    for (const QString& line : lines) {
        const QStringList cols = line.split(QLatin1Char('\t'));
        if (cols.size() < 2)
            continue;
        QString ch = cols.at(0).trimmed();
        // trimmed() does not remove a byte order mark, and with it the first character of a file
        // would count as two.
        ch.remove(QChar(0xFEFF));
        const QString code = cols.at(1).trimmed();
        // Counted in code points, so a character outside the basic plane, two units in a QString,
        // still passes as one. Entries for whole words are dropped.
        if (ch.toUcs4().size() != 1 || code.isEmpty() || code.startsWith(QLatin1Char('z')))
            continue;
        const qint64 weight = cols.size() > 2 ? cols.at(2).toLongLong() : 0;
        // Length decides first, weight only between codes of equal length. After "a" with weight
        // 5, "ab" with weight 1 wins, then "ac" with weight 3 replaces "ab". With equal weights
        // the earlier code stays.
        auto it = codes.find(ch);
        if (it == codes.end()) {
            codes.insert(ch, code);
            weights.insert(ch, weight);
        } else if (code.size() > it->size() || (code.size() == it->size() && weight > weights.value(ch))) {
            *it = code;
            // Updated together with the code, so the next tie is measured against the weight of
            // the code now held.
            weights[ch] = weight;
        }
    }
    return codes;
}

// The position in "hspnz" plus one is the digit, so "hsz" gives "125". Other characters are
// dropped.
QString strokeDigits(const QString& letters) {
    QString out;
    for (QChar c : letters) {
        const int i = QStringLiteral("hspnz").indexOf(c);
        if (i >= 0)
            out += QChar(u'1' + i);
    }
    return out;
}

QHash<QString, QString> strokeSequences(const QStringList& lines) {
    QHash<QString, QString> out;
    for (const QString& line : lines) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Also skips a line that begins with a tab, which has no key.
        if (tab <= 0)
            continue;
        const QString digits = strokeDigits(line.mid(tab + 1).trimmed());
        // If a key comes twice, the later line replaces the earlier one.
        if (!digits.isEmpty())
            out.insert(line.left(tab), digits);
    }
    return out;
}

QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // Tells a blank line from a row whose only field is empty: a blank line gives no row, while a
    // line with just two quotation marks gives a row of one empty field.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Two quotation marks inside a quoted field stand for one, so "a""b" in quotes
                // reads a"b. The second is stepped over so that it does not end the field.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            // Inside quotes, commas and line breaks are part of the field and must not reach the
            // tests below.
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (any || !field.isEmpty()) {
                row << field;
                rows << row;
            }
            row.clear();
            field.clear();
            any = false;
            // CR LF is one line end, so its second half is skipped.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            field += c;
            any = true;
        }
    }
    // Adds the last row when the text does not end in a line break.
    if (any || !field.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}

bool parseCedictLine(const QString& line, CedictEntry& entry) {
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return false;
    // Each search starts where the one before ended, and a -1 is passed along, so the single test
    // of slash covers a missing mark at any step. "中國 中国 [Zhong1 guo2] /China/" splits into both
    // forms, the pinyin and one sense.
    const qsizetype s1 = line.indexOf(QLatin1Char(' '));
    const qsizetype s2 = s1 < 0 ? -1 : line.indexOf(QLatin1Char(' '), s1 + 1);
    const qsizetype open = s2 < 0 ? -1 : line.indexOf(QLatin1Char('['), s2);
    const qsizetype close = open < 0 ? -1 : line.indexOf(QLatin1Char(']'), open);
    const qsizetype slash = close < 0 ? -1 : line.indexOf(QLatin1Char('/'), close);
    if (slash < 0)
        return false;
    entry.traditional = line.left(s1);
    entry.simplified = line.mid(s1 + 1, s2 - s1 - 1);
    entry.pinyin = line.mid(open + 1, close - open - 1);
    // readCedict uses the same entry for each line, so senses of the previous line must go. The
    // entry may be partly filled when the result is false, so it is to be used only after true.
    entry.senses.clear();
    for (const QString& s : line.mid(slash).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString t = s.trimmed();
        if (!t.isEmpty())
            entry.senses << t;
    }
    return !entry.simplified.isEmpty() && !entry.senses.isEmpty();
}

QList<CedictEntry> readCedict(const QString& path) {
    QList<CedictEntry> out;
    CedictEntry e;
    for (const QString& line : readText(path).split(QLatin1Char('\n')))
        if (parseCedictLine(line.trimmed(), e))
            out << e;
    return out;
}

// Gives a heading and then one line per reading, with the senses joined by "; ". No entries give
// an empty string, not a heading on its own.
QString cedictGloss(const QList<CedictEntry>& entries) {
    if (entries.isEmpty())
        return {};
    QStringList lines{QStringLiteral("【英文释义】（据 CC-CEDICT）")};
    for (const CedictEntry& e : entries) {
        QStringList senses;
        for (const QString& s : e.senses)
            senses << readableSense(s);
        lines << QStringLiteral("[%1] %2").arg(pinyin::markedFromNumberedText(e.pinyin),
                                               senses.join(QStringLiteral("; ")));
    }
    return lines.join(QLatin1Char('\n'));
}

// "CL:個|个[ge4]" becomes "量词：个[gè]": the traditional form before the bar goes, the prefix is
// replaced, and the numbered pinyin gets its tone marks.
QString readableSense(const QString& sense) {
    // Needs the "[" after the second form, so a pair without pinyin stays as it is. The colon is
    // excluded from the characters, which keeps "CL:" out of the match and at the start for the
    // test below.
    static const QRegularExpression reference(QStringLiteral("[^\\s\\[\\]|/,;:：]+\\|([^\\s\\[\\]|/,;:：]+\\[)"));
    // Each syllable must end in a tone number from 1 to 5, so a remark such as "[old]" is not
    // treated as pinyin.
    static const QRegularExpression numbered(QStringLiteral("\\[([A-Za-z:]+[1-5](?: [A-Za-z:]+[1-5])*)\\]"));
    QString text = sense;
    text.replace(reference, QStringLiteral("\\1"));
    if (text.startsWith(QLatin1String("CL:")))
        text = QStringLiteral("量词：") + text.mid(3);
    QString out;
    qsizetype last = 0;
    for (auto it = numbered.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += QLatin1Char('[') + pinyin::markedFromNumberedText(m.captured(1)) + QLatin1Char(']');
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

QHash<QString, int> readFrequencyRanks(const QString& completeJson) {
    const QJsonObject words = readJson(completeJson).object();
    QHash<QString, int> ranks;
    ranks.reserve(words.size());
    for (auto it = words.begin(); it != words.end(); ++it) {
        // The frequency is the second element of the array. A missing one reads as 0 and is left
        // out below, where the logarithm would have no value.
        const double frequency = it.value().toArray().at(1).toDouble();
        // A lower rank means a more frequent word: 1 gives 0 and 0.001 gives 30. The upper bound
        // keeps very rare words below kUnranked, so that value stays distinct from a real rank.
        if (frequency > 0)
            ranks.insert(it.key(), qBound(0, qRound(-10.0 * std::log10(frequency)), kUnranked - 1));
    }
    return ranks;
}

} // namespace mozhi::contentgen::formats
