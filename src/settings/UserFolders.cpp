#include "settings/UserFolders.h"

#include "store/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace mozhi::userfolders {

QString writtenPages(const QString& programFolder, const QStringList& besidePages) {
    // A portable folder whose page folders this user may not write (unpacked by another user,
    // say) is treated like an installed one.
    const bool ownFolders = std::none_of(besidePages.begin(), besidePages.end(), [&](const QString& relative) {
        const QFileInfo folder(QFileInfo(QDir(programFolder).filePath(relative)).absolutePath());
        return folder.isDir() && !folder.isWritable();
    });
    if (!Catalogue::isShared(programFolder) && ownFolders)
        return QDir(programFolder).absolutePath();
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    for (const QString& relative : besidePages) {
        // The cache is the program's own: the folders the pages go in are made there.
        QDir().mkpath(QFileInfo(QDir(cache).filePath(relative)).absolutePath());
        const QFileInfo source(QDir(programFolder).filePath(relative));
        const QString target = QDir(cache).filePath(relative);
        const QFileInfo copied(target);
        if (!source.isFile() ||
            (copied.isFile() && copied.size() == source.size() && copied.lastModified() >= source.lastModified()))
            continue;
        QDir().mkpath(copied.absolutePath());
        QFile::remove(target);
        QFile::copy(source.filePath(), target);
    }
    return cache;
}

} // namespace mozhi::userfolders
