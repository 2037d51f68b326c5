#pragma once

#include <QString>
#include <QStringList>

namespace mozhi {

// Our stand-in for the system registry: keys and string values under the two roots the program
// uses, kept in an INI file in the user's configuration folder.
class Registry {
public:
    enum class Root { LocalMachine, CurrentUser };

    static QString path();
    static void setPath(const QString& iniPath); // tests use a temporary folder

    static bool keyExists(Root root, const QString& key);
    static void createKey(Root root, const QString& key);
    static bool valueExists(Root root, const QString& key, const QString& name);
    static QString readString(Root root, const QString& key, const QString& name);
    // Writes a value, creating the key; false when the store cannot be written.
    static bool writeString(Root root, const QString& key, const QString& name, const QString& value);
    static QStringList subkeys(Root root, const QString& key);
};

} // namespace mozhi
