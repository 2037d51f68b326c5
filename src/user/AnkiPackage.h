#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The notebook's words as an Anki deck package (.apkg) and as tab-separated text.
namespace mozhi::anki {

struct Note {
    QString headword;  // 词语/汉字
    QString pinyin;    // 拼音
    QString meaning;   // 释义, plain text: escaped for HTML, its line breaks become <br>
    QString example;   // 例句, plain text like the meaning
    QString audioFile; // full path of a recording (mp3), or empty; goes into the package as media
    QStringList tags;  // the notebook lists the word is on (a space in a tag becomes '_')
};

// Forward: one card per word, 汉字→释义. Both: also 释义→汉字 (for a word with a meaning).
enum class Cards { Forward, Both };

// The note type every package carries; its id stays the same from one export to the next, so
// that Anki takes a second import for the same note type.
inline constexpr qint64 kNoteTypeId = 1765843200001;
inline const QString kNoteTypeName = QStringLiteral("墨知生词");
// Its fields, in order.
QStringList fieldNames();

// Writes path as an .apkg that Anki imports as it is: a zip holding "collection.anki2" (a
// collection of schema 11: tables col, notes, cards, revlog and graves, the note type, the deck
// and its options as JSON in col), "media" (the JSON map from "0", "1", … to the recordings' file
// names) and the recordings themselves under those numbers.
//
// One deck named deckName and one note type, 墨知生词, with the fields 词语/汉字, 拼音, 释义, 例句
// and 发音 ("[sound:name.mp3]" for a note with a recording, else empty) and one template
// (Forward) or two (Both). A note's guid comes from its headword, so that importing the same
// words again updates the notes instead of adding them twice. A note without a headword is left
// out; a second note with the same headword adds its tags to the first.
//
// Returns an empty string on success, else what failed, in Chinese. The package is written to a
// temporary file beside path and renamed at the end: a failure leaves no file behind, and an
// earlier file at path stays as it was.
QString writePackage(const QString& path, const QString& deckName, const QList<Note>& notes, Cards cards);

// The same fields as UTF-8 tab-separated text that Anki and spreadsheets import: the header
// lines "#separator:tab", "#html:false", "#columns:词语/汉字	拼音	释义	例句	发音	标签" and
// "#tags column:6", then one line per note. Tabs and line breaks inside a field become spaces; a
// field with a double quote is quoted (the quote doubled), as CSV readers expect.
QByteArray tabSeparated(const QList<Note>& notes);

// The guid a note with this headword gets: up to ten characters of Anki's base-91 alphabet, from the
// SHA-1 of the headword.
QString guidFor(const QString& headword);

} // namespace mozhi::anki
