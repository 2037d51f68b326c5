#pragma once

#include "store/Catalogue.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <memory>
#include <optional>
#include <vector>

// How a text is cut into words: the likeliest path through the graph of every headword the text
// holds, each word weighed by how often it is written (the word list of the language folder,
// with the frequencies of a large modern corpus, joined with the character, word and idiom
// dictionaries' headwords), and runs of characters that no word covers read by a small hidden
// Markov model of how words begin, go on and end, so that a name or a new word comes out whole.
// The reader, the selection pop-up, the gloss page and the command-line tool all cut this way.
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
    // with its pinyin and how often it is written (0: unknown); a word added twice keeps the
    // first pinyin that is not empty and the larger count. A saying of two clauses ("天下兴亡，
    // 匹夫有责") is a headword too: ideographs with a comma or a pause mark between them.
    void add(QStringView word, QStringView pinyin = {}, quint32 count = 0);
    // A traditional or variant form read as another character (萬 → 万).
    void addFold(char32_t from, char32_t to);

    bool contains(QStringView word) const;
    // How often a headword is written in the word list; 0 for a headword it lacks.
    quint32 countOf(QStringView word) const;
    // A word of the list of readings with its reading (as add(), and marked Fixed, and Settled
    // with settled).
    void addFixedReading(QStringView word, QStringView pinyin, bool settled = false);
    bool isFixed(QStringView word) const;
    bool isSettled(QStringView word) const;
    // The pinyin of a headword; empty for one without, or no headword.
    QString pinyinOf(QStringView word) const;
    // The text with every form that has a fold replaced by its character.
    QString folded(QStringView text) const;
    char32_t fold(char32_t c) const;
    bool hasFolds() const;
    qsizetype count() const { return m_words; }

    // What a key is: a headword, the beginning of a longer one, or both (0: neither).
    // Fixed: a word of the lists of readings (language/readings.txt), whose reading settles its
    // characters wherever it stands, inside a longer word too. Settled: one of the classical
    // readings (language/classical.txt), which nothing reads otherwise, the model neither.
    enum Flag : quint8 { Word = 1, Prefix = 2, Fixed = 4, Settled = 8 };
    // A key's flags and count, for a cut that hashes its text as it walks it (hashStart, hashOn).
    struct Found {
        quint8 flags = 0;
        quint32 count = 0;
    };
    Found found(quint64 hash, QStringView key) const;

    // The word list with its counts, one "word count [tag]" a line (UTF-8), as the language
    // folder holds it; returns the words read. The counts' sum is the corpus the weights of the
    // cut come from.
    qsizetype addWordList(const QByteArray& text);
    double logTotal() const { return m_logTotal; }

    // The model of unknown words: per state (begins, goes on, ends a word, stands alone) the
    // log-probability that a word starts in it, moves to the next, and writes a character. Read
    // from "start S p", "trans S T p" and "emit S CHAR p" lines; false when the text holds none.
    bool setUnknownWordModel(const QByteArray& text);
    bool hasUnknownWordModel() const { return !m_emit.empty(); }
    // The run of characters cut by that model, as the lengths of its words in code points.
    std::vector<int> cutUnknown(const std::vector<char32_t>& characters) const;

    // The first clauses of the sayings with a comma inside, each with what follows it.
    const QHash<QString, QStringList>& phrases() const { return m_phrases; }
    int longestClause() const { return m_longestClause; }
    static quint64 hashStart();
    static quint64 hashOn(quint64 hash, char16_t unit);

    // The files the dictionaries' headwords come from, taken on the thread that owns the
    // catalogue; load() then reads them on any thread. A file that cannot be read adds nothing.
    struct Sources {
        std::vector<Catalogue::OwnConnection> files;
        std::vector<QString> names;
        QString language; // the language folder: words.txt, hmm.txt; empty for none
    };
    static Sources sources();
    // From the snapshot of the language folder when it was made from these same files, else
    // from the files themselves (and then in some hundreds of milliseconds).
    static Headwords load(const Sources& from);
    // Reads the files (never the snapshot) and writes the snapshot, language/headwords.bin, that
    // later loads read at once; a problem in one sentence, empty when it was written.
    static QString writeSnapshot(const Sources& from);
    // Whether the snapshot was made from these same files.
    static bool snapshotCurrent(const Sources& from);

private:
    struct Entry {
        quint32 hash = 0; // the low half of the key's hash
        quint32 key = 0;  // where the key starts in m_keys
        quint32 reading = 0;
        quint32 count = 0;
        quint16 readingLength = 0;
        quint8 keyLength = 0;
        quint8 flags = 0;
    };
    static Headwords fromFiles(const Sources& from);
    static QByteArray signatureOf(const Sources& from);
    bool save(QIODevice& to, const QByteArray& signature) const;
    static std::optional<Headwords> restore(QIODevice& from, const QByteArray& signature);
    quint32 find(quint64 hash, QStringView key) const; // index + 1, 0 when absent
    quint32 slotOf(QStringView word) const;            // find() of a whole key; 0 for none or empty
    const Entry* wordEntry(QStringView word) const;    // the entry of a headword, else null
    quint32 insert(quint64 hash, QStringView key);
    void grow();

    std::vector<Entry> m_entries;
    std::vector<quint64> m_table; // the key's hash's low half, then index + 1 into m_entries; 0 is empty
    std::vector<char16_t> m_keys;
    QString m_readings;
    std::vector<char16_t> m_bmpFolds;       // 0: the character reads as itself
    QHash<char32_t, char32_t> m_otherFolds; // a form or its character outside the BMP
    bool m_bmpToOther = false;              // some form in the BMP reads as one outside it
    qsizetype m_words = 0;
    double m_totalCount = 0;
    double m_logTotal = 0;
    QHash<QString, QStringList> m_phrases;
    int m_longestClause = 0;
    float m_start[4] = {};
    float m_trans[4][4] = {};
    QHash<char32_t, std::array<float, 4>> m_emit;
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

// The text cut into pieces: each ideograph run along the likeliest path of headwords (matched
// as written or through folds), the characters left alone between them by the model of unknown
// words; a saying with a comma inside stays whole.
std::vector<Piece> segment(QStringView text, const Headwords& words);

// The headword a Word piece stands for: its text, or the folded text when it matched so.
QString keyOf(QStringView text, const Piece& piece, const Headwords& words);

} // namespace mozhi::segment
