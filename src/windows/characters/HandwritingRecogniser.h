#pragma once

#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

namespace mozhi {

// One stroke: the pen's path from touching the pad to lifting it, in pad pixels (y downwards).
using Stroke = QList<QPointF>;
// The strokes of one character, in writing order.
using Ink = QList<Stroke>;

// Turns the strokes drawn on a pad into the characters they most likely are.
class HandwritingRecogniser {
public:
    virtual ~HandwritingRecogniser() = default;
    // Whether recognition can run. The first call loads what it needs; a failure stays.
    virtual bool ready() = 0;
    // At most n candidates for ink drawn on a pad of the given size, the likeliest first. Nothing
    // for no ink, or when not ready.
    virtual QStringList recognise(const Ink& ink, QSize pad, int n) = 0;
    // Where the recogniser's knowledge comes from (a model file), for the message when it is missing.
    virtual QString source() const = 0;
};

namespace handwriting {

// How many candidates the pad offers.
inline constexpr int kCandidates = 10;

// The Simplified Chinese model where Debian installs it.
QString defaultModelPath();
// The stroke-animation data in the program folder (web/hanzi-writer-data: one <character>.json a
// character, its "medians" the pen's path of every stroke in a 1024 box, y upwards).
QString defaultStrokeDataFolder();

// zinnia with a model file, its answers checked against the stroke data. The model is read on the
// first ready(); a missing or unreadable one leaves the recogniser not ready, never failing later.
// The stroke data is read then too; without it zinnia answers alone.
//
// Why both: the model (tomoe's samples, one writer's hand) places its candidates by absolute
// position, stroke by stroke, and misses plain mouse strokes (人 as two straight lines: not in its
// first ten; 大 fifth; 中 after 由; 山 水 火 女 never). So the ink is first scaled and centred
// into the box zinnia expects, and then every character of the stroke data with as many strokes as
// the ink is compared with it, stroke by stroke, after the same scaling; zinnia's rank only breaks
// near ties.
std::unique_ptr<HandwritingRecogniser> zinnia(const QString& modelPath = defaultModelPath(),
                                              const QString& strokeDataFolder = defaultStrokeDataFolder());

// The ink's strokes fitted into a side x side box: its bounding box scaled (aspect kept) to `fill`
// of the side and centred. A dot or a single straight line keeps its aspect (no division by zero).
Ink fitted(const Ink& ink, double side, double fill);

// Whether the text is one character that GBK holds (the content files' character set).
bool isGbkCharacter(const QString& text);
// The first n candidates that are GBK characters, in their order, without repeats.
QStringList gbkOnly(const QStringList& candidates, int n);

} // namespace handwriting
} // namespace mozhi
