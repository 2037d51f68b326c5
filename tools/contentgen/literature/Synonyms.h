#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

namespace mozhi::contentgen::lit {

// A Chinese lemma of the wordnets as a list word: segment markers "+" removed, the adjective and
// adverb endings 的/地 dropped (美丽的 -> 美丽), and only words of one to four Han characters kept;
// "" for anything else.
QString cleanLemma(const QString& lemma, const QString& synset);
// Synset id -> its words, merged over the wordnet files ("02131777-v<TAB>cmn:lemma<TAB>word").
QMap<QString, QStringList> readSynsets(const QStringList& files);
// What a WordNet 3.0 database folder (data.noun, data.verb, data.adj, data.adv) adds to the
// wordnets' synsets, which share its ids ("01123148-a"; satellites count as -a): antonym links
// between synsets, and the synsets that are instances (names of people and places, whose
// transliterations are no synonyms of each other). Empty when the folder is missing.
struct WordnetLinks {
    QList<QPair<QString, QString>> antonyms;
    QSet<QString> instances;
};
WordnetLinks readWordnet(const QString& folder);

// Character-level relations (chars/related.json).
struct CharRelations {
    QString ch;
    QStringList synonyms;
    QStringList antonyms;
};
QList<CharRelations> readRelated(const QString& path);

// One row of the fanyi table.
struct FanyiRow {
    QString word;
    QStringList antonyms;
    QStringList synonyms;
};
// A row per word that has synonyms or antonyms: the words sharing a synset with it, those it shares
// most synsets with first, merged over all its synsets and with the character relations; antonyms
// from the synset links and the character relations. At most maxItems of each. Rows sorted by
// sortKey (the pinyin of the word), then by the word.
QList<FanyiRow> fanyiRows(const QMap<QString, QStringList>& synsets, const QList<QPair<QString, QString>>& antonymLinks,
                          const QList<CharRelations>& related, const QHash<QString, QString>& charPinyin,
                          int maxItems = 20);

} // namespace mozhi::contentgen::lit
