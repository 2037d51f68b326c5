#pragma once

#include <QDialog>

namespace mozhi {

// The pinyin index: a button for every syllable, grouped by initial letter. A syllable lists its
// characters in the character dictionary and closes the index.
class PinyinIndexWindow : public QDialog {
    Q_OBJECT
public:
    explicit PinyinIndexWindow(QWidget* parent = nullptr);
    void choose(const QString& syllable);
};

} // namespace mozhi
