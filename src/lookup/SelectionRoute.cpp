/*
 * Decides what a selected text is looked up as, by tests that run from cheap to costly. route()
 * cuts and cleans the text, counts its ideographs, and uses that count to separate English from
 * Chinese. Only a short Chinese text reaches the caller's isHeadword; what no test claims is a
 * sentence.
 */
#include "lookup/SelectionRoute.h"

#include "lookup/InputForms.h"

#include <QRegularExpression>

namespace mozhi::selection {

namespace {

bool isIdeograph(QChar c) {
    return (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF) || c.isSurrogate();
}

int ideographs(const QString& text) {
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size()) {
            // A surrogate pair adds one, so the count is in characters, not UTF-16 units.
            ++n;
            ++i;
        } else if (isIdeograph(c)) {
            ++n;
        }
    }
    return n;
}

} // namespace

Route route(const QString& selection, const std::function<bool(const QString&)>& isHeadword,
            const std::function<QString(const QString&)>& simplify) {
    Route r;
    // Cut before anything else is done to it; a pair of surrogates is not split.
    QString text = selection;
    if (text.size() > kMostRead) {
        // With a high surrogate at index 1999 the cut falls at 1999 instead of 2000.
        int end = kMostRead;
        if (text.at(end - 1).isHighSurrogate())
            --end;
        text.truncate(end);
        r.cut = true;
    }
    text = forms::narrowed(text);
    if (text.isEmpty())
        return r;
    const int chinese = ideographs(text);
    if (chinese == 0) {
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        if (!text.contains(latin))
            return r;
        r.kind = Kind::English;
        r.text = text.left(kLongestEnglish).trimmed();
        return r;
    }
    // Chinese: the selection as it stands when it is a headword, else its simplified form.
    QString chineseText = text;
    // Blanks go only for the character and word tests; a sentence keeps them.
    chineseText.remove(QLatin1Char(' '));
    if (chinese == 1 && chineseText.size() <= 2 && ideographs(chineseText) == 1) {
        r.kind = Kind::Character;
        const QString simplified = simplify(chineseText);
        r.text = simplified.isEmpty() ? chineseText : simplified;
        return r;
    }
    if (chineseText.size() <= kLongestWord) {
        // The typed form comes first, so a traditional text that is itself a headword stays as
        // typed.
        for (const QString& candidate : {chineseText, simplify(chineseText)}) {
            if (!candidate.isEmpty() && isHeadword(candidate)) {
                r.kind = Kind::Word;
                r.text = candidate;
                return r;
            }
        }
    }
    r.kind = Kind::Sentence;
    r.text = text;
    return r;
}

} // namespace mozhi::selection
