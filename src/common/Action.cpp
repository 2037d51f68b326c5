#include "common/Action.h"

#include "common/Platform.h"
#include "store/DatabaseError.h"

namespace mozhi {

void reportActionError(const DatabaseError& error) noexcept {
    try {
        showError(nullptr, error.message());
    } catch (...) {
        // Showing the box failed (out of memory): the action has ended all the same.
    }
}

} // namespace mozhi
