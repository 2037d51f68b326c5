/*
 * Builds the SQL that finds works in a catalogue of books and volumes, and scans the stored texts
 * for a phrase as bytes. A catalogue search empties its work tables and refills tmplb, which
 * resultBooksStatement() and resultVolumesStatement() then read as a tree. A full-text search goes
 * another way: scanTexts() collects link numbers with a ByteNeedle, and once these are in tmpid,
 * fullTextResultStatement() fills tmplb from them. The joins rest on one rule: the yid of a book
 * is the pid of its volumes.
 */
#include "lookup/LiteratureSearch.h"

#include "store/Database.h"
#include "store/Gbk.h"
#include "store/Sql.h"

#include <cstring>

namespace mozhi::literature {

// The first check that fails gives the message. Length counts GBK bytes, two for a Chinese
// character and one for an ASCII letter: 诗 gives 2 and is refused, 诗词 gives 4 and passes, as does
// 诗ab.
std::optional<QString> searchTextProblem(const QString& trimmed) {
    if (trimmed.isEmpty())
        return QStringLiteral("请输入要查询的内容?");
    if (!gbk::containsDoubleByte(trimmed))
        return QStringLiteral("请输入汉字再检索?");
    if (gbk::byteLength(trimmed) < 4)
        return QStringLiteral("数据多,至少要输入两个汉字检索！");
    return std::nullopt;
}

QStringList catalogueStatements(SearchMode mode, const QString& text) {
    // The two parts belong together: the escaped text goes between the % signs, and the escape
    // part must follow the closing quote of the same pattern.
    const LikeText l = likeText(text);
    const QString t = l.text;
    const QString e = l.escape;
    switch (mode) {
    case SearchMode::Books:
        // tmpid takes the yid of each book (rows 43 to 1449) whose title matches; the join then
        // brings in the book itself by yid and its volumes by pid. Without the deletes, rows of
        // the previous search would stay in the result.
        return {QStringLiteral("delete from tmplb"), QStringLiteral("delete from tmpid"),
                QStringLiteral("replace into tmpid select yid from lb  where id>42 and id<1450 and  t like '%") + t +
                    QStringLiteral("%'") + e + QStringLiteral(" order by id asc"),
                QStringLiteral("replace into tmplb select lb.id,lb.t,lb.pid,lb.yid,lb.cnt from lb ,tmpid where  "
                               "lb.pid=tmpid.id or lb.yid=tmpid.id order by lb.id asc")};
    case SearchMode::Compilers:
        return {QStringLiteral("delete from tmplb"),
                QStringLiteral("replace into tmplb select id,t,pid,yid,cnt from lb  where  zz like '%") + t +
                    QStringLiteral("%'") + e + QStringLiteral(" order by id asc")};
    case SearchMode::VolumeTitles:
        // Works from volume to book: tmpid2 keeps the id and pid of each matching volume, and the
        // join adds that volume and the row whose yid is its pid. Without that row the results
        // tree would have no book to show the volume under.
        return {QStringLiteral("delete from tmplb"), QStringLiteral("delete from tmpid2"),
                QStringLiteral("replace into tmpid2 select id,pid from lb  where id>1450 and  t like '%") + t +
                    QStringLiteral("%'") + e + QStringLiteral(" order by id asc"),
                QStringLiteral("replace into tmplb select lb.id,lb.t,lb.pid,lb.yid,lb.cnt from lb ,tmpid2 where  "
                               "lb.id=tmpid2.id or lb.yid=tmpid2.pid order by lb.id asc")};
    case SearchMode::FullText:
        break;
    }
    return {};
}

QString textStatement(qint64 link) {
    return QStringLiteral("select * from wenxue where id=") + QString::number(link) + QStringLiteral(" limit 1");
}

// For link 77, "select * from wenxue where id=77 limit 1" becomes "select * from lb where yid=77
// limit 1". Plain replacement is enough because textStatement() puts nothing but a number into its
// text.
QString catalogueStatementFor(const QString& textStatement) {
    QString s = textStatement;
    s.replace(QStringLiteral("id="), QStringLiteral("yid="));
    s.replace(QStringLiteral("wenxue"), QStringLiteral("lb"));
    return s;
}

QString resultBooksStatement() {
    return QStringLiteral("select * from tmplb where id<1450 ");
}

// The set gives its links in ascending order without duplicates, so {50, 77} ends as "yid in
// (50,77)".
QString foundBooksStatement(const std::set<qint64>& books) {
    QStringList links;
    for (const qint64 link : books)
        links << QString::number(link);
    return QStringLiteral("select id,t,pid,yid,cnt from lb where id>42 and id<1450 and yid in (") +
           links.join(QLatin1Char(',')) + QStringLiteral(") order by id asc");
}

// The link is the book's yid, not its row id, since that is what volumes hold in pid.
QString resultVolumesStatement(qint64 bookLink) {
    return QStringLiteral("select * from tmplb where pid=") + QString::number(bookLink);
}

QString browseLevelStatement(qint64 link) {
    return QStringLiteral("select * from lb where pid=") + QString::number(link);
}

QString heading(const QString& title, const QString& compiler) {
    return QStringLiteral("【") + title + QStringLiteral("】　　") + compiler;
}

QString entryText(const QString& heading, const QString& text) {
    // Joined before the removal, so "□" disappears from the heading too.
    QString entry = heading + QStringLiteral("\r\n\r\n") + text;
    entry.remove(QChar(0x25A1)); // □
    return entry;
}

// tmpid must hold book links as well as text links, as scanTexts() collects both: each row is
// matched by its own yid, so a volume's link does not bring its book along. The limit on id keeps
// category rows out.
QString fullTextResultStatement() {
    return QStringLiteral("replace into tmplb select lb.id,lb.t,lb.pid,lb.yid,lb.cnt from lb ,tmpid where  "
                          "lb.yid=tmpid.id and lb.id>42 order by lb.id asc");
}

// ---- byte search ----------------------------------------------------------------------------

ByteNeedle::ByteNeedle(const QString& text) : m_bytes(gbk::encode(text)) {}

bool ByteNeedle::foundIn(QByteArrayView haystack) const {
    return indexIn(haystack) >= 0;
}

qsizetype ByteNeedle::indexIn(QByteArrayView haystack) const {
    const qsizetype n = m_bytes.size();
    const char* data = haystack.data();
    const qsizetype size = haystack.size();
    // An empty needle matches nothing, rather than every row.
    if (n == 0 || size < n)
        return -1;
    // The boundary walk only runs up to a byte match, so rows without the bytes are never walked.
    qsizetype from = 0;
    // Kept from one hit to the next, so no character is walked twice. After a false hit it may
    // already lie beyond the next one, which is then rejected without a walk.
    qsizetype boundary = 0;
    while (from + n <= size) {
        const void* hit = memmem(data + from, size_t(size - from), m_bytes.constData(), size_t(n));
        if (!hit)
            return -1;
        const qsizetype at = static_cast<const char*>(hit) - data;
        if (boundary < at) {
            // No byte of a multi-byte character is below 0x30: the byte after a line break is a
            // boundary, so the walk starts at the hit's own line, not at the start of the row.
            if (const void* lineEnd = memrchr(data + boundary, '\n', size_t(at - boundary)))
                boundary = static_cast<const char*>(lineEnd) - data + 1;
            // Take two-byte characters at 0 and 2 and a hit at 1: the walk goes from 0 to 2,
            // passes the hit, and the search resumes at 2.
            while (boundary < at)
                boundary += gbk::sequenceLength(data + boundary, size - boundary);
        }
        if (boundary == at)
            return at;
        from = at + 1; // the match began inside a character
    }
    return -1;
}

ScanResult scanTexts(Database& texts, const ByteNeedle& needle, const ScanHooks& hooks) {
    Statement rows = texts.prepare(QStringLiteral("SELECT id,nr,pid,lbid FROM wenxue"));
    if (hooks.started)
        hooks.started();
    ScanResult result;
    while (rows.step()) {
        const qint64 id = rows.integer(0);
        const QByteArrayView nr = rows.bytes(1);
        // Counts rows read, including those the lbid test below passes over.
        ++result.rows;
        result.bytes += nr.size();
        // The number is compared first, so rows that are not volumes cost no byte search.
        if (rows.integer(3) > 1450 && needle.foundIn(nr)) {
            result.links.insert(rows.integer(2));
            result.links.insert(id);
            if (hooks.onHit)
                hooks.onHit(id);
            result.books.insert(rows.integer(2));
            // Called after both sets are updated, so the result passed already includes this hit;
            // onHit above runs before its book is added.
            if (hooks.onFound)
                hooks.onFound(result);
        }
        // Tests the text number, not the rows read: a gap at a multiple of 10000 means no call
        // there.
        if (id % 10000 == 0 && hooks.onProgress)
            hooks.onProgress(id);
        if (result.rows % ScanHooks::kBreatheEvery == 0 && hooks.breathe)
            hooks.breathe();
    }
    return result;
}

} // namespace mozhi::literature
