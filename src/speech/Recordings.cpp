/*
 * Chooses the recorded files that can read a text, working on names alone and asking the caller's
 * function whether each candidate exists. Marked pinyin is turned into numbered syllables, from
 * which the syllable file names are built. forReading() combines the other steps, going from the
 * readings of one character to a whole-word file and then to a sequence of syllables. Such a
 * sequence is returned complete or not at all, so a reading is not played with gaps.
 */
#include "speech/Recordings.h"

#include <QRegularExpression>

namespace mozhi::recordings {

namespace {

// The combining tone marks a decomposed reading carries.
int toneOfMark(char16_t c) {
    switch (c) {
    case 0x0304:
        return 1; // macron
    case 0x0301:
        return 2; // acute
    case 0x030C:
        return 3; // caron
    case 0x0300:
        return 4; // grave
    default:
        return 0;
    }
}

constexpr int kLongestWord = 16; // characters; the longest recorded words are far shorter

} // namespace

QString numbered(const QString& reading) {
    // Form D splits letters from their marks, so the loop can judge each one alone: "lǜ" becomes
    // l, u, U+0308, U+0300; the u turns into v, the last mark sets tone 4, and the result is
    // "lv4".
    const QString decomposed = reading.trimmed().toLower().normalized(QString::NormalizationForm_D);
    QString letters;
    int tone = 0;
    for (const QChar ch : decomposed) {
        const char16_t c = ch.unicode();
        if (c >= u'a' && c <= u'z') {
            letters += ch;
        } else if (c == 0x0308 && letters.endsWith(QLatin1Char('u'))) {
            letters.back() = QLatin1Char('v'); // ü
        } else if (const int t = toneOfMark(c)) {
            if (tone)
                return {}; // two tones on one syllable
            tone = t;
        } else {
            return {}; // ê (a circumflex), digits, blanks inside, other scripts
        }
    }
    if (letters.isEmpty())
        return {};
    return letters + QString::number(tone ? tone : 5);
}

QStringList readingsOf(const QString& pinyin) {
    QString text = pinyin;
    text.replace(QChar(0xFF0C), QLatin1Char(','));
    QStringList readings;
    for (const QString& part : text.split(QLatin1Char(','))) {
        for (const QString& word : part.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString r = word.trimmed();
            if (!r.isEmpty() && !readings.contains(r))
                readings << r;
        }
    }
    return readings;
}

namespace {

// The recording of a syllable already numbered ("zhong1").
QString fileOfNumbered(const QString& syllable, const Exists& exists) {
    if (syllable.isEmpty())
        return {};
    // The plain name wins; the one with the underscore is asked for only when the plain one is
    // absent.
    for (const QString& name : {QStringLiteral("syllables/cmn-") + syllable + QStringLiteral(".mp3"),
                                QStringLiteral("syllables/cmn-_") + syllable + QStringLiteral(".mp3")})
        if (exists(name))
            return name;
    return {};
}

} // namespace

QString syllableFile(const QString& reading, const Exists& exists) {
    return fileOfNumbered(numbered(reading), exists);
}

QString wordFile(const QString& text, const Exists& exists) {
    const QString word = text.trimmed();
    // size() counts UTF-16 units, so a character outside the Basic Multilingual Plane takes two of
    // the sixteen, unlike the toUcs4() counts further down.
    if (word.isEmpty() || word.size() > kLongestWord || word.startsWith(QLatin1Char('.')) ||
        word.contains(QLatin1Char('/')) || word.contains(QLatin1Char('\\')) || word.contains(QChar(0)))
        return {};
    const QString name = QStringLiteral("words/cmn-") + word + QStringLiteral(".mp3");
    return exists(name) ? name : QString();
}

QStringList syllablesOf(const QString& pinyin) {
    // The hyphen stands last in the class, where it means itself and not a range.
    static const QRegularExpression separators(QStringLiteral("[\\s'\u2019\u2018-]+"));
    return pinyin.split(separators, Qt::SkipEmptyParts);
}

QStringList syllableSequence(const QString& text, const QString& pinyin, const Exists& exists) {
    // Counted in code points, so a character stored as a surrogate pair is still one and can match
    // one syllable.
    const qsizetype characters = text.trimmed().toUcs4().size();
    if (characters == 0 || characters > kShortWord)
        return {};
    // 儿 after a syllable: its neutral tone where recorded, else 儿 as read alone.
    QString er = fileOfNumbered(QStringLiteral("er5"), exists);
    if (er.isEmpty())
        er = fileOfNumbered(QStringLiteral("er2"), exists);
    QStringList files;
    for (const QString& s : syllablesOf(pinyin)) {
        const QString n = numbered(s);
        if (const QString f = fileOfNumbered(n, exists); !f.isEmpty()) {
            files << f;
            continue;
        }
        // Reached for "er5" only when it has no file of its own, so er then holds the "er2"
        // recording.
        if (n == QLatin1String("er5") && !er.isEmpty()) {
            files << er;
            continue;
        }
        // Erhua ("huār"): the syllable, then 儿.
        const QString letters = n.chopped(qMin<qsizetype>(n.size(), 1));
        // For "huār", n is "huar1" and letters is "huar"; without the r and with the tone put back
        // it becomes "hua1", whose file goes in before that of 儿. A syllable that could not be
        // numbered leaves letters empty and ends the whole sequence here, as does an "er" of
        // another tone without a recording, which has no syllable in front of the r.
        if (letters.size() < 2 || !letters.endsWith(QLatin1Char('r')) || letters == QLatin1String("er"))
            return {};
        const QString syllable = fileOfNumbered(letters.chopped(1) + n.back(), exists);
        if (syllable.isEmpty() || er.isEmpty())
            return {};
        files << syllable << er;
    }
    // An erhua syllable adds two files and so accounts for two characters: 花儿 with "huār" gives
    // two files for two characters and passes, while 花 alone with the same pinyin gives an empty
    // list.
    return files.size() == characters ? files : QStringList();
}

QStringList forReading(const QString& text, const QString& pinyin, const Exists& exists) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const bool oneCharacter = t.toUcs4().size() == 1;
    const QStringList readings = readingsOf(pinyin);
    if (oneCharacter && !readings.isEmpty()) {
        QStringList files;
        for (const QString& r : readings) {
            const QString f = syllableFile(r, exists);
            // One missing reading drops them all: with "zhōng,zhòng" and only "zhong1" recorded,
            // the list is emptied and the file of the whole character is tried next.
            if (f.isEmpty()) {
                files.clear();
                break;
            }
            files << f;
        }
        if (!files.isEmpty())
            return files;
    }
    if (const QString whole = wordFile(t, exists); !whole.isEmpty())
        return {whole};
    // One character does not go on to the sequence, because its pinyin lists alternative readings
    // and not syllables to be played in turn.
    return oneCharacter ? QStringList() : syllableSequence(t, pinyin, exists);
}

} // namespace mozhi::recordings
