#pragma once

#include <QString>

namespace mozhi {

// A window that reads a text with the user (the reader): the literature library and the
// translation window hand it theirs without knowing its class.
class TextReader {
public:
    virtual ~TextReader() = default;
    // Shows the text, cut into words; the title names where it comes from.
    virtual void readText(const QString& text, const QString& title) = 0;
};

// Hands a text to the reader and brings the reader to the front; false when the reader is not
// part of the build.
bool readInReader(const QString& text, const QString& title);

} // namespace mozhi
