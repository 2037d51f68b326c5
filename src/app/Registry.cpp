/*
 * Maps registry-style roots, keys and value names onto sections and entries of one INI file.
 * section() and valueName() do the translation, and the lookups load the file at path() afresh, so
 * a change made by another call or program is seen at the next lookup. The one piece of state held
 * here is the override path, so setPath() takes effect from the next call on and should come
 * before the first use that must not touch the user's own file.
 */
#include "app/Registry.h"

#include "store/IniFile.h"

#include <QDir>
#include <QStandardPaths>

namespace mozhi {

namespace {

// A static inside a function is built on first use, so the path can be set or read even while
// other statics are still being initialised.
QString& overridePath() {
    static QString p;
    return p;
}

// One section per key, named by its full path as the registry spells it
// ("HKEY_CURRENT_USER\Software\MoZhiKyt"); "@" is the key's default value, as in .reg files.
QString section(Registry::Root root, const QString& key) {
    // Both slash styles and trailing separators end up as one spelling: "Software/App/" under
    // CurrentUser becomes "HKEY_CURRENT_USER\Software\App". Without this one key could be spread
    // over several sections.
    QString k = key;
    k.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (k.endsWith(QLatin1Char('\\')))
        k.chop(1);
    const QString rootName = root == Registry::Root::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                                  : QStringLiteral("HKEY_CURRENT_USER");
    // An empty key, or one made of slashes alone, means the root itself.
    return k.isEmpty() ? rootName : rootName + QLatin1Char('\\') + k;
}

QString valueName(const QString& name) {
    return name.isEmpty() ? QStringLiteral("@") : name;
}

} // namespace

QString Registry::path() {
    if (!overridePath().isEmpty())
        return overridePath();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("registry.ini"));
}

void Registry::setPath(const QString& iniPath) {
    overridePath() = iniPath;
}

bool Registry::keyExists(Root root, const QString& key) {
    // A key exists when it was created or holds a key below it.
    const QString s = section(root, key);
    // The separator at the end keeps a sibling from counting as a child: "...\App\" does not match
    // "...\AppData".
    const QString below = s + QLatin1Char('\\');
    for (const QString& name : IniFile::load(path()).sections())
        if (name.compare(s, Qt::CaseInsensitive) == 0 || name.startsWith(below, Qt::CaseInsensitive))
            return true;
    return false;
}

void Registry::createKey(Root root, const QString& key) {
    IniFile f = IniFile::load(path());
    // A key that already has its section leaves the file unwritten.
    if (f.hasSection(section(root, key)))
        return;
    f.addSection(section(root, key));
    f.save();
}

bool Registry::valueExists(Root root, const QString& key, const QString& name) {
    return IniFile::load(path()).value(section(root, key), valueName(name)).has_value();
}

QString Registry::readString(Root root, const QString& key, const QString& name) {
    return IniFile::load(path()).value(section(root, key), valueName(name), QString());
}

bool Registry::writeString(Root root, const QString& key, const QString& name, const QString& value) {
    return ini::write(path(), section(root, key), valueName(name), value);
}

QStringList Registry::subkeys(Root root, const QString& key) {
    const QString below = section(root, key) + QLatin1Char('\\');
    QStringList out;
    for (const QString& name : IniFile::load(path()).sections()) {
        if (!name.startsWith(below, Qt::CaseInsensitive))
            continue;
        // Takes the first step below the key: for key "A", the section "HKEY_CURRENT_USER\A\B\C"
        // yields "B", even when "B" has no section of its own.
        const QString child = name.mid(below.size()).section(QLatin1Char('\\'), 0, 0);
        // Several sections can lie under one child; it is listed once, in the spelling met first,
        // whatever the case of the later ones.
        if (!child.isEmpty() && !out.contains(child, Qt::CaseInsensitive))
            out << child;
    }
    return out;
}

} // namespace mozhi
