/*
 * Resolves a picture path against the catalogue folder, hands it to the picture window and runs
 * that as a modal dialog until it is closed.
 */
#include "common/Pictures.h"

#include "common/Windows.h"
#include "store/Catalogue.h"

#include <QDialog>
#include <QDir>

namespace mozhi {

void showPicture(const QString& relativePath, const QSize& size) {
    auto* dialog = windows::get<QDialog>(WindowId::Picture);
    auto* window = dynamic_cast<PictureWindow*>(dialog);
    if (!window)
        return;
    window->setPicture(QDir(Catalogue::folder()).absoluteFilePath(relativePath), size);
    dialog->exec();
}

} // namespace mozhi
