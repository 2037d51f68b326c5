#pragma once

#include "lookup/NotFound.h"

#include <QString>

namespace mozhi {

// The idiom dictionary's list, as the puzzles window reaches it.
class IdiomList {
public:
    virtual ~IdiomList() = default;
    // Fills the list from a statement on the idiom index and shows the first entry; mode 1 is
    // quiet, 2 warns when nothing is found.
    virtual void showxx(const QString& statement, NotFound mode) = 0;
};

} // namespace mozhi
