/*
 * Turns the bytes of a word list into distinct headwords and messages about rejected lines, and
 * turns history rows into tab-separated text. Reading decodes the whole input first, then goes
 * through it line by line: a bad line adds a message and the walk goes on, so one input can give
 * both words and problems. Nothing is kept between calls.
 */
#include "user/WordList.h"

#include "store/Gbk.h"

#include <QSet>
#include <QStringDecoder>
#include <algorithm>

namespace mozhi::wordlist {

namespace {

// The text of a file in whichever encoding its bytes are.
QString decode(const QByteArray& bytes) {
    const auto starts = [&bytes](std::initializer_list<unsigned char> bom) {
        if (bytes.size() < qsizetype(bom.size()))
            return false;
        qsizetype i = 0;
        // The cast matters because char may be signed: the byte 0xEF would otherwise compare as
        // -17 and not match 239.
        for (const unsigned char b : bom)
            if (quint8(bytes.at(i++)) != b)
                return false;
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF}))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
        QStringDecoder utf16(starts({0xFF, 0xFE}) ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return utf16(QByteArrayView(bytes).sliced(2));
    }
    // Stateless makes an incomplete sequence at the end an error instead of something held back
    // for the next call, so such bytes go on to GBK.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return gbk::decode(bytes);
}

// A character no word list holds: controls (the tab aside, which separates columns), what a
// decoder makes of bytes it cannot read, and the non-characters.
bool isBinary(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x20)
        return u != u'\t';
    return (u >= 0x7F && u <= 0x9F) || u == 0xFFFD || u == 0xFFFE || u == 0xFFFF;
}

bool isSeparator(QChar c) {
    return c == u'\t' || c == u',' || c == u'，';
}

// The first column of a line (without its line break), not yet trimmed.
QString firstColumn(QStringView line) {
    const QStringView lead = line.trimmed();
    if (lead.startsWith(u'"')) {
        // "…" with "" for a quote inside, as CSV writes a cell that holds a separator or a quote.
        QString cell;
        // Starts after the opening quote. A doubled quote adds one and skips its partner; a single
        // one ends the cell, and what follows is ignored: "a ""b"", c",x gives a "b", c.
        for (qsizetype i = 1; i < lead.size(); ++i) {
            if (lead[i] != u'"') {
                cell += lead[i];
            } else if (i + 1 < lead.size() && lead[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else {
                return cell;
            }
        }
        // No closing quote: the line is taken as it stands.
    }
    // Works on the untrimmed line, so an unquoted line that begins with a tab has an empty first
    // column and is reported, rather than yielding its second column.
    qsizetype end = 0;
    while (end < line.size() && !isSeparator(line[end]))
        ++end;
    return line.first(end).toString();
}

QString cell(const QString& text) {
    QString s = text;
    // Pairs go first so that a CR LF becomes one space, not two.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : s) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return s;
}

} // namespace

Parsed parse(const QByteArray& bytes) {
    Parsed parsed;
    const QString text = decode(bytes);
    QSet<QString> seen;
    qsizetype start = 0;
    int lineNo = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QStringView line = QStringView(text).sliced(start, end - start);
        start = end + 1;
        // Takes CR LF as one break; otherwise the LF would count as a line of its own and the
        // numbers in the messages would drift.
        if (end < text.size() && text[end] == u'\r' && start < text.size() && text[start] == u'\n')
            ++start;
        // Counted before blank and # lines are skipped, so the number is the line's place in the
        // file.
        ++lineNo;

        const QStringView bare = line.trimmed();
        if (bare.isEmpty() || bare.startsWith(u'#'))
            continue;
        // Looks at the whole line, not just the first column.
        if (std::any_of(line.begin(), line.end(), isBinary)) {
            parsed.problems.append(QStringLiteral("第%1行：含有控制字符或无法识别的字节，不是文字").arg(lineNo));
            continue;
        }
        const QString word = firstColumn(line).trimmed();
        if (word.isEmpty()) {
            parsed.problems.append(QStringLiteral("第%1行：第一列是空的").arg(lineNo));
            continue;
        }
        if (gbk::charCount(word) > kMaxWordLength) {
            parsed.problems.append(QStringLiteral("第%1行：超过%2个字，不像一个词语").arg(lineNo).arg(kMaxWordLength));
            continue;
        }
        if (!seen.contains(word)) {
            seen.insert(word);
            parsed.words.append(word);
        }
    }
    return parsed;
}

QByteArray historyTsv(const QList<HistoryRow>& rows) {
    QString text = QStringLiteral("时间\t词典\t词条\t释义\n");
    for (const HistoryRow& row : rows) {
        // An invalid time leaves the cell empty but keeps its tab, so the columns stay aligned.
        const QString at =
            row.at.isValid() ? row.at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
        text += at + u'\t' + cell(row.dictionary) + u'\t' + cell(row.headword) + u'\t' + cell(row.gloss) + u'\n';
    }
    return text.toUtf8();
}

} // namespace mozhi::wordlist
