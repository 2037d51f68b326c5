#include "common/TtsIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace mozhi::ttsini {

namespace {

QString& overridePath()
{
    static QString p;
    return p;
}

bool write(const QString& section, const QString& key, const QString& value)
{
    QSettings s(path(), QSettings::IniFormat);
    s.setValue(section + QLatin1Char('/') + key, value);
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace

QString path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tts.ini"));
}

void setPath(const QString& p) { overridePath() = p; }

QString readString(const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings s(path(), QSettings::IniFormat);
    return s.value(section + QLatin1Char('/') + key, defaultValue).toString();
}

int readInt(const QString& section, const QString& key, int defaultValue)
{
    bool ok = false;
    const int v = readString(section, key, QString()).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

bool writeInt(const QString& section, const QString& key, int value)
{
    return write(section, key, QString::number(value));
}

bool writeString(const QString& section, const QString& key, const QString& value)
{
    return write(section, key, value);
}

} // namespace mozhi::ttsini
