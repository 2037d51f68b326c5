#pragma once

#include "lookup/InputForms.h"
#include "lookup/TextSearch.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace mozhi::words {

// ---- The word dictionary ----------------------------------------------------------------

// The list at creation: every word, in stored order.
QString allWordsStatement();
// The type-ahead statement for the text of the type-ahead box: every word for an empty text,
// the words that begin with it for a text with a Chinese character; nothing (the list stays as
// it is) while only Latin letters or digits have been typed.
std::optional<QString> typeAheadStatement(const QString& typed);

// The type-ahead statement for pinyin in any form (forms::pinyin), on the pinyin table that newer
// files have: the words whose pinyin begins with the syllables typed, those whose tones agree with
// the tones typed first, then the shorter, in pinyin order; initials find the words with exactly
// those initials. Nothing for fewer than two letters.
std::optional<QString> pinyinStatement(const forms::Pinyin& typed);

enum class QuickMode { Start, End, Middle, Meaning };

// The warning a quick search of this text gets before anything is searched, or empty.
QString quickSearchProblem(QuickMode mode, const QString& typed);
// The list statement of the word-start, word-end and middle modes (the trimmed text).
QString quickStatement(QuickMode mode, const QString& text);
// The meaning search: the statement on the meanings, and the list joined through tmpid.
QString meaningStatement(const QString& text);
// The same search as the text index answers it (lookup/TextSearch: the same rows, in order).
textsearch::Contains meaningSearch(const QString& text);
QString meaningListStatement();

// One word's entry statement, in either file.
QString wordEntryStatement(const QString& id);
// The entry text: the word, the pinyin line when there is pinyin, the meaning; every long dash a
// hyphen and a blank, trimmed. CR LF line ends.
QString wordEntry(const QString& ci, const QString& py, const QString& nr);
// The key of the word's web page.
inline QString wordPageKey(const QString& id, const QString& py1) {
    return id + QLatin1Char('_') + py1;
}

// ---- Synonyms and antonyms --------------------------------------------------------------

enum class Partners { Synonyms = 1, Antonyms = 2 };

QString synonymListStatement();
QString antonymListStatement();
QString synonymSearchStatement(const QString& text);
QString antonymSearchStatement(const QString& text);
QString fanyiEntryStatement(const QString& id);

// The comma list as the entry splits it: commas and white space separate items, an item in
// double quotes is taken whole, two commas in a row give an empty item.
QStringList splitItems(const QString& list);

// What the word dictionary knows of one item: its word and meaning.
struct Meaning {
    QString ci;
    QString nr;
};
using MeaningOf = std::function<std::optional<Meaning>(const QString& item)>;
// Told before each item is looked up, with the progress text to show.
using Progress = std::function<void(const QString& text)>;

// The entry of one group: the head lines (the chosen kind's partners first, commas shown as
// ideographic spaces), then the meanings of the word and of its first four partners; curly
// quotes plain, long dashes a hyphen and a blank, trimmed.
QString partnersEntry(const QString& a, const QString& b, const QString& c, Partners kind, const MeaningOf& meaningOf,
                      const Progress& progress = {});
// The items an entry looks up: the word and at most four partners, empty items skipped.
QStringList itemsToLookUp(const QString& wordList);

// ---- Classical Chinese ------------------------------------------------------------------

enum class Classical { Characters = 1, Words = 2 };

QString guziListStatement();
QString guciListStatement();
QString guziRefreshStatement();
QString guciRefreshStatement();
QString guziSearchStatement(const QString& text);
QString guciSearchStatement(const QString& text);
QString classicalEntryStatement(Classical kind, const QString& id);
// The text of one row: the character line and its meanings, or the word and its explanation on
// one line; ellipses, curly quotes, long dashes and question marks replaced, not trimmed.
QString classicalEntry(Classical kind, const QString& a, const QString& b);

} // namespace mozhi::words
