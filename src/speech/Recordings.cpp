#include "speech/Recordings.h"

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

QString syllableFile(const QString& reading, const Exists& exists) {
    const QString syllable = numbered(reading);
    if (syllable.isEmpty())
        return {};
    for (const QString& name : {QStringLiteral("syllables/cmn-") + syllable + QStringLiteral(".mp3"),
                                QStringLiteral("syllables/cmn-_") + syllable + QStringLiteral(".mp3")})
        if (exists(name))
            return name;
    return {};
}

QString wordFile(const QString& text, const Exists& exists) {
    const QString word = text.trimmed();
    if (word.isEmpty() || word.size() > kLongestWord || word.startsWith(QLatin1Char('.')) ||
        word.contains(QLatin1Char('/')) || word.contains(QLatin1Char('\\')) || word.contains(QChar(0)))
        return {};
    const QString name = QStringLiteral("words/cmn-") + word + QStringLiteral(".mp3");
    return exists(name) ? name : QString();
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
            if (f.isEmpty()) {
                files.clear();
                break;
            }
            files << f;
        }
        if (!files.isEmpty())
            return files;
    }
    const QString whole = wordFile(t, exists);
    return whole.isEmpty() ? QStringList() : QStringList{whole};
}

} // namespace mozhi::recordings
