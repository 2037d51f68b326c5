#pragma once

#include <QSize>
#include <QString>

namespace mozhi {

// The picture window, as the windows that show a picture reach it.
class PictureWindow {
public:
    virtual ~PictureWindow() = default;
    // The window takes the picture's size; the picture is stretched to it.
    virtual void setPicture(const QString& file, const QSize& size) = 0;
};

// Shows a picture file of the program folder ("py/a.jpg") modally in the picture window at the
// given size; nothing when that window is not part of the build.
void showPicture(const QString& relativePath, const QSize& size);

} // namespace mozhi
