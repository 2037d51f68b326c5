#pragma once

#include <QString>
#include <span>

namespace mozhi::counts {

// The numbers the program states about its content: window titles, the intro and the help
// texts. The content builder runs each claim's statement on its file and writes the results to
// content-counts.ini in the program folder; the program reads them from there
// (settings/ContentCounts) and states no number it was not given.
enum class Count {
    Characters, // characters of the character dictionary
    Animations, // characters with a stroke-order animation
    Idioms,
    Words,          // words of the word dictionary
    EnglishEntries, // headwords of the English dictionary, English and Chinese
    Poems,
    Poets,
    AnnotatedPoems, // poems with notes, a translation or an appreciation
    KangxiCharacters,
    ClassicalCharacters, // guzi
    ClassicalWords,      // guci
    SynonymGroups,       // fanyi rows with synonyms, as the synonym list selects them
    AntonymGroups,       // fanyi rows with antonyms, as the antonym list selects them
    Sayings,             // famous sayings (my)
    Proverbs,            // yanyu
    TwoPartSayings,      // xhy
    Riddles,             // miyu
    BrainTeasers,        // naojin
    TongueTwisters,      // rkouling
    Jokes,               // xiaohua
    Dreams,              // meng
    Books,               // books of the classical library
    Volumes,             // their volumes and chapters
};

struct Claim {
    Count count;
    const char* key;       // the key under [counts]
    const char* file;      // the content file the statement runs on
    const char* statement; // one row, one column: the number
};

// One claim per Count, in the order of the enumeration.
std::span<const Claim> claims();
const Claim& claim(Count count);
QString key(Count count);

inline const QString kFileName = QStringLiteral("content-counts.ini");
inline const QString kSection = QStringLiteral("counts");

} // namespace mozhi::counts
