/*
 * Cuts running text into words without asking a dictionary itself. A caller first takes
 * chineseCandidates, looks those texts up, and hands the ones that exist to segment as known. Both
 * work on code points rather than UTF-16 units, so a character stored as a surrogate pair stays
 * whole.
 */
#include "lookup/Gloss.h"

#include <algorithm>

namespace mozhi::gloss {

namespace {

using CodePoints = QList<uint>;

bool isIdeograph(char32_t c) {
    // The script test alone would let in 〇, which Unicode files as a number; the repeat mark 々 is
    // a letter and passes.
    return QChar::script(c) == QChar::Script_Han && QChar::isLetter(c);
}
bool isLatin(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isJoiner(char32_t c) {
    return c == '\'' || c == '-' || c == 0x2019;
}

// Runs of ideographs, each as its list of code points.
QList<CodePoints> ideographRuns(const CodePoints& cps) {
    QList<CodePoints> runs;
    CodePoints run;
    for (const uint c : cps) {
        if (isIdeograph(c)) {
            run.append(c);
        } else if (!run.isEmpty()) {
            runs.append(run);
            run.clear();
        }
    }
    // A run that reaches the end of the text has no other character after it to close it.
    if (!run.isEmpty())
        runs.append(run);
    return runs;
}

QString fromCodePoints(const CodePoints& cps, qsizetype from, qsizetype count) {
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()) + from, count);
}

} // namespace

// 中国人 gives 中, 中国, 中国人, 国, 国人 and 人. A repeated text keeps its first place.
QStringList chineseCandidates(const QString& text) {
    QSet<QString> seen;
    QStringList out;
    for (const CodePoints& run : ideographRuns(text.toUcs4())) {
        for (qsizetype i = 0; i < run.size(); ++i)
            for (qsizetype n = 1; n <= kLongest && i + n <= run.size(); ++n) {
                const QString s = fromCodePoints(run, i, n);
                if (!seen.contains(s)) {
                    seen.insert(s);
                    out.append(s);
                }
            }
    }
    return out;
}

QList<Piece> segment(const QString& text, const QSet<QString>& known) {
    const CodePoints cps = text.toUcs4();
    QList<Piece> pieces;
    auto addOther = [&](const QString& s) {
        if (!pieces.isEmpty() && pieces.back().kind == Piece::Other)
            pieces.back().text += s;
        else
            pieces.append({s, Piece::Other});
    };
    qsizetype i = 0;
    while (i < cps.size()) {
        const char32_t c = cps[i];
        if (isLatin(c)) {
            qsizetype j = i + 1;
            // A joiner counts only between Latin letters: don't is one word, while a hyphen before
            // a blank goes to Other.
            while (j < cps.size() &&
                   (isLatin(cps[j]) || (isJoiner(cps[j]) && j + 1 < cps.size() && isLatin(cps[j + 1]))))
                ++j;
            pieces.append({fromCodePoints(cps, i, j - i), Piece::English});
            i = j;
        } else if (isIdeograph(c)) {
            qsizetype runEnd = i;
            while (runEnd < cps.size() && isIdeograph(cps[runEnd]))
                ++runEnd;
            qsizetype n = std::min<qsizetype>(kLongest, runEnd - i);
            // One character is taken without asking known, so i advances each round. With 中国人 and
            // 人民 known, 中国人民 becomes 中国人 and 民.
            while (n > 1 && !known.contains(fromCodePoints(cps, i, n)))
                --n;
            pieces.append({fromCodePoints(cps, i, n), Piece::Chinese});
            i += n;
        } else {
            addOther(fromCodePoints(cps, i, 1));
            ++i;
        }
    }
    return pieces;
}

} // namespace mozhi::gloss
