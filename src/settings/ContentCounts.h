#pragma once

#include "store/CountClaims.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace mozhi {
class IniFile;
}

namespace mozhi::counts {

// The [counts] section of a content-counts.ini: keys whose value is a whole number, nothing else.
class CountTable {
public:
    static CountTable fromIni(const IniFile& ini);
    std::optional<qint64> value(const QString& key) const;
    std::optional<qint64> value(Count count) const { return value(key(count)); }
    qsizetype size() const { return m_values.size(); }

private:
    QHash<QString, qint64> m_values;
};

// A count as the file holds it: at most 18 digits, blanks around them ignored; nothing else is one.
std::optional<qint64> parseCount(const QString& text);

// The counts of the program folder (Catalogue::folder()), read on first use and kept while the
// folder stays the same; an absent file or key gives none.
const CountTable& current();
std::optional<qint64> contentCount(const QString& key);
std::optional<qint64> contentCount(Count count);
// Reads the file again on the next use (a test that has just written one).
void reload();

// How a count is written: exactly, in plain digits (104862), in every title and text alike.
QString number(qint64 n);

// One stated count: a label, the number and its measure word, e.g. "诗词" 104862 "首".
struct Counted {
    Count count;
    const char* label;
    const char* unit;
};

// "诗词104862首"; empty when the table has no such count.
QString phrase(const Counted& counted, const CountTable& table = current());
// The phrases that have a count, joined by separator.
QString phrases(const QList<Counted>& counted, const QString& separator, const CountTable& table = current());
// A window title: base, then gap and the phrases in brackets, "墨知诗词大全　(诗词104862首)";
// base alone when no phrase has a count.
QString title(const QString& base, const QString& gap, const QList<Counted>& counted,
              const CountTable& table = current());

} // namespace mozhi::counts
