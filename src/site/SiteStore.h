#pragma once

#include "store/RowTable.h"

#include <QString>

namespace mozhi::site {

// One query of a page, on any content file. Files of the direct path go through the
// catalogue's shared connections; the others (opened with the whole key) through connections the
// site keeps for the run, since a keyed open costs tens of milliseconds, too much for each page.
// Those are dropped when the program folder changes. Throws DatabaseError like the store.
RowTable contentQuery(const QString& fileName, const QString& sql);

} // namespace mozhi::site
