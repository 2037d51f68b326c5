#pragma once

#include "common/SearchText.h"

#include <QWidget>

namespace mozhi::bench {

// Stands in for the search-text dialog: answers every question with one text, as a user who
// types it and presses Enter.
class FixedAnswer : public QWidget, public SearchTextDialog {
public:
    void setCaption(const QString&) override {}
    void setPrompt(const QString&) override {}
    bool ask() override { return true; }
    QString text() const override { return answer; }
    QString answer;
};

} // namespace mozhi::bench
