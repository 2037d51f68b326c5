#pragma once

#include <QDialog>

namespace mozhi {

// The stroke-count index: a button for every stroke count. A count goes into the character
// dictionary's quick search; the index stays open for the next one.
class StrokeCountIndexWindow : public QDialog {
    Q_OBJECT
public:
    explicit StrokeCountIndexWindow(QWidget* parent = nullptr);
    void choose(const QString& count);
};

} // namespace mozhi
