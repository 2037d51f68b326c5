/*
 * Finds, reads and writes the user's tts.ini. Every read and write asks path() anew, so a
 * setPath() takes effect at the next call without anything to reload. Integers are stored as text
 * and go through the string functions.
 */
#include "settings/TtsIni.h"

#include "store/Catalogue.h"
#include "store/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace mozhi::ttsini {

namespace {

QString& overridePath() {
    static QString p;
    return p;
}

bool write(const QString& section, const QString& key, const QString& value) {
    return ini::write(path(), section, key, value);
}

} // namespace

QString pathFor(const QString& programFolder) {
    // An installed folder is not the user's: the settings go to the user's configuration folder.
    if (Catalogue::isShared(programFolder))
        return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
            .filePath(QStringLiteral("tts.ini"));
    return QDir(programFolder).filePath(QStringLiteral("tts.ini"));
}

QString path() {
    // An empty override means none, which is how setPath() with an empty path restores the usual
    // place.
    if (!overridePath().isEmpty())
        return overridePath();
    return pathFor(QCoreApplication::applicationDirPath());
}

void setPath(const QString& p) {
    overridePath() = p;
}

QString readString(const QString& section, const QString& key, const QString& defaultValue) {
    return ini::read(path(), section, key).value_or(defaultValue);
}

int readInt(const QString& section, const QString& key, int defaultValue) {
    bool ok = false;
    // A missing key reads as an empty string, which is no number, so it gives the default just as
    // "abc" does. Blanks around a number are allowed.
    const int v = readString(section, key, QString()).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

bool writeInt(const QString& section, const QString& key, int value) {
    return write(section, key, QString::number(value));
}

bool writeString(const QString& section, const QString& key, const QString& value) {
    return write(section, key, value);
}

} // namespace mozhi::ttsini
