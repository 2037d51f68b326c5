#include "app/Skins.h"

#include <QApplication>
#include <QFile>

namespace mozhi {

QString skinFile(const QString& number) { return QStringLiteral("skin/%1.skn").arg(number); }

bool loadSkin(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    qApp->setStyleSheet(QString::fromUtf8(f.readAll()));
    return true;
}

} // namespace mozhi
