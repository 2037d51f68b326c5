#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace mozhi::contentgen::lit {

// The repository's content folder (content/library/, content/folklore/ ...). The builder runs from
// build/tools/contentgen/, so the folder is three levels up from the executable; a build tree
// elsewhere falls back to the source tree this file was compiled from, then to the sibling of the
// shared data folder. Empty when none of them exists.
QString contentFolder(const QString& dataFolder = QString());

// A whole JSON file; throws std::runtime_error when it is missing or malformed.
QJsonDocument readJson(const QString& path);
QJsonArray readJsonArray(const QString& path);
// A JSON file that may be absent: an empty array then.
QJsonArray readOptionalJsonArray(const QString& path);
// A JavaScript file holding one array literal ("data = [ ... , ];"): the text from the first '['
// to the last ']', with a trailing comma before the closing bracket dropped.
QJsonArray parseScriptArray(const QString& script);

// A short text as the content files keep it: a lost character (U+FFFD) as "□", no-break spaces as
// blanks, no unpaired surrogates (they cannot be encoded).
QString cleanText(const QString& text);
// Text as the content files keep it: line breaks as "\n", no blanks at either end of a line, no
// empty lines at either end.
QString normalizeLines(const QString& text);
// Array of strings joined by "\n" (non-strings skipped).
QString joinLines(const QJsonArray& lines);
// Removes every character that is punctuation or white space: the key under which two copies of
// one saying or line compare equal.
QString textKey(const QString& text);
// True when text holds at least one Han ideograph.
bool hasHan(const QString& text);
// Number of code points (characters outside the BMP count once).
int codePoints(const QString& text);

// The classical corpus of the shared data folder (guwen/guwen.tar.xz: 古文原文/<book>/[<part>/]
// <chapter>/text.txt), unpacked into a temporary folder that is removed with the object: the whole
// corpus, or only the books named (the archive is read through either way). Throws
// std::runtime_error when the archive cannot be unpacked or lacks a book named.
class GuwenCorpus {
public:
    static constexpr const char* kArchive = "guwen/guwen.tar.xz";
    explicit GuwenCorpus(const QString& dataFolder, const QStringList& books = {});
    // The folder of the books.
    QString folder() const;
    QString book(const QString& title) const;

private:
    QTemporaryDir m_temp;
};

} // namespace mozhi::contentgen::lit
