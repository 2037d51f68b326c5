/*
 * Builds the statements for headword searches, fills the result list from one or two dictionary
 * files, and turns an entry into an HTML page. Both ways of filling the list, a plain statement in
 * fillList and the text index in fuzzyFill, end in fillRows, which alone decides when the second
 * file is read and which row is picked. They differ only in the function they hand it for fetching
 * rows. A page goes from shorthand to HTML in pageText and then to GBK bytes in pageBytes.
 */
#include "lookup/EnglishSearch.h"

#include "lookup/TextSearch.h"
#include "store/Database.h"
#include "store/Gbk.h"
#include "store/Sql.h"
#include "store/TextIndex.h"

#include <QSet>

namespace mozhi::english {

namespace {

// Rows of the full file that follow a short first result.
constexpr int kSecondPassBelow = 150;
// The most rows of the first file, and of the full file after a short first result.
constexpr int kFirstRows = 800;
// The second pass follows at most 149 rows, so a two-file list holds at most 549.
constexpr int kSecondRows = 400;

// The statement must not carry a limit of its own; the leading space lets it end with or without
// one.
QString limited(const QString& statement, int rows) {
    return statement + QStringLiteral(" limit ") + QString::number(rows);
}

} // namespace

// True from seven bytes on, or with a single double-byte character: "planet" gives false,
// "planets" true.
bool needsFullFile(const QString& text) {
    return gbk::containsDoubleByte(text) || gbk::byteLength(text) > 6;
}

// An empty result means there is nothing to search, so callers must test for it before running the
// statement. Only a leading digit counts: "3D" is refused, "mp3" is searched.
QString typeAheadStatement(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || (t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9')))
        return {};
    const LikeText l = likeText(t);
    return QStringLiteral("SELECT * FROM enci where title like '") + l.text + QStringLiteral("%'") + l.escape +
           QStringLiteral(" order by id asc ");
}

// The place of the "%" makes the mode: for "cat", Start finds "catalog", End finds "bobcat" and
// Fuzzy finds both.
QString quickStatement(QuickMode mode, const QString& text) {
    const LikeText l = likeText(text);
    switch (mode) {
    case QuickMode::Start:
        return QStringLiteral("SELECT * FROM enci where title like '") + l.text + QStringLiteral("%'") + l.escape +
               QStringLiteral(" order by id asc ");
    case QuickMode::End:
        return QStringLiteral("select * from enci where title like '%") + l.text + QStringLiteral("'") + l.escape +
               QStringLiteral(" order by id asc  ");
    case QuickMode::Fuzzy:
        return QStringLiteral("select * from enci where title like '%") + l.text + QStringLiteral("%'") + l.escape +
               QStringLiteral(" order by id asc ");
    // "=" knows no wildcards, so the text gets only sqlEscape; escapes meant for LIKE would be
    // compared as part of the word.
    case QuickMode::Exact:
        return QStringLiteral("select * from enci where title = '") + sqlEscape(text) +
               QStringLiteral("' order by id asc ");
    }
    return {};
}

QString entryStatement(const QString& id) {
    return QStringLiteral("SELECT * FROM enci where id='") + sqlEscape(id) + QStringLiteral("' limit 1");
}

// Strictly greater: the row whose id equals the given number is left out.
QString startStatement(int above) {
    return QStringLiteral("select * from enci2 where id>") + QString::number(above);
}

// The leading space counts towards the 25 bytes, which leaves 24 for the title: 24 letters or 12
// double-byte characters.
QString listWord(const QString& title) {
    return gbk::cutToBytes(QLatin1Char(' ') + title, 25);
}

// The limit is added per call because fillRows asks for a different number of rows from each file.
ListFill fillList(const Query& query, const QString& statement, const QString& searchWord, bool twoFiles) {
    return fillRows([&](const QString& file, int limit) { return query(file, limited(statement, limit)); }, searchWord,
                    twoFiles);
}

// Returns nothing when the index cannot answer, which leaves the search to the caller; an index
// that answers with no matches gives an empty list instead.
std::optional<ListFill> fuzzyFill(const Connection& connection, const QString& text, bool twoFiles) {
    const textsearch::Contains where{QStringLiteral("enci"), {QStringLiteral("title")}, text};
    const QString firstFile = twoFiles ? kIndexFile : kFullFile;
    const std::optional<QList<qint64>> first = textsearch::throughIndex(connection(firstFile), where, kFirstRows);
    // The full file after a short first result is read only when it is needed; that it has an
    // index at all is known at once.
    if (!first || (twoFiles && textindex::indexedRows(connection(kFullFile), where.table, where.columns.first()) == 0))
        return std::nullopt;
    return fillRows(
        [&](const QString& file, int limit) {
            // The first file's ids were already fetched with the limit fillRows passes for it, so
            // they are reused. Another file is looked up only if fillRows asks for it.
            std::optional<QList<qint64>> ids =
                file == firstFile ? first : textsearch::throughIndex(connection(file), where, limit);
            if (!ids) // an index of other rows than the file holds now: its own statement answers
                return connection(file).query(limited(quickStatement(QuickMode::Fuzzy, text), limit));
            // Without ids the statement would hold an empty "in ()" list, so no query is run.
            if (ids->isEmpty())
                return RowTable();
            QStringList numbers;
            for (const qint64 id : ids->mid(0, limit))
                numbers << QString::number(id);
            // The ids are numbers and need no escaping. Sorting by id gives the order of the plain
            // statements, and id and title are the only columns fillRows reads.
            return connection(file).query(QStringLiteral("select id,title from enci where id in (") +
                                          numbers.join(QLatin1Char(',')) + QStringLiteral(") order by id asc"));
        },
        text, twoFiles);
}

ListFill fillRows(const Rows& rows, const QString& searchWord, bool twoFiles) {
    ListFill fill;
    // When this first result is empty the search ends: the full file is not read and pick stays
    // empty.
    const RowTable first = rows(twoFiles ? kIndexFile : kFullFile, kFirstRows);
    if (first.isEmpty())
        return fill;
    const int id = first.columnIndex(QStringLiteral("id"));
    const int title = first.columnIndex(QStringLiteral("title"));
    fill.rows.reserve(first.rowCount());
    for (int r = 0; r < first.rowCount(); ++r) {
        const QString t = first.valueAt(r, title);
        fill.rows << ListRow{first.valueAt(r, id), listWord(t)};
        // Compares the full title, since the list word has a space in front and may be cut. The
        // match is case-sensitive, and among equal titles the last one is picked.
        if (t == searchWord)
            fill.pick = first.valueAt(r, id);
    }
    // No exact match: the first row is picked. One exists, because an empty result has already
    // returned.
    if (fill.pick.isEmpty())
        fill.pick = fill.rows.first().id;
    // 149 rows bring in the full file, 150 do not. pick is settled by now, so the added rows
    // cannot change it.
    if (twoFiles && first.rowCount() < kSecondPassBelow) {
        const RowTable more = rows(kFullFile, kSecondRows);
        // For an empty table the index 0 is a mere filler, as the loop below then does not run.
        const int moreId = more.isEmpty() ? 0 : more.columnIndex(QStringLiteral("id"));
        const int moreTitle = more.isEmpty() ? 0 : more.columnIndex(QStringLiteral("title"));
        // The full file holds the index file's headwords too, under the same ids: one row each.
        QSet<QString> listed;
        // Filled from the first file only; ids added in the loop below are not entered. Ids are
        // compared as text.
        for (const ListRow& row : std::as_const(fill.rows))
            listed.insert(row.id);
        for (int r = 0; r < more.rowCount(); ++r) {
            const QString moreRowId = more.valueAt(r, moreId);
            // New rows go to the end, so the list is in id order within each file's part but not
            // as a whole.
            if (!listed.contains(moreRowId))
                fill.rows << ListRow{moreRowId, listWord(more.valueAt(r, moreTitle))};
        }
    }
    return fill;
}

// The replacements are case-sensitive, so written-out lower-case tags pass unchanged and a second
// run alters nothing. <S C="x">a</S>|| becomes <span class="x">a</span><br>.
QString expandShorthand(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("C="), QStringLiteral("class="));
    t.replace(QStringLiteral("</S"), QStringLiteral("</span"));
    t.replace(QStringLiteral("<S"), QStringLiteral("<span"));
    t.replace(QStringLiteral("||"), QStringLiteral("<br>"));
    return t;
}

// The expansion runs over the finished block, so shorthand in the headword is expanded too.
QString entryBody(const QString& word, const QString& body) {
    const QString crlf = QStringLiteral("\r\n");
    return expandShorthand(QLatin1Char('\t') +
                           QStringLiteral("<div class=\"post\"><div class=\"content\" style=\"padding-top:2px;\">") +
                           crlf + QStringLiteral("<p class=\"word\">") + word + QStringLiteral("</p>") + crlf + body +
                           crlf + QStringLiteral("<br></div></div>"));
}

// The head declares the charset as GBK, so the page must be written out through pageBytes to match
// it.
QString pageText(const QString& word, const QString& body) {
    // The head and the tail hold no shorthand, and no shorthand spans their joins: expanding the
    // body alone expands the whole page.
    return QStringLiteral("<html><head><meta http-equiv=\"content-type\" content=\"text/html;charset=gbk\">"
                          "<link href=\"./encd.css\" rel=\"stylesheet\" type=\"text/css\" /></head><body>") +
           entryBody(word, body) + QStringLiteral("</body></html>");
}

QByteArray pageBytes(const QString& page) {
    QByteArray out;
    // Enough for ASCII and two-byte characters; numeric references are longer and may make the
    // array grow.
    out.reserve(page.size() * 2);
    // Goes by code points so that a surrogate pair becomes one reference and not two broken
    // halves.
    for (const char32_t cp : page.toUcs4()) {
        if (cp < 0x80) {
            out += char(cp);
            continue;
        }
        const QByteArray bytes = gbk::encode(QString::fromUcs4(&cp, 1));
        // Anything but two bytes counts as not encodable and is written as a decimal reference,
        // which a browser shows whatever the charset: U+1F600 becomes "&#128512;".
        if (bytes.size() == 2)
            out += bytes;
        else
            out += "&#" + QByteArray::number(uint(cp)) + ';';
    }
    return out;
}

// "ice cream" gives "/en/ice+cream.html".
QString detailPath(const QString& word) {
    QString path = QStringLiteral("/en/") + word + QStringLiteral(".html");
    return path.replace(QLatin1Char(' '), QLatin1Char('+'));
}

} // namespace mozhi::english
