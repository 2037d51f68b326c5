#pragma once

#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The parts of the idiom files ("chengyu.edt", "chengyu.dbf") that can be tried on their own.
namespace mozhi::contentgen::idioms {

// One idiom as the sources give it; empty fields are unknown.
struct Idiom {
    QString text;
    QString pinyin;          // with tone marks, syllables separated by one space
    QStringList otherPinyin; // what later sources give, when they differ
    QString explanation;
    QString source;
    QString example;
    QString synonyms;
    QString firstReading; // reading of the first character alone (cnchar)
};

// by-syk's chinese-idiom-db CSV: number, idiom, pinyin, explanation, source, example, initials.
QList<Idiom> readByskIdioms(const QString& csv);
// oovm/IdiomSolitaire CSV with its header: Idiom, Pinyin, Letter, Explanation, Synonym.
QList<Idiom> readSolitaireIdioms(const QString& csv);
// cnchar-idiom's dump: [{idiom, first, firstToneless}].
QList<Idiom> readCncharIdioms(const QJsonArray& array);

// The union of several lists by idiom text; a field comes from the first list that has it
// (differing pinyin of later lists is kept in otherPinyin).
QList<Idiom> mergeIdioms(const QList<QList<Idiom>>& lists);

// The first of the given pinyin texts that fits the idiom, as syllables: one syllable per
// character, each a known syllable (toneless). The sources have typing errors ("può", "yiè",
// syllables run together); empty when none fits.
QStringList choosePinyin(const QString& idiom, const QStringList& candidates, const QSet<QString>& knownSyllables);

// The reduplication pattern of an idiom of four characters (一心一意 → "ABAC", 卿卿我我 →
// "AABB") when it is one of the nine the puzzles offer; empty otherwise.
QString reduplicationType(const QString& idiom);

// An example with its ～ (the idiom's stand-in) replaced by the idiom.
QString exampleWithIdiom(const QString& example, const QString& idiom);

// A saying rather than an idiom: punctuated (若要人不知，除非己莫为; 以狸致鼠、以冰致绳) or longer
// than the eight characters of the longest idioms (巧妇难为无米之炊; 搬起石头打自己的脚 is a
// saying). The sources list a few hundred among their idioms; the idiom chain must not offer
// them, so they go to the proverb collection instead.
bool isSaying(const QString& text);
// Where a saying comes from, for the proverb collection: the work its source line cites
// ("汉·枚乘《上书谏吴王》：“…”" gives "汉·枚乘《上书谏吴王》"), or 俗语 when it cites none.
QString sayingSource(const QString& source);

// The three idiom sources merged: chinese-idiom-db and IdiomSolitaire from the shared data
// folder, cnchar-idiom from the input cache.
QList<Idiom> readIdiomSources(const QString& dataFolder, const QString& inputsFolder);

} // namespace mozhi::contentgen::idioms
