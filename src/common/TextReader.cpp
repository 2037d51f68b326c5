/*
 * Finds the reader by its window id and gives it the text before bringing it up.
 */
#include "common/TextReader.h"

#include "common/Windows.h"

namespace mozhi {

bool readInReader(const QString& text, const QString& title) {
    QWidget* window = windows::find(WindowId::Reader);
    // A cast of null is null, so an absent window and one that is no TextReader both end in false.
    auto* reader = dynamic_cast<TextReader*>(window);
    if (!reader)
        return false;
    reader->readText(text, title);
    windows::restoreAndShow(window);
    return true;
}

} // namespace mozhi
