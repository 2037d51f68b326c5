/*
 * Exports vocabulary notes for Anki, either as a zip package or as tab-separated text. For a
 * package, writePackage merges the notes by headword, has writeCollection build an SQLite
 * collection in a temporary folder, then streams that database, a media map and the recordings
 * through ZipWriter into a QSaveFile. Note guids and deck ids are hashed from names, so exporting
 * the same words again gives the same identities. Failures come back as message texts, and the
 * target file is replaced only by the final commit. The text form shares the field order and tag
 * rules but carries no recordings.
 */
#include "user/AnkiPackage.h"

#include "store/Database.h"
#include "store/DatabaseError.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>

namespace mozhi::anki {

namespace {

// ---- The zip -----------------------------------------------------------------------------------

// CRC-32 as zip has it (polynomial 0xEDB88320, reflected, inverted at both ends).
quint32 crc32(const QByteArray& data) {
    // Built on the first call: entry i is what eight single-bit steps make of the byte i, so the
    // loop below can take a whole byte per lookup.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : data)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The raw deflate stream of data: qCompress gives a four-byte length, the two-byte zlib header,
// the stream and the four-byte Adler-32, of which only the stream is kept. Empty when it fails.
QByteArray deflated(const QByteArray& data) {
    const QByteArray z = qCompress(data);
    // Ten bytes are just the length, header and checksum that get cut off, so anything shorter
    // holds no stream.
    if (z.size() < 10)
        return {};
    return z.mid(6, z.size() - 10);
}

// A zip archive written entry by entry to a device: each entry's local header and data at once,
// the central directory at the end. No zip64, so that every reader takes it: an entry or the
// archive beyond 4 GiB, or more than 65,535 entries, is refused.
class ZipWriter {
public:
    explicit ZipWriter(QIODevice& out) : m_out(out) {
        const QDateTime now = QDateTime::currentDateTime();
        const QDate d = now.date();
        const QTime t = now.time();
        // Packed as the year since 1980 from bit 9, the month from bit 5 and the day below: 15
        // March 2024 gives 44 * 512 + 3 * 32 + 15 = 22639. An earlier clock year is raised to
        // 1980, since the field cannot hold a negative one.
        m_dosDate = quint16(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
        // Seconds are halved to fit five bits: 13:45:31 is stored as 13:45 and 15, and reads back
        // as 13:45:30.
        m_dosTime = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    }

    // Adds one file; compress tries deflate and keeps it when it is smaller. False on failure.
    bool add(const QString& name, const QByteArray& data, bool compress) {
        // Method 0 means stored and 8 means deflated. Body and method change together, so a failed
        // or useless compression falls back to the plain bytes.
        QByteArray body = data;
        quint16 method = 0;
        if (compress && !data.isEmpty()) {
            const QByteArray d = deflated(data);
            if (!d.isEmpty() && d.size() < data.size()) {
                body = d;
                method = 8;
            }
        }
        const QByteArray fileName = name.toUtf8();
        // Checked before anything is written or added to the directory, so a refused entry leaves
        // the archive as it was. The sum leaves out the entry's own header; the bound lies 64 KiB
        // below 4 GiB.
        if (quint64(data.size()) >= 0xFFFFFFFFu || m_entries >= 0xFFFF || m_offset + quint64(body.size()) > 0xFFFF0000u)
            return false;
        // Taken over the uncompressed data whatever the method, because readers check it after
        // unpacking.
        const quint32 crc = crc32(data);

        QByteArray local;
        u32(local, 0x04034b50);
        u16(local, 20);     // version needed: 2.0
        u16(local, 0x0800); // names in UTF-8
        u16(local, method);
        u16(local, m_dosTime);
        u16(local, m_dosDate);
        u32(local, crc);
        u32(local, quint32(body.size()));
        u32(local, quint32(data.size()));
        u16(local, quint16(fileName.size()));
        u16(local, 0); // no extra field
        local += fileName;

        // The directory record repeats the local header's values and adds where that header
        // starts. It therefore has to be built before m_offset moves past this entry.
        u32(m_central, 0x02014b50);
        u16(m_central, (3 << 8) | 20); // made on Unix by zip 2.0: the mode below applies
        u16(m_central, 20);
        u16(m_central, 0x0800);
        u16(m_central, method);
        u16(m_central, m_dosTime);
        u16(m_central, m_dosDate);
        u32(m_central, crc);
        u32(m_central, quint32(body.size()));
        u32(m_central, quint32(data.size()));
        u16(m_central, quint16(fileName.size()));
        u16(m_central, 0); // extra
        u16(m_central, 0); // comment
        u16(m_central, 0); // disk
        u16(m_central, 0); // internal attributes
        // The upper half of the external attributes is the Unix mode: a regular file, readable by
        // all and writable by its owner.
        u32(m_central, quint32(0100644) << 16);
        u32(m_central, quint32(m_offset));
        m_central += fileName;

        // The directory already lists the entry at this point, so after a failed write the archive
        // must be abandoned, not finished.
        if (m_out.write(local) != local.size() || m_out.write(body) != body.size())
            return false;
        m_offset += quint64(local.size()) + quint64(body.size());
        ++m_entries;
        return true;
    }

    // Writes the central directory and its end record.
    bool finish() {
        // Call this once, after the last add. The directory starts where the last entry ended,
        // which is what m_offset holds by then, and readers find it through this end record.
        QByteArray end;
        u32(end, 0x06054b50);
        u16(end, 0); // this disk
        u16(end, 0); // the disk the directory starts on
        u16(end, quint16(m_entries));
        u16(end, quint16(m_entries));
        u32(end, quint32(m_central.size()));
        u32(end, quint32(m_offset));
        u16(end, 0); // no comment
        return m_out.write(m_central) == m_central.size() && m_out.write(end) == end.size();
    }

private:
    // Zip numbers are little-endian, so the bytes are laid out explicitly and do not depend on the
    // host.
    static void u16(QByteArray& b, quint16 v) {
        char le[2];
        qToLittleEndian(v, le);
        b.append(le, 2);
    }
    static void u32(QByteArray& b, quint32 v) {
        char le[4];
        qToLittleEndian(v, le);
        b.append(le, 4);
    }

    // Not owned: the device must be open for writing and outlive the writer. It must also start
    // out empty, as m_offset counts from 0.
    QIODevice& m_out;
    QByteArray m_central;
    quint64 m_offset = 0;
    int m_entries = 0;
    quint16 m_dosDate = 0;
    quint16 m_dosTime = 0;
};

// ---- The collection ----------------------------------------------------------------------------

const QString kHeadword = QStringLiteral("词语/汉字");
const QString kPinyin = QStringLiteral("拼音");
const QString kMeaning = QStringLiteral("释义");
const QString kExample = QStringLiteral("例句");
const QString kSound = QStringLiteral("发音");

// The inserts below give values without naming columns, so the order of the columns here is
// binding. The sfld column is declared integer but receives the headword; SQLite keeps text that
// is not a number as text there.
const char* const kSchema = R"(
CREATE TABLE col (
    id integer primary key, crt integer not null, mod integer not null, scm integer not null,
    ver integer not null, dty integer not null, usn integer not null, ls integer not null,
    conf text not null, models text not null, decks text not null, dconf text not null,
    tags text not null);
CREATE TABLE notes (
    id integer primary key, guid text not null, mid integer not null, mod integer not null,
    usn integer not null, tags text not null, flds text not null, sfld integer not null,
    csum integer not null, flags integer not null, data text not null);
CREATE TABLE cards (
    id integer primary key, nid integer not null, did integer not null, ord integer not null,
    mod integer not null, usn integer not null, type integer not null, queue integer not null,
    due integer not null, ivl integer not null, factor integer not null, reps integer not null,
    lapses integer not null, left integer not null, odue integer not null, odid integer not null,
    flags integer not null, data text not null);
CREATE TABLE revlog (
    id integer primary key, cid integer not null, usn integer not null, ease integer not null,
    ivl integer not null, lastIvl integer not null, factor integer not null, time integer not null,
    type integer not null);
CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null);
CREATE INDEX ix_notes_usn on notes (usn);
CREATE INDEX ix_cards_usn on cards (usn);
CREATE INDEX ix_revlog_usn on revlog (usn);
CREATE INDEX ix_cards_nid on cards (nid);
CREATE INDEX ix_cards_sched on cards (did, queue, due);
CREATE INDEX ix_revlog_cid on revlog (cid);
CREATE INDEX ix_notes_csum on notes (csum);
)";

// The class names must match those of the div elements that noteType() puts into the templates.
const char* const kCss = R"(.card {
  font-family: "Noto Sans CJK SC", "Source Han Sans SC", "Microsoft YaHei", sans-serif;
  font-size: 22px;
  text-align: center;
  color: black;
  background-color: white;
}
.word { font-size: 44px; }
.pinyin { color: #555; margin: 0.3em 0; }
.meaning { text-align: left; }
.example { text-align: left; color: #555; margin-top: 0.8em; }
)";

// Plain text as a field's HTML: escaped, its line breaks as <br>.
QString html(const QString& text) {
    // Escaping comes first, or the <br> tags added below would be escaped too. The pair \r\n is
    // replaced before the single characters so that it gives one break and not two.
    QString s = text.toHtmlEscaped();
    s.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    s.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    s.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return s;
}

// A tag as Anki keeps it: no spaces inside.
QString tagOf(const QString& name) {
    // Whitespace is trimmed and its runs collapsed first, so "  a   b " becomes "a_b". A blank
    // name gives an empty tag, which callers skip.
    return name.simplified().replace(QLatin1Char(' '), QLatin1Char('_'));
}

// A recording's name in Anki's media folder: its own file name, NFC, without the characters that
// no file name (or a [sound:…] reference) may hold.
QString mediaName(const QString& path) {
    QString name = QFileInfo(path).fileName().normalized(QString::NormalizationForm_C);
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|[]").contains(c))
            c = QLatin1Char('_');
    }
    // Guarantees a name that is neither empty nor hidden: ".mp3" becomes "_.mp3". writePackage
    // relies on this when it takes an empty name to mean a recording it has not met yet.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    return name;
}

// The first four bytes of the SHA-1 of a field's text, as Anki checks notes for duplicates.
qint64 checksum(const QString& text) {
    const QByteArray sha = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    return qint64(qFromBigEndian<quint32>(sha.constData()));
}

// A deck id from the deck's name: the same name, the same id. Kept within the range of the ids
// Anki makes from the time (milliseconds) and well below 2^53, where JSON numbers stay exact.
qint64 deckIdFor(const QString& name) {
    // The prefix keeps these hashes apart from those guidFor() makes of the same text.
    const QByteArray sha = QCryptographicHash::hash("mozhi-deck:" + name.toUtf8(), QCryptographicHash::Sha1);
    // The remainder is below 400,000,000,000, so ids run from 1.4e12 up to just under 1.8e12.
    return 1'400'000'000'000 + qint64(qFromBigEndian<quint64>(sha.constData()) % 400'000'000'000ull);
}

QJsonObject field(const QString& name, int ord) {
    return {{"name", name},    {"ord", ord}, {"sticky", false},      {"rtl", false},
            {"font", "Arial"}, {"size", 20}, {"media", QJsonArray()}};
}

QJsonObject cardTemplate(const QString& name, int ord, const QString& front, const QString& back) {
    return {{"name", name}, {"ord", ord},          {"qfmt", front}, {"afmt", back}, {"bqfmt", ""},
            {"bafmt", ""},  {"did", QJsonValue()}, {"bfont", ""},   {"bsize", 0}};
}

// Builds the note type with one template (word in front), or two when cards is Both (meaning in
// front as well). The answer side repeats the question through FrontSide and adds only what the
// question did not show.
QJsonObject noteType(Cards cards, qint64 deckId, qint64 now) {
    const QString word = QStringLiteral("<div class=\"word\">{{%1}}</div>").arg(kHeadword);
    const QString pinyin = QStringLiteral("<div class=\"pinyin\">{{%1}}</div>{{%2}}").arg(kPinyin, kSound);
    const QString meaning = QStringLiteral("<div class=\"meaning\">{{%1}}</div>").arg(kMeaning);
    // The # and / tags make a conditional section, so a note without an example gets no empty
    // block.
    const QString example = QStringLiteral("{{#%1}}<div class=\"example\">{{%1}}</div>{{/%1}}").arg(kExample);
    const QString answer = QStringLiteral("{{FrontSide}}\n\n<hr id=\"answer\">\n\n");

    QJsonArray templates{cardTemplate(QStringLiteral("汉字→释义"), 0, word, answer + pinyin + meaning + example)};
    // A template needs its front field: without it Anki makes no card.
    QJsonArray req{QJsonArray{0, "all", QJsonArray{0}}};
    if (cards == Cards::Both) {
        templates.append(cardTemplate(QStringLiteral("释义→汉字"), 1, meaning, answer + word + pinyin + example));
        // The 2 is the position of the meaning in fieldNames() and has to follow any change of
        // that order. writeCollection keeps to the same condition by giving only rows with a
        // meaning a second card.
        req.append(QJsonArray{1, "all", QJsonArray{2}});
    }
    QJsonArray fields;
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        fields.append(field(names.at(i), i));

    return {{"id", kNoteTypeId},
            {"name", kNoteTypeName},
            {"type", 0},
            {"mod", now},
            {"usn", -1},
            {"sortf", 0},
            {"did", deckId},
            {"tmpls", templates},
            {"flds", fields},
            {"css", QString::fromUtf8(kCss)},
            {"latexPre", "\\documentclass[12pt]{article}\n\\special{papersize=3in,5in}\n"
                         "\\usepackage[utf8]{inputenc}\n\\usepackage{amssymb,amsmath}\n"
                         "\\pagestyle{empty}\n\\setlength{\\parindent}{0in}\n\\begin{document}\n"},
            {"latexPost", "\\end{document}"},
            {"latexsvg", false},
            {"req", req},
            {"tags", QJsonArray()},
            {"vers", QJsonArray()}};
}

// The conf value 1 refers to the options group from deckOptions(), whose id and key in the dconf
// map are also 1. Changing one means changing all three.
QJsonObject deck(qint64 id, const QString& name, qint64 now) {
    const QJsonArray today{0, 0};
    return {{"id", id},           {"mod", now},
            {"name", name},       {"usn", -1},
            {"lrnToday", today},  {"revToday", today},
            {"newToday", today},  {"timeToday", today},
            {"collapsed", false}, {"browserCollapsed", false},
            {"desc", ""},         {"dyn", 0},
            {"conf", 1},          {"extendNew", 0},
            {"extendRev", 0}};
}

// Anki's default options group, which the deck uses.
QJsonObject deckOptions() {
    return {
        {"id", 1},
        {"mod", 0},
        {"name", "Default"},
        {"usn", 0},
        {"maxTaken", 60},
        {"autoplay", true},
        {"timer", 0},
        {"replayq", true},
        {"dyn", false},
        {"new", QJsonObject{{"bury", false},
                            {"delays", QJsonArray{1, 10}},
                            {"initialFactor", 2500},
                            {"ints", QJsonArray{1, 4, 0}},
                            {"order", 1},
                            {"perDay", 20}}},
        {"rev",
         QJsonObject{
             {"bury", false}, {"ease4", 1.3}, {"ivlFct", 1}, {"maxIvl", 36500}, {"perDay", 200}, {"hardFactor", 1.2}}},
        {"lapse",
         QJsonObject{{"delays", QJsonArray{10}}, {"leechAction", 1}, {"leechFails", 8}, {"minInt", 1}, {"mult", 0}}}};
}

QString json(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// One note as it goes into the package.
struct Row {
    QString headword; // trimmed, plain
    // Already HTML, in the order of fieldNames(), and joined as they are into the note's flds
    // column.
    QStringList fields;
    QStringList tags;
    // Whether the note can have a card that asks for the word by its meaning.
    bool hasMeaning = false;
};

// The recordings the package carries.
struct Media {
    // The index in this list is both the zip entry's name and the key in the media map.
    QStringList files;              // their paths, in the order of the numbers they are stored under
    QHash<QString, QString> byPath; // path → name in Anki's media folder
};

// Writes the collection at dbPath. Throws DatabaseError.
void writeCollection(const QString& dbPath, const QString& deckName, const QList<Row>& rows, Cards cards) {
    const QDateTime now = QDateTime::currentDateTime();
    // One clock reading serves the whole collection, so ids and modification times agree. The col
    // row takes its modification times in milliseconds, while notes, cards, decks and the note
    // type take seconds.
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const qint64 nowSecs = nowMs / 1000;
    const qint64 deckId = deckIdFor(deckName);

    Database db = Database::open(dbPath, QStringLiteral("collection.anki2"), QByteArray(), TextEncoding::Utf8,
                                 Database::Mode::Create);
    db.executeScript(QString::fromUtf8(kSchema));
    // One transaction spans the inserts, which spares a disk sync per row. It must be committed
    // and the database closed before writePackage reads the file back as bytes.
    Transaction transaction(db);

    // nextPos follows the last position handed out below: three rows take due 1 to 3, and nextPos
    // is 4.
    const QJsonObject conf{{"activeDecks", QJsonArray{deckId}},
                           {"curDeck", deckId},
                           {"newSpread", 0},
                           {"collapseTime", 1200},
                           {"timeLim", 0},
                           {"estTimes", true},
                           {"dueCounts", true},
                           {"curModel", QString::number(kNoteTypeId)},
                           {"nextPos", qint64(rows.size()) + 1},
                           {"sortType", "noteFld"},
                           {"sortBackwards", false},
                           {"addToCur", true}};
    const QJsonObject models{{QString::number(kNoteTypeId), noteType(cards, deckId, nowSecs)}};
    // The default deck with id 1 goes in beside the exported one, as Anki expects it in a
    // collection.
    const QJsonObject decks{{"1", deck(1, QStringLiteral("Default"), nowSecs)},
                            {QString::number(deckId), deck(deckId, deckName, nowSecs)}};
    const QJsonObject dconf{{"1", deckOptions()}};
    // The creation time is local midnight of the current day, in seconds; Anki counts its days
    // from it.
    const qint64 dayStart = now.date().startOfDay().toSecsSinceEpoch();
    db.execute(QStringLiteral("INSERT INTO col VALUES(1, ?, ?, ?, 11, 0, 0, 0, ?, ?, ?, ?, '{}')"),
               {dayStart, nowMs, nowMs, json(conf), json(models), json(decks), json(dconf)});

    Statement note = db.prepare(QStringLiteral("INSERT INTO notes VALUES(?, ?, ?, ?, -1, ?, ?, ?, ?, 0, '')"));
    Statement card =
        db.prepare(QStringLiteral("INSERT INTO cards VALUES(?, ?, ?, ?, ?, -1, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')"));
    // Anki splits the flds column at this control character (unit separator), so it must not occur
    // inside a field.
    const QString separator(QChar(0x1f));
    // Cards count on their own because a note may have two. With two such notes at time T, the
    // notes are T and T+1 and the cards T to T+3; the ids may coincide since the tables are
    // separate.
    qint64 cardId = nowMs;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows.at(i);
        const qint64 noteId = nowMs + i;
        // Anki stores tags with a space at each end, as in " a b ", so that a search can match a
        // whole tag by its surrounding spaces.
        const QString tags =
            row.tags.isEmpty() ? QString() : QLatin1Char(' ') + row.tags.join(QLatin1Char(' ')) + QLatin1Char(' ');
        // The sort field and the checksum take the plain headword, while flds holds its HTML form.
        note.bindAll({noteId, guidFor(row.headword), kNoteTypeId, nowSecs, tags, row.fields.join(separator),
                      row.headword, checksum(row.headword)});
        note.step();
        note.reset();
        // Without a meaning the second template's front would be blank, so the note gets one card
        // even when both were asked for. The two cards of a note share the same due position.
        const int templates = cards == Cards::Both && row.hasMeaning ? 2 : 1;
        for (int ord = 0; ord < templates; ++ord) {
            // New cards: "due" is the position in which they are first shown.
            card.bindAll({cardId++, noteId, deckId, ord, nowSecs, qint64(i) + 1});
            card.step();
            card.reset();
        }
    }
    transaction.commit();
    db.close();
}

} // namespace

QStringList fieldNames() {
    // This order is a contract: the rows built in writePackage, the field numbers in the note
    // type's req list and the columns of tabSeparated all follow it.
    return {kHeadword, kPinyin, kMeaning, kExample, kSound};
}

// The same headword gives the same guid, by which Anki recognises a note it already has when a
// later package is imported. Changing the prefix, the alphabet or the hash would turn known words
// into new notes.
QString guidFor(const QString& headword) {
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                    "!#$%&()*+,-./:;<=>?@[]^_`{|}~";
    static_assert(sizeof(kAlphabet) - 1 == 91);
    const QByteArray sha = QCryptographicHash::hash("mozhi-word:" + headword.toUtf8(), QCryptographicHash::Sha1);
    quint64 n = qFromBigEndian<quint64>(sha.constData());
    QString guid;
    // Writes the first eight hash bytes as a base-91 number, highest digit first: 200 would be 2 *
    // 91 + 18, giving "cs". Running the body before the test gives even 0 one digit, and 64 bits
    // need at most ten.
    do {
        guid.prepend(QLatin1Char(kAlphabet[n % 91]));
        n /= 91;
    } while (n > 0);
    return guid;
}

// Returns an empty text on success and otherwise a message for the user. The work goes from
// gathering rows and recordings, through the temporary collection, to the zip; the target is not
// touched before the first two have succeeded.
QString writePackage(const QString& path, const QString& deckName, const QList<Note>& notes, Cards cards) {
    const QString deck = deckName.trimmed().isEmpty() ? kNoteTypeName : deckName.trimmed();

    // The notes, one per headword, and the recordings they name.
    QList<Row> rows;
    // Holds positions in rows, not pointers, because appending may move the elements.
    QHash<QString, qsizetype> rowOf;
    Media media;
    QSet<QString> usedNames;
    for (const Note& n : notes) {
        const QString headword = n.headword.trimmed();
        if (headword.isEmpty())
            continue;
        QStringList tags;
        for (const QString& t : n.tags) {
            const QString tag = tagOf(t);
            if (!tag.isEmpty() && !tags.contains(tag))
                tags.append(tag);
        }
        // A repeated headword adds only its new tags to the first note. The first note's pinyin,
        // meaning, example and recording stand, and the later recording is neither checked nor
        // packed.
        if (const auto seen = rowOf.constFind(headword); seen != rowOf.cend()) {
            QStringList& known = rows[*seen].tags;
            for (const QString& tag : std::as_const(tags))
                if (!known.contains(tag))
                    known.append(tag);
            continue;
        }
        QString sound;
        if (!n.audioFile.isEmpty()) {
            // The absolute path is the key, so a recording given once by a relative and once by an
            // absolute path is packed once.
            const QString file = QFileInfo(n.audioFile).absoluteFilePath();
            QString name = media.byPath.value(file);
            if (name.isEmpty()) {
                // A missing recording ends the export here, before any output exists.
                if (!QFileInfo(file).isFile())
                    return QStringLiteral("找不到录音文件：%1").arg(QDir::toNativeSeparators(n.audioFile));
                // The number goes in front so that the extension survives: a second a.mp3 from
                // another folder becomes "2-a.mp3", a third "3-a.mp3".
                const QString base = mediaName(file);
                name = base;
                // Two recordings of the same file name from different folders keep both.
                for (int k = 2; usedNames.contains(name); ++k)
                    name = QStringLiteral("%1-%2").arg(k).arg(base);
                usedNames.insert(name);
                media.byPath.insert(file, name);
                media.files.append(file);
            }
            sound = QStringLiteral("[sound:%1]").arg(name);
        }
        // Must come before the append, while rows.size() is still the index the new row will get.
        rowOf.insert(headword, rows.size());
        rows.append(
            {headword,
             {html(headword), html(n.pinyin.trimmed()), html(n.meaning.trimmed()), html(n.example.trimmed()), sound},
             tags,
             !n.meaning.trimmed().isEmpty()});
    }
    if (rows.isEmpty())
        return QStringLiteral("没有可以导出的词语。");

    // SQLite needs a real file to write to. The folder and its contents are removed when work goes
    // out of scope, on whichever return that happens.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/mozhi-anki-XXXXXX"));
    if (!work.isValid())
        return QStringLiteral("无法建立临时文件夹：%1").arg(work.errorString());
    const QString dbPath = work.filePath(QStringLiteral("collection.anki2"));
    try {
        writeCollection(dbPath, deck, rows, cards);
    } catch (const DatabaseError& e) {
        return QStringLiteral("无法写出卡片集合：%1").arg(e.message());
    }
    QFile collection(dbPath);
    if (!collection.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读回卡片集合：%1").arg(collection.errorString());
    const QByteArray collectionBytes = collection.readAll();
    collection.close();

    // The media map: the number each recording is stored under → its name in Anki.
    QJsonObject map;
    // For two recordings the map reads {"0":"a.mp3","1":"2-a.mp3"}. Without recordings it is
    // written as {}, since the package needs the entry either way.
    for (qsizetype i = 0; i < media.files.size(); ++i)
        map.insert(QString::number(i), media.byPath.value(media.files.at(i)));

    // QSaveFile writes to a temporary file beside the target, so an existing package at this path
    // survives any failure before commit().
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), out.errorString());
    ZipWriter zip(out);
    // The device's own error, else the zip's limits (which refuse before writing).
    const auto failed = [&] {
        // The reason is read before cancelWriting(), which sets an error of its own on the device.
        const QString why =
            out.error() != QFileDevice::NoError ? out.errorString() : QStringLiteral("超过 4 GB 或条目过多");
        out.cancelWriting();
        return QStringLiteral("写入 %1 时出错：%2").arg(QDir::toNativeSeparators(path), why);
    };
    if (!zip.add(QStringLiteral("collection.anki2"), collectionBytes, true) ||
        !zip.add(QStringLiteral("media"), QJsonDocument(map).toJson(QJsonDocument::Compact), true))
        return failed();
    for (qsizetype i = 0; i < media.files.size(); ++i) {
        QFile recording(media.files.at(i));
        // The gathering loop only saw that the file existed; it may have gone since or be
        // unreadable. Each recording is read whole but let go before the next, so memory holds one
        // at a time.
        if (!recording.open(QIODevice::ReadOnly)) {
            out.cancelWriting();
            return QStringLiteral("无法读取录音文件 %1：%2")
                .arg(QDir::toNativeSeparators(media.files.at(i)), recording.errorString());
        }
        // MP3 does not shrink: stored as it is.
        if (!zip.add(QString::number(i), recording.readAll(), false))
            return failed();
    }
    if (!zip.finish())
        return failed();
    // Only this step puts the finished archive in place of what was at the path.
    if (!out.commit())
        return QStringLiteral("无法保存 %1：%2").arg(QDir::toNativeSeparators(path), out.errorString());
    return {};
}

