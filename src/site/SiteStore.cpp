/*
 * Answers page queries over one of two kinds of connection, chosen by the access path the
 * catalogue gives for the file.
 */
#include "site/SiteStore.h"

#include "store/Catalogue.h"
#include "store/Database.h"

#include <QHash>
#include <memory>

namespace mozhi::site {

namespace {
struct Connections {
    QString folder;
    QHash<QString, std::shared_ptr<Database>> open;
};
Connections& connections() {
    static Connections c;
    return c;
}
} // namespace

RowTable contentQuery(const QString& fileName, const QString& sql) {
    if (Catalogue::entry(fileName).access == AccessPath::Direct)
        return Catalogue::query(fileName, sql);
    Connections& c = connections();
    // The cache is keyed by bare file name, so after a folder change an old entry would answer for
    // a file of the same name in the new folder.
    if (c.folder != Catalogue::folder()) {
        c.open.clear();
        c.folder = Catalogue::folder();
    }
    auto it = c.open.find(fileName);
    if (it == c.open.end())
        it = c.open.insert(fileName, std::make_shared<Database>(Catalogue::openBound(fileName)));
    return (*it)->query(sql);
}

} // namespace mozhi::site
