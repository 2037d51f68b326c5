#include "app/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace mozhi {

namespace {

QString& overridePath()
{
    static QString p;
    return p;
}

// QSettings keeps '\' for its own use; registry paths keep theirs as '/' groups.
QString group(Registry::Root root, const QString& key)
{
    QString k = key;
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return (root == Registry::Root::LocalMachine ? QStringLiteral("HKLM/") : QStringLiteral("HKCU/")) + k;
}

// Every key holds a marker so that an empty key still exists.
const QString kMarker = QStringLiteral(".key");
const QString kDefault = QStringLiteral(".default");

QString valueName(const QString& name) { return name.isEmpty() ? kDefault : name; }

} // namespace

QString Registry::path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(QStringLiteral("registry.ini"));
}

void Registry::setPath(const QString& iniPath) { overridePath() = iniPath; }

bool Registry::keyExists(Root root, const QString& key)
{
    QSettings s(path(), QSettings::IniFormat);
    return s.contains(group(root, key) + QLatin1Char('/') + kMarker);
}

void Registry::createKey(Root root, const QString& key)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QSettings s(path(), QSettings::IniFormat);
    s.setValue(group(root, key) + QLatin1Char('/') + kMarker, 1);
}

bool Registry::valueExists(Root root, const QString& key, const QString& name)
{
    QSettings s(path(), QSettings::IniFormat);
    return s.contains(group(root, key) + QLatin1Char('/') + valueName(name));
}

QString Registry::readString(Root root, const QString& key, const QString& name)
{
    QSettings s(path(), QSettings::IniFormat);
    return s.value(group(root, key) + QLatin1Char('/') + valueName(name)).toString();
}

bool Registry::writeString(Root root, const QString& key, const QString& name, const QString& value)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QSettings s(path(), QSettings::IniFormat);
    s.setValue(group(root, key) + QLatin1Char('/') + kMarker, 1);
    s.setValue(group(root, key) + QLatin1Char('/') + valueName(name), value);
    s.sync();
    return s.status() == QSettings::NoError;
}

QStringList Registry::subkeys(Root root, const QString& key)
{
    QSettings s(path(), QSettings::IniFormat);
    s.beginGroup(group(root, key));
    return s.childGroups();
}

} // namespace mozhi
