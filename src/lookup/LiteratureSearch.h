#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <set>

namespace mozhi {

class Database;

namespace literature {

// Row numbers of the catalogue ("lb.id") give a node's kind.
constexpr qint64 kLastCategory = 42;
constexpr qint64 kLastBook = 1449;
constexpr qint64 kFirstVolume = 1451; // 1450 itself is nobody's

enum class SearchMode { Books, Compilers, VolumeTitles, FullText };

// The warning a search text earns (trimmed: empty, no Chinese, under four GBK bytes), or none.
std::optional<QString> searchTextProblem(const QString& trimmed);

// The statements of a catalogue search, each to be executed by itself on "zclb.db", in order.
// The text is escaped here. The full-text search has none.
QStringList catalogueStatements(SearchMode mode, const QString& text);

// The statement that shows one text, and the catalogue statement derived from it (the same with
// "id=" read as "yid=" and the text table as the catalogue).
QString textStatement(qint64 link);
QString catalogueStatementFor(const QString& textStatement);

// The results tree: the books of the last result, and one book's volumes.
QString resultBooksStatement();
// The books of a full-text search's hits so far, read from the catalogue alone: the rows
// resultBooksStatement() lists once the work tables hold the whole result of those hits.
QString foundBooksStatement(const std::set<qint64>& books);
QString resultVolumesStatement(qint64 bookLink);
// One level of the browse tree.
QString browseLevelStatement(qint64 link);

// "【title】　　compiler".
QString heading(const QString& title, const QString& compiler);
// The text of the entry view: heading, an empty line, the text; every "□" left out.
QString entryText(const QString& heading, const QString& text);

// The full-text search's last statements: tmpid holds the link numbers found.
QString fullTextResultStatement();

// Exact, case-sensitive containment of a text in GB18030 bytes. The text is encoded once; rows
// are searched as stored, and a byte match counts only where it starts on a character boundary
// (the trail byte of one character and the lead byte of the next can spell another character).
class ByteNeedle {
public:
    explicit ByteNeedle(const QString& text);
    const QByteArray& bytes() const { return m_bytes; }
    bool foundIn(QByteArrayView haystack) const;
    // Byte offset of the first aligned match, or -1.
    qsizetype indexIn(QByteArrayView haystack) const;

private:
    QByteArray m_bytes;
};

// One pass over "SELECT id,nr,pid,lbid FROM wenxue": the link numbers (book and text) of every
// volume whose text holds the needle, sorted and without duplicates, and the books among them.
// onHit runs after every hit, onProgress at every 10000th text number, both with the text number;
// onFound after every hit with what was found so far (for a results list that fills as the scan
// goes); breathe after every kBreatheEvery texts, for the interface to handle its events in between.
struct ScanResult {
    std::set<qint64> links;
    std::set<qint64> books; // the book link (pid) of every hit
    qint64 rows = 0;
    qint64 bytes = 0;
};
struct ScanHooks {
    static constexpr qint64 kBreatheEvery = 256;
    std::function<void()> started;
    std::function<void()> breathe;
    std::function<void(qint64 id)> onHit;
    std::function<void(const ScanResult& soFar)> onFound;
    std::function<void(qint64 id)> onProgress;
};
ScanResult scanTexts(Database& texts, const ByteNeedle& needle, const ScanHooks& hooks = {});

} // namespace literature
} // namespace mozhi
