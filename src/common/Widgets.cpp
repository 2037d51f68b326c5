#include "common/Widgets.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace mozhi {

QPushButton* namedButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

OkCancel okCancelRow(QWidget* parent)
{
    OkCancel r{new QHBoxLayout, namedButton(QStringLiteral("确定"), QStringLiteral("okButton"), parent),
               namedButton(QStringLiteral("取消"), QStringLiteral("cancelButton"), parent)};
    r.row->addStretch(1);
    r.row->addWidget(r.ok);
    r.row->addWidget(r.cancel);
    return r;
}

} // namespace mozhi
