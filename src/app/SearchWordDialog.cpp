/*
 * Builds a small fixed-size dialog with a prompt, an input line and an OK/Cancel row. The
 * constructor gives the label and the input line object names, and the accessors look the widgets
 * up by those names instead of keeping pointers, so the names must stay the same in both places.
 */
#include "app/SearchWordDialog.h"

#include "common/PlaceholderBox.h"
#include "common/Widgets.h"
#include "common/Windows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mozhi {

SearchWordDialog::SearchWordDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fdig"));
    setWindowTitle(QStringLiteral("墨知大辞典"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("请搜索..."), this);
    label->setObjectName(QStringLiteral("Label1"));
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Edit1"));
    root->addWidget(label);
    root->addWidget(box);
    const auto [buttons, ok, cancel] = okCancelRow(this);
    // Push buttons in a QDialog are auto-default, so Enter could press one through the dialog
    // itself. Turning that off on both leaves the key to enterClicks() below.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    root->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    enterClicks(box, ok);
    // The size is fixed before the dialog is centred, so that the position suits the final size.
    setFixedSize(320, 120);
    windows::centreOnDesktop(this);
}

void SearchWordDialog::setPrompt(const QString& prompt) {
    // The lookup result is used without a null test; it relies on the constructor having named the
    // label "Label1".
    findChild<QLabel*>(QStringLiteral("Label1"))->setText(prompt);
}

QString SearchWordDialog::prompt() const {
    return findChild<QLabel*>(QStringLiteral("Label1"))->text();
}

QString SearchWordDialog::text() const {
    return findChild<QLineEdit*>(QStringLiteral("Edit1"))->text();
}

void SearchWordDialog::setText(const QString& text) {
    findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(text);
}

} // namespace mozhi
