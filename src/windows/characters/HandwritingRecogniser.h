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

// zinnia with a model file. The file is read on the first ready(); a missing or unreadable one
// leaves the recogniser not ready, never failing later.
std::unique_ptr<HandwritingRecogniser> zinnia(const QString& modelPath = defaultModelPath());

// Whether the text is one character that GBK holds (the content files' character set).
bool isGbkCharacter(const QString& text);
// The first n candidates that are GBK characters, in their order, without repeats.
QStringList gbkOnly(const QStringList& candidates, int n);

} // namespace handwriting
} // namespace mozhi
