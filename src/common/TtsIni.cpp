/*
 * Reads and writes the entries of one INI file. Its path is worked out anew on each call, so a
 * change through setPath() applies at once to reads and writes alike.
 */
#include "common/TtsIni.h"

#include "store/IniFile.h"

#include <QCoreApplication>
#include <QDir>


namespace mozhi::ttsini {

namespace {

QString& overridePath()
{
    static QString p;
    return p;
}

bool write(const QString& section, const QString& key, const QString& value)
{
    return ini::write(path(), section, key, value);
}

} // namespace

QString path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tts.ini"));
}

// Setting an empty path removes the override, and path() falls back to tts.ini beside the
// executable.
void setPath(const QString& p) { overridePath() = p; }

QString readString(const QString& section, const QString& key, const QString& defaultValue)
{
    return ini::read(path(), section, key).value_or(defaultValue);
}

// The empty default makes a missing entry fail to parse like a malformed one: " 12 " gives 12,
// while "abc" or no entry gives defaultValue.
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
