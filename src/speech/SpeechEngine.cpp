/*
 * Picks a default voice for a language and makes speech engines through a replaceable factory.
 * Voices are ranked by locale first and by name second, and the lowest score wins. While no
 * factory is set, the caller gets a QtSpeechEngine.
 */
#include "speech/SpeechEngine.h"

#include "speech/QtSpeechEngine.h"

namespace mozhi {

int preferredVoice(const QStringList& names, const QList<QLocale>& locales, QLocale::Language language) {
    const bool chinese = language == QLocale::Chinese;
    const QString languageName = QLocale::languageToString(language);
    // Better matches first; within one rule, plain voices before variants, then list order.
    const auto rank = [&](int i) {
        const QString& name = names.at(i);
        // The locale list may be shorter than the names, or empty. A voice beyond its end gets the
        // C locale, so its name decides.
        const QLocale locale = i < locales.size() ? locales.at(i) : QLocale::c();
        if (locale.language() == language) {
            if (chinese)
                return locale.territory() == QLocale::China ? 0 : 2;
            return (locale.territory() == QLocale::UnitedStates || locale.territory() == QLocale::UnitedKingdom) ? 0
                                                                                                                 : 2;
        }
        // Rank 1 puts a voice named Mandarin after those with a locale of China (0) and before
        // Chinese ones of other territories (2).
        if (chinese && name.contains(QLatin1String("Mandarin"), Qt::CaseInsensitive))
            return 1;
        if (name.startsWith(languageName, Qt::CaseInsensitive))
            return 3;
        return -1;
    };
    int best = -1, bestScore = 0;
    for (int i = 0; i < names.size(); ++i) {
        const int r = rank(i);
        if (r < 0)
            continue;
        // Doubling leaves the lowest bit for the variant mark: a plain voice of rank 1 scores 2
        // and its "+" variant 3, while a variant of rank 0 scores 1 and still comes before both.
        const int score = r * 2 + (names.at(i).contains(QLatin1Char('+')) ? 1 : 0);
        // The strict comparison keeps the earlier voice when scores are equal.
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best < 0 ? 0 : best;
}

} // namespace mozhi

namespace mozhi::platform {

namespace {
SpeechEngineFactory& factory() {
    static SpeechEngineFactory f;
    return f;
}
} // namespace

std::unique_ptr<SpeechEngine> createSpeechEngine() {
    if (factory())
        return factory()();
    return std::make_unique<QtSpeechEngine>();
}

void setSpeechEngineFactory(SpeechEngineFactory f) {
    factory() = std::move(f);
}

} // namespace mozhi::platform
