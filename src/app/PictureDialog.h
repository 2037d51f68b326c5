#pragma once

#include "common/Pictures.h"

#include <QDialog>

namespace mozhi {

// A borderless picture: the caller sets the size and the picture; it centres itself whenever
// it is activated and a click closes it.
class PictureDialog : public QDialog, public PictureWindow {
    Q_OBJECT
public:
    explicit PictureDialog(QWidget* parent = nullptr);

    void setPicture(const QString& file, const QSize& size) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void centre();
};

} // namespace mozhi
