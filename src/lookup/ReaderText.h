#pragma once

#include <QByteArray>
#include <QString>

// The text of a file the reader opens: its encoding found from its bytes, and files that are no
// text turned away with one sentence.
namespace mozhi::readertext {

// Larger files are turned away: a reader is for articles and books (the longest volume of the
// literature library is some 200,000 characters, 600 KB); a file of many megabytes is an archive
// or a log, and would hold tens of megabytes of layout for nothing.
inline constexpr qint64 kLargestFile = 16 * 1024 * 1024;

struct Decoded {
    QString text;
    QString encoding; // "UTF-8", "UTF-16" or "GBK"; empty when refused
    QString problem;  // why the bytes are no text, in Chinese; empty when they are
};

// UTF-8 with or without byte-order mark, UTF-16 with one, else GBK (GB18030) where the bytes are
// not valid UTF-8. Bytes with NUL or other control characters (tabs, line and page breaks aside),
// or more than a few characters that no encoding reads, are no text.
Decoded decode(const QByteArray& bytes);

} // namespace mozhi::readertext
