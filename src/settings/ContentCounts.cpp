/*
 * Reads the counts of the program folder from its ini file and puts them into phrases and window
 * titles. The table is kept in one static cache, which current() fills again when the folder has
 * changed or after reload(). A missing count is passed on as an empty optional, then as an empty
 * phrase, and is left out of the title.
 */
#include "settings/ContentCounts.h"

#include "store/Catalogue.h"
#include "store/IniFile.h"

#include <QDir>

namespace mozhi::counts {

namespace {

struct Cache {
    bool loaded = false;
    QString folder;
    CountTable table;
};

Cache& cache() {
    static Cache c;
    return c;
}

} // namespace

std::optional<qint64> parseCount(const QString& text) {
    const QString t = text.trimmed();
    // The largest qint64 has 19 digits, so 18 always fit and the conversion cannot overflow.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    // Signs and separators are refused: "-5" and "1,000" are no counts.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toLongLong();
}

CountTable CountTable::fromIni(const IniFile& ini) {
    CountTable table;
    for (const QString& k : ini.keys(kSection)) {
        // Keys are stored in lower case and value() lowers what it looks up, so case does not
        // matter. An entry that is no count is skipped, and the rest still load.
        if (const auto n = parseCount(ini.value(kSection, k, QString())))
            table.m_values.insert(k.toLower(), *n);
    }
    return table;
}

std::optional<qint64> CountTable::value(const QString& key) const {
    const auto it = m_values.constFind(key.toLower());
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

// The reference is to the cached table itself, whose contents change when a later call loads
// again.
const CountTable& current() {
    Cache& c = cache();
    const QString folder = Catalogue::folder();
    if (!c.loaded || c.folder != folder) {
        c.table = CountTable::fromIni(IniFile::load(QDir(folder).filePath(kFileName)));
        c.folder = folder;
        c.loaded = true;
    }
    return c.table;
}

std::optional<qint64> contentCount(const QString& key) {
    return current().value(key);
}

std::optional<qint64> contentCount(Count count) {
    return current().value(count);
}

void reload() {
    cache().loaded = false;
}

QString number(qint64 n) {
    return QString::number(n);
}

QString phrase(const Counted& counted, const CountTable& table) {
    const std::optional<qint64> n = table.value(counted.count);
    if (!n)
        return {};
    return QString::fromUtf8(counted.label) + number(*n) + QString::fromUtf8(counted.unit);
}

QString phrases(const QList<Counted>& counted, const QString& separator, const CountTable& table) {
    QStringList parts;
    for (const Counted& c : counted) {
        const QString p = phrase(c, table);
        if (!p.isEmpty())
            parts << p;
    }
    return parts.join(separator);
}

QString title(const QString& base, const QString& gap, const QList<Counted>& counted, const CountTable& table) {
    const QString p = phrases(counted, QStringLiteral(" "), table);
    return p.isEmpty() ? base : base + gap + QLatin1Char('(') + p + QLatin1Char(')');
}

} // namespace mozhi::counts
