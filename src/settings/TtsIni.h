#pragma once

#include <QString>

namespace mozhi {

// "tts.ini", the user's settings beside the executable (found through the executable's path, not
// the working directory). Reads fall back to the default; writes are guarded and report success
// so that callers which ignore failures can do so explicitly.
namespace ttsini {

QString path();
// tts.ini of a program folder: beside the executable, or, in an installed folder, in the user's
// configuration folder.
QString pathFor(const QString& programFolder);
// Tests point the file elsewhere; an empty path goes back to the executable's folder.
void setPath(const QString& path);

int readInt(const QString& section, const QString& key, int defaultValue);
QString readString(const QString& section, const QString& key, const QString& defaultValue);
bool writeInt(const QString& section, const QString& key, int value);
bool writeString(const QString& section, const QString& key, const QString& value);

} // namespace ttsini
} // namespace mozhi
