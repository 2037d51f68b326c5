#pragma once

#include "store/Catalogue.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

// How a text is cut into words: the longest headword of the character, word and idiom
// dictionaries at each place, from the left. The reader and the local site's word-by-word gloss
// both read a text this way.
namespace mozhi::segment {

// The Chinese headwords of the dictionaries, each with the pinyin its dictionary gives, as a
// hash set that a text is matched against code point by code point: every headword and every
// beginning of one is a key, so a match stops at the first text no headword begins with.
// Traditional forms are matched through their simplified form (fold): the character table's
// traditional characters as OpenCC makes each simplified, and the forms of its ziti table.
class Headwords {
public:
    Headwords();
    ~Headwords();
    Headwords(Headwords&&) noexcept;
    Headwords& operator=(Headwords&&) noexcept;
    Headwords(const Headwords&) = delete;
    Headwords& operator=(const Headwords&) = delete;

    // A headword (ideographs only; anything else is skipped, as a text's words never hold it)
    // with its pinyin; a word added twice keeps the first pinyin that is not empty.
    void add(QStringView word, QStringView pinyin = {});
    // A traditional or variant form read as another character (萬 → 万).
    void addFold(char32_t from, char32_t to);

    bool contains(QStringView word) const;
    // The pinyin of a headword; empty for one without, or no headword.
    QString pinyinOf(QStringView word) const;
    // The text with every form that has a fold replaced by its character.
    QString folded(QStringView text) const;
    char32_t fold(char32_t c) const;
    bool hasFolds() const;
    qsizetype count() const { return m_words; }

    // What a key is: a headword, the beginning of a longer one, or both (0: neither).
    enum Flag : quint8 { Word = 1, Prefix = 2 };
    quint8 flagsOf(quint64 hash, QStringView key) const;
    static quint64 hashStart();
    static quint64 hashOn(quint64 hash, char16_t unit);

    // The files the dictionaries' headwords come from, taken on the thread that owns the
    // catalogue; load() then reads them on any thread. A file that cannot be read adds nothing.
    struct Sources {
        std::vector<Catalogue::OwnConnection> files;
        std::vector<QString> names;
    };
    static Sources sources();
    static Headwords load(const Sources& from);

private:
    struct Entry {
        quint32 hash = 0; // the low half of the key's hash
        quint32 key = 0;  // where the key starts in m_keys
        quint32 reading = 0;
        quint16 readingLength = 0;
        quint8 keyLength = 0;
        quint8 flags = 0;
    };
    quint32 find(quint64 hash, QStringView key) const; // index + 1, 0 when absent
    quint32 insert(quint64 hash, QStringView key);
    void grow();

    std::vector<Entry> m_entries;
    std::vector<quint32> m_table; // index + 1 into m_entries; 0 is empty
    std::vector<char16_t> m_keys;
    QString m_readings;
    std::vector<char16_t> m_bmpFolds; // 0: the character reads as itself
    std::vector<std::pair<char32_t, char32_t>> m_otherFolds;
    qsizetype m_words = 0;
};

// The headwords of the current program folder's dictionaries, read once per folder and shared:
// the first call reads them on the calling thread (some hundreds of milliseconds on the full
// dictionaries), so a window asks off its interface thread.
std::shared_ptr<const Headwords> shared();
// Forgets what shared() read, so the next call reads the files again (tests that change them).
void forgetShared();

enum class Kind : quint8 {
    Word,    // a Chinese headword of the dictionaries
    Unknown, // an ideograph no dictionary holds, alone
    Latin,   // a run of Latin letters, with apostrophes and hyphens inside
    Number,  // digits, with points and commas between them
    Space,   // blanks other than line breaks
    Break,   // one line break (CR LF counts once)
    Other,   // punctuation, symbols, other scripts
};

struct Piece {
    int start = 0;  // in UTF-16 units of the text
    int length = 0; // in UTF-16 units
    Kind kind = Kind::Other;
    bool folded = false; // a Word matched through the simplified forms of its characters
    bool operator==(const Piece&) const = default;
};

bool isIdeograph(char32_t c);

// The text cut into pieces, greedily from the left, each ideograph run into the longest
// headwords known (matched as written or through folds, whichever is longer).
std::vector<Piece> segment(QStringView text, const Headwords& words);

// The headword a Word piece stands for: its text, or the folded text when it matched so.
QString keyOf(QStringView text, const Piece& piece, const Headwords& words);

} // namespace mozhi::segment
