#pragma once

#include "common/SearchText.h"

#include <QDialog>

namespace mozhi {

// The small search dialog several windows ask their search word with. Its caption, prompt and
// text stay as the last caller left them; Enter acts as "确定".
class SearchWordDialog : public QDialog, public SearchTextDialog {
    Q_OBJECT
public:
    explicit SearchWordDialog(QWidget* parent = nullptr);

    void setPrompt(const QString& prompt) override;
    QString prompt() const;
    QString text() const override;
    void setText(const QString& text);

    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    bool ask() override { return exec() == QDialog::Accepted; }
};

} // namespace mozhi
