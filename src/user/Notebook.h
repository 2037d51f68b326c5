#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace mozhi {
class Database;
}

namespace mozhi::user {

// A word in the vocabulary notebook (生词本). A headword is there once, whichever dictionary it
// was starred in, so that it shows as starred in every dictionary that has it.
struct NotebookWord {
    qint64 id = 0;
    QString headword;
    QString dictionary;
    QString pinyin;
    QString meaning;
    QString note;
    QDateTime added;   // in UTC
    QStringList lists; // by name, in name order
    QString ref;       // the dictionary's own reference to the entry, where a title is not enough
    QString example;   // a use of the word, where its dictionary gives one
};

class Notebook {
public:
    enum class Sort { Newest, Oldest, Headword, Pinyin, Dictionary };

    explicit Notebook(Database& db) : m_db(db) {}

    // Adds a word (nothing when it is there already); its id either way. Empty headwords: 0.
    qint64 add(const NotebookWord& word, qint64 atMs);
    bool contains(const QString& headword) const;
    void remove(const QString& headword);
    void removeId(qint64 id);
    void setNote(qint64 id, const QString& note);

    // The words whose headword, pinyin, meaning or note contains text, on a list when one is
    // named (empty: all), in an order.
    QList<NotebookWord> words(const QString& text = {}, const QString& list = {}, Sort sort = Sort::Newest) const;
    qint64 count() const;

    // Lists the user names; a list is made the first time a word is put on it.
    QStringList lists() const;
    void putOnList(qint64 id, const QString& list);
    void takeOffList(qint64 id, const QString& list);
    // Deletes a list (its words stay in the notebook).
    void removeList(const QString& list);

    // For a transaction around many changes (an import).
    Database& database() { return m_db; }

private:
    Database& m_db;
};

} // namespace mozhi::user
