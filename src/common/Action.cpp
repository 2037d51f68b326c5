/*
 * Ends a failed action in an error box, and a failed window activation in a box or, on a repeat,
 * in the log. The last error's text is kept as a property on the window, so a repeat is recognised
 * separately for each window.
 */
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

namespace {
const char* const kLastActivationError = "mozhiLastActivationError";
}

void reportActivationError(QObject* window, const DatabaseError& error) noexcept {
    try {
        if (window->property(kLastActivationError).toString() == error.message()) {
            qWarning("%s (again, on activation)", qPrintable(error.message()));
            return;
        }
        // Stored before the box opens, since closing the box activates the window again and that
        // run must already find the text.
        window->setProperty(kLastActivationError, error.message());
        showError(nullptr, error.message());
    } catch (...) {
    }
}

void activationSucceeded(QObject* window) noexcept {
    window->setProperty(kLastActivationError, QVariant());
}

} // namespace mozhi
