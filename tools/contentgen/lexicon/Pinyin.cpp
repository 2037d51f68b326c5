/*
 * Splits marked pinyin into syllables and derives search and sort forms from them, and turns
 * numbered pinyin into marked. Syllable lists in the form syllables() returns feed the joining
 * functions, which take letters from plain() and the tone from toneOf(). As plain() discards
 * tones, the tone has to be read from the marked syllable. The functions share no state beyond the
 * constant table of tone marks.
 */
#include "lexicon/Pinyin.h"

#include <QRegularExpression>

namespace mozhi::contentgen::pinyin {

namespace {

// Combining marks count as letters, so decomposed text is not cut between a vowel and its tone.
bool isPinyinLetter(QChar c) {
    if (c.category() == QChar::Mark_NonSpacing)
        return true;
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

// The order carries meaning: index + 1 is the tone number, both when reading and when setting
// marks.
const QChar toneMarks[] = {QChar(0x0304), QChar(0x0301), QChar(0x030C), QChar(0x0300)};

} // namespace

// Only a character that is no Latin letter ends a syllable: "nǐ hǎo" gives two, "nǐhǎo" stays one.
QStringList syllables(const QString& text) {
    QStringList out;
    QString current;
    for (QChar c : text) {
        if (isPinyinLetter(c)) {
            current += c;
        } else if (!current.isEmpty()) {
            out << current.normalized(QString::NormalizationForm_C);
            current.clear();
        }
    }
    if (!current.isEmpty())
        out << current.normalized(QString::NormalizationForm_C);
    return out;
}

QString plain(const QString& pinyin) {
    // Decomposed, every letter stands apart from its marks: keep the letters, turn u with
    // diaeresis into v, drop the rest (tones, the circumflex of ê).
    QString out;
    for (QChar c : pinyin.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.category() == QChar::Mark_NonSpacing) {
            // "lǜ" decomposes to l, u, diaeresis, grave and so becomes "lv".
            if (c == QChar(0x0308) && out.endsWith(QLatin1Char('u')))
                out.back() = QLatin1Char('v');
        } else if (!c.isSpace()) {
            out += c;
        }
    }
    return out;
}

QString initials(const QStringList& syllables) {
    QString out;
    for (const QString& s : syllables) {
        const QString p = plain(s);
        // Syllables not starting with a to z add nothing, so the result can be shorter than the
        // list.
        if (!p.isEmpty() && p.at(0) >= QLatin1Char('a') && p.at(0) <= QLatin1Char('z'))
            out += p.at(0);
    }
    return out;
}

QString firstToneless(const QStringList& syllables) {
    return syllables.isEmpty() ? QString() : plain(syllables.first());
}

QString joinedToneless(const QStringList& syllables) {
    QString out;
    for (const QString& s : syllables)
        out += plain(s);
    return out;
}

QString joinedNumbered(const QStringList& syllables) {
    QString out;
    for (const QString& s : syllables) {
        const QString p = plain(s);
        if (!p.isEmpty())
            out += p + QString::number(toneOf(s));
    }
    return out;
}

// A syllable without a mark is neutral, tone 5.
int toneOf(const QString& syllable) {
    const QString d = syllable.normalized(QString::NormalizationForm_D);
    for (int tone = 0; tone < 4; ++tone)
        if (d.contains(toneMarks[tone]))
            return tone + 1;
    return 5;
}

QString markedFromNumbered(const QString& syllable) {
    // Anything else, such as punctuation or a syllable without a digit, comes back unchanged.
    static const QRegularExpression numbered(QStringLiteral("^([A-Za-z:üÜ]+)([1-5])$"));
    const QRegularExpressionMatch m = numbered.match(syllable);
    if (!m.hasMatch())
        return syllable;
    QString base = m.captured(1);
    base.replace(QStringLiteral("u:"), QStringLiteral("ü")).replace(QStringLiteral("U:"), QStringLiteral("Ü"));
    base.replace(QStringLiteral("v"), QStringLiteral("ü")).replace(QStringLiteral("V"), QStringLiteral("Ü"));
    const int tone = m.captured(2).toInt();
    if (tone == 5)
        return base;
    const QString lower = base.toLower();
    // The mark goes on a, else e, else the o of "ou", else the last vowel: "hao3" hǎo, "dou1" dōu,
    // "gui4" guì, "liu2" liú.
    qsizetype at = lower.indexOf(QLatin1Char('a'));
    if (at < 0)
        at = lower.indexOf(QLatin1Char('e'));
    if (at < 0 && lower.contains(QStringLiteral("ou")))
        at = lower.indexOf(QStringLiteral("ou"));
    if (at < 0) {
        for (qsizetype i = lower.size() - 1; i >= 0; --i) {
            if (QStringLiteral("iouü").contains(lower.at(i))) {
                at = i;
                break;
            }
        }
    }
    if (at < 0) // syllabic nasals: ńg, ň, ḿ
        at = lower.indexOf(QRegularExpression(QStringLiteral("[nm]")));
    if (at < 0)
        return base;
    // Tone 5 has returned already, so the index stays within 0 to 3. The mark must follow its
    // letter for NFC to compose them.
    base.insert(at + 1, toneMarks[tone - 1]);
    return base.normalized(QString::NormalizationForm_C);
}

QString markedFromNumberedText(const QString& text) {
    // Empty parts are kept, so repeated spaces survive the join.
    QStringList words = text.split(QLatin1Char(' '));
    for (QString& w : words)
        w = markedFromNumbered(w);
    return words.join(QLatin1Char(' '));
}

QStringList citationTones(const QString& word, const QStringList& syllables) {
    // Counted in code points, so a character outside the BMP still matches one syllable.
    const QList<uint> chars = word.toUcs4();
    if (chars.size() != syllables.size())
        return syllables;
    QStringList out = syllables;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const QString p = plain(out.at(i));
        // Undoes tone sandhi: 不是 "bú shì" becomes "bù shì". Other readings of the two characters
        // stay.
        if (chars.at(i) == 0x4E00 && p == QLatin1String("yi"))
            out[i] = QStringLiteral("yī");
        else if (chars.at(i) == 0x4E0D && p == QLatin1String("bu"))
            out[i] = QStringLiteral("bù");
    }
    return out;
}

QString sortKey(const QStringList& syllables) {
    QStringList plainSyllables;
    QString tones;
    for (const QString& s : syllables) {
        plainSyllables << plain(s);
        tones += QString::number(toneOf(s));
    }
    // "nǐ hǎo" gives "ni hao", a tab and "33". Spelling thus compares before tones, and the tab,
    // lower than a space, puts a word before its longer continuations.
    return plainSyllables.join(QLatin1Char(' ')) + QLatin1Char('\t') + tones;
}

} // namespace mozhi::contentgen::pinyin
