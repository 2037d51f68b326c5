#pragma once

#include <QString>
#include <QStringList>

namespace mozhi::userfolders {

// The folder under which the program writes the pages its views load (the English entries'
// html/1.html ...): the program folder itself, as it always was; or, where that folder is shared
// (installed, or not the user's to write, or with page folders not the user's to write), the
// user's cache folder, so that every user of an
// installed copy has pages of their own. Files a page refers to beside it (its style sheet) are
// copied there from the program folder when missing or changed.
QString writtenPages(const QString& programFolder, const QStringList& besidePages = {});

} // namespace mozhi::userfolders
