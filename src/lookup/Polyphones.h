#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

// Which reading a polyphonic character has in its sentence (了 le5 or liao3, 长 chang2 or zhang3), as a small trained
// model tells it: a one-layer bidirectional LSTM over the sentence's characters (embedding 64, 32 hidden units each
// way), then, at the character asked about, its two hidden states together through a 64→32 layer with ReLU and a
// 32→876 layer, one score for each reading the model knows. The model was trained on the CPP sentences (wiki and news
// prose) and reads about 97 % of their polyphonic characters right.
namespace mozhi::polyphone {

// A trained model read from its folder: weights.json and weights.bin (the tensors), chars.txt (the characters it
// takes, line N = input N), classes.txt (the readings it tells apart, line N = output N) and readings.tsv (each
// character with its readings). Readings are numbered pinyin as classes.txt writes them: tone 1–5 after the letters,
// 5 for the neutral tone, ü as "u:" ("lu:4", "nu:e4"). Immutable once loaded, so one model serves every thread.
class Model {
public:
    // The model in a folder; nullptr, with one sentence saying why in *problem (when given), for a file that is
    // missing, cut short or does not agree with the others. Takes some tens of milliseconds. On a processor with AVX2
    // and FMA the model reads with them, unless MOZHI_PLAIN_KERNEL is set (for comparing the two).
    static std::shared_ptr<const Model> load(const QString& folder, QString* problem = nullptr);

    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Whether readings.tsv gives the character more than one reading: only then is the model asked.
    bool isPolyphonic(char32_t c) const;
    // The character's readings in readings.tsv's order; empty for a character it does not hold.
    QStringList readingsOf(char32_t c) const;

    // One reading of a character with how likely the model finds it among the character's readings.
    struct Choice {
        QString reading;
        float probability = 0;
    };

    // For each position (a UTF-16 offset into the sentence), the readings of the polyphonic character there, the
    // likeliest first, with probabilities that add up to 1 over that character's readings. A reading the model does
    // not know is left out; a character none of whose readings it knows gets them all as listed, in equal shares.
    // An empty list for a position outside the sentence, inside a surrogate pair, or on a character that is not
    // polyphonic. The sentence is read once each way however many positions are asked; a character outside the
    // model's own (a supplementary one too) counts as one unknown character.
    std::vector<std::vector<Choice>> predict(QStringView sentence, const std::vector<int>& positions) const;

    // The readings the model tells apart, in the order of its outputs.
    const QStringList& classes() const;
    // The model's raw score for each of classes() at one position, whatever the character there is; empty for a
    // position outside the sentence or inside a surrogate pair. For checking the model against the data it came with.
    std::vector<float> scores(QStringView sentence, int position) const;

private:
    Model();
    struct Data;
    std::unique_ptr<const Data> d;
};

} // namespace mozhi::polyphone
