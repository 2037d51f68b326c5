#pragma once

#include "store/Database.h"

#include <QString>
#include <map>
#include <optional>

namespace mozhi::finder {

// Which dictionary has a word as a headword.
enum class FoundIn { Idiom, Word, Character, English };

struct Found {
    FoundIn in;
    QString headword;
    QString pinyin;
    QString gloss;   // the start of its meaning; may be empty
    QString example; // a use of it, where the dictionary gives one
};

// Looks words up as headwords, in this order: the idioms, the words, the characters (one
// character), the English words. A word is bound as a value, never written into a statement.
// Keeps the connections of keyed files it opened for the next word (an import asks many).
class Finder {
public:
    Finder();
    ~Finder();
    Finder(const Finder&) = delete;
    Finder& operator=(const Finder&) = delete;

    // Nothing when no dictionary has the word or its files cannot be read.
    std::optional<Found> find(const QString& word);

private:
    RowTable ask(const QString& file, const QString& sql, const QVariantList& params);
    std::optional<Found> inIdioms(const QString& w);
    std::optional<Found> inWords(const QString& w);
    std::optional<Found> inCharacters(const QString& w);
    std::optional<Found> inEnglish(const QString& w);

    std::map<QString, Database> m_bound;
};

} // namespace mozhi::finder
