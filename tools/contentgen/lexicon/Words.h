#pragma once

#include "lexicon/Formats.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The parts of the word files ("ciyu.edt", "ciyu.dbf") that can be tried on their own, and the
// word pinyin the idiom builder shares.
namespace mozhi::contentgen::words {

// Pinyin of words and phrases.
class PinyinDictionary {
public:
    // The first reading given for a word stays; later ones are ignored.
    void add(const QString& word, const QString& pinyin);
    bool contains(const QString& word) const { return m_words.contains(word); }
    // Every syllable the dictionary knows, toneless.
    QSet<QString> syllables() const;
    // pinyin-pro's fixed readings of polyphonic words, then @pinyin-pro/data's words, then the
    // most common reading of every single character, from an input cache.
    static PinyinDictionary load(const QString& inputs);

    // The syllables of a text with tone marks: the longest known words from left to right
    // (the whole text when it is known), 一 and 不 in their citation tones. Characters that have
    // no reading (punctuation) give no syllable.
    QStringList of(const QString& text) const;

private:
    QHash<QString, QString> m_words;
    qsizetype m_longest = 1;
};

// An explanation of cnchar-data made readable: the small-form commas become ordinary ones,
// line breaks lose the blank before them, and the "1." of a single sense goes.
QString cleanMeaning(const QString& text);

// The common words (of @pinyin-pro/data's modern list) that have no Chinese explanation but
// an English one in CC-CEDICT, in the order given; single characters are left to the
// character dictionary.
QStringList wordsToGloss(const QStringList& common, const QSet<QString>& explained,
                         const QHash<QString, QList<formats::CedictEntry>>& cedict);

// word → explanation, from every file of cnchar-data's explanation folder.
QHash<QString, QString> loadExplanations(const QString& folder);

} // namespace mozhi::contentgen::words
