/*
 * Runs the suite's registered dialog modally and reads the answer from its line edit, which is
 * found by object name.
 */
#include "common/SearchDialog.h"

#include "common/Windows.h"

#include <QDialog>
#include <QLineEdit>

namespace mozhi {

std::optional<QString> askSearchText(const QString& title)
{
    auto* dialog = windows::get<QDialog>(WindowId::dig);
    if (!dialog)
        return std::nullopt;
    dialog->setWindowTitle(title);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    // Without such a box the result is an empty string, still distinct from the nullopt of a
    // cancel.
    return box ? box->text() : QString();
}

} // namespace mozhi
