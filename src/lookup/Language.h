#pragma once

#include "lookup/Segmentation.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

namespace mozhi::polyphone {
class Model;
}

// The language engine: a text cut into words (Segmentation.h) and each character read as it is
// read in its sentence. A word of the dictionaries reads as its entry writes it; a character of
// several readings is read by the polyphone model from its sentence where its word does not
// settle it; 一 and 不 change their tones as they are spoken before another syllable (or keep
// their own, as a setting). Every view that shows pinyin for running text reads it here.
namespace mozhi::language {

struct Options {
    bool sandhi = true; // 一 and 不 as spoken (yí gè, bú shì); false: their own tones
};

class Engine {
public:
    Engine(std::shared_ptr<const segment::Headwords> words, std::shared_ptr<const polyphone::Model> model);
    ~Engine();

    const segment::Headwords& words() const { return *m_words; }
    const std::shared_ptr<const segment::Headwords>& sharedWords() const { return m_words; }
    bool hasModel() const { return m_model != nullptr; }
    const polyphone::Model* model() const { return m_model.get(); }

    std::vector<segment::Piece> cut(QStringView text) const;

    // The reading of each piece: for a piece of Chinese characters, one numbered syllable per
    // character separated by blanks ("hang2 zhang3"; tone 5 is the neutral tone, ü is written
    // v), with "" for a character of no known reading; "" for every other piece.
    std::vector<QString> readings(QStringView text, const std::vector<segment::Piece>& pieces,
                                  const Options& options = {}) const;

private:
    // A piece's reading as its word writes it (wordReading) or character by character.
    // Characters whose reading a word of the list of readings settles are fixed (one bit each,
    // from the first): the model is not asked about them.
    struct Base {
        QStringList syllables;
        bool wordReading = false;
        quint32 fixed = 0;
    };
    Base baseReading(QStringView text, const segment::Piece& piece) const;

    std::shared_ptr<const segment::Headwords> m_words;
    std::shared_ptr<const polyphone::Model> m_model;
    QHash<QString, QString> m_modelReadings;
};

// The engine of the current program folder: its headwords (segment::shared()) and the polyphone
// model of its language folder, read once per folder; the first call takes some hundreds of
// milliseconds, so a window asks off its interface thread. Without a model the engine reads by
// the words alone and says so once in the log.
std::shared_ptr<const Engine> shared();
// Forgets what shared() read (and segment::shared()), so the next call reads the files again.
void forgetShared();

// Pinyin in any written form ("háng zhǎng", "hang2 zhang3", "lu:4", "nǚ") as numbered syllables
// ("hang2", "zhang3"; "lv4", "nv3"), split at blanks, apostrophes and hyphens; a syllable
// without a tone mark or number gets 5.
QStringList numberedSyllables(QStringView pinyin);
// Numbered syllables with their tones marked ("hang2 zhang3" → "háng zhǎng", "lv4" → "lǜ"); the
// neutral tone unmarked. Blanks and anything that is no syllable stay as they are.
QString marked(QStringView numbered);

// The text's pieces and readings in one go, for callers that want both.
struct Reading {
    std::vector<segment::Piece> pieces;
    std::vector<QString> syllables; // per piece, as Engine::readings
};
Reading read(const Engine& engine, QStringView text, const Options& options = {});

} // namespace mozhi::language