// Writes one line per note with a headword, for Anki's text import. Unlike writePackage it does
// not merge repeated headwords.
QByteArray tabSeparated(const QList<Note>& notes) {
    const auto cell = [](const QString& text) {
        QString s = text;
        // Tabs and line breaks would split the cell, so they become spaces; handling \r\n first
        // gives one space for the pair.
        s.replace(QLatin1String("\r\n"), QLatin1String(" "));
        for (QChar& c : s) {
            if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                c = QLatin1Char(' ');
        }
        s = s.trimmed();
        // A cell holding a quote is wrapped in quotes with the inner ones doubled: say "hi"
        // becomes "say ""hi""".
        if (s.contains(QLatin1Char('"')))
            s = QLatin1Char('"') + s.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
        return s;
    };
    // Column 6 is the tags column, right after the five of fieldNames(), so the number moves with
    // that list. Since html is declared false, cells stay plain and do not go through html().
    QString text = QStringLiteral("#separator:tab\n#html:false\n#columns:%1\t标签\n#tags column:6\n")
                       .arg(fieldNames().join(QLatin1Char('\t')));
    for (const Note& n : notes) {
        if (n.headword.trimmed().isEmpty())
            continue;
        QStringList tags;
        for (const QString& t : n.tags) {
            const QString tag = tagOf(t);
            if (!tag.isEmpty() && !tags.contains(tag))
                tags.append(tag);
        }
        // Only the reference is written: the recording is neither looked for nor copied, so it has
        // to reach Anki's media folder separately under this name.
        const QString sound =
            n.audioFile.isEmpty() ? QString() : QStringLiteral("[sound:%1]").arg(mediaName(n.audioFile));
        const QStringList cells{cell(n.headword), cell(n.pinyin), cell(n.meaning),
                                cell(n.example),  cell(sound),    cell(tags.join(QLatin1Char(' ')))};
        text += cells.join(QLatin1Char('\t'));
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

} // namespace mozhi::anki
