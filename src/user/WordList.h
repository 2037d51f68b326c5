#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Word lists read from a file into the notebook, and the history written out as a table.
namespace mozhi::wordlist {

// The longest word a list may hold, in characters.
inline constexpr int kMaxWordLength = 64;

struct Parsed {
    QStringList words;    // each once, in the order first seen
    QStringList problems; // one per rejected line, in Chinese: "第N行：…"
};

// A word list as the bytes of a file. The encoding: UTF-8 with or without BOM, UTF-16 LE or BE
// with BOM, else GBK (GB18030) when the bytes are not valid UTF-8.
//
// One word per line (CR LF, LF or CR); of a line only its first column counts, up to a tab or a
// comma (ASCII or full-width), trimmed; a first column in double quotes is read as CSV has it.
// Empty lines, and lines starting with '#' (such as the headers of an Anki text file), are left
// out without a word. A problem, and no word: a line with control characters or undecodable bytes
// (a binary file), a line whose first column is empty, a word longer than kMaxWordLength
// characters. A repeated word is kept once, where it came first.
Parsed parse(const QByteArray& bytes);

struct HistoryRow {
    QDateTime at;
    QString dictionary;
    QString headword;
    QString gloss;
};

// The history as a UTF-8 tab-separated file: the header "时间	词典	词条	释义", then one line per row
// (LF), the time as "yyyy-MM-dd HH:mm:ss" in local time. Tabs and line breaks inside a field
// become spaces.
QByteArray historyTsv(const QList<HistoryRow>& rows);

} // namespace mozhi::wordlist
