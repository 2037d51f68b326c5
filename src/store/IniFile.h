#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace mozhi {

// An INI file edited the way the platform's profile routines edit one. Reading is tolerant: CR LF
// or LF, UTF-8 or GBK text, comment and garbage lines, section and key names in any case. Writing
// a key changes that key's line only, or adds the key at the end of its section, so comments,
// order, line ends and the other keys stay as the user left them; the file is replaced atomically.
// Values are taken whole: no list, escape or inline-comment rules apply to them.
//
// Lives beside the store because the content builder reads the content keys from site.ini just
// as the program does; it knows nothing of content files.
class IniFile {
public:
    // What went wrong with a settings file, for the one place that tells the user.
    enum class Problem { CannotRead, CannotWrite };
    using ProblemSink = void (*)(Problem problem, const QString& path, const QString& reason);
    // Without a sink problems are logged. Called on the thread that met the problem, as often as
    // it is met: the sink says it once.
    static void setProblemSink(ProblemSink sink);

    IniFile() = default;
    // A missing file reads as empty, and save() creates it. A file that exists but cannot be read
    // (no permission, a folder in its place) also reads as empty, is reported, and is never
    // written over: save() leaves it as it is and returns false.
    static IniFile load(const QString& path);
    static IniFile fromBytes(const QByteArray& bytes);

    std::optional<QString> value(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& defaultValue) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    // Adds an empty section when there is none of that name.
    void addSection(const QString& section);
    bool hasSection(const QString& section) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QByteArray bytes() const;
    bool save() const; // to the path it was loaded from; false (and reported) when not written
    bool saveAs(const QString& path) const;
    // False when the file exists but could not be read.
    bool readable() const { return m_readable; }

private:
    struct Line {
        QByteArray raw; // as in the file, without its line end
        QByteArray eol; // "\r\n", "\n" or empty (the last line without one)
    };
    enum class Kind { Other, Section, Key };
    struct Parsed {
        Kind kind = Kind::Other;
        QString name; // section or key name, trimmed
        QString value;
    };
    Parsed parse(const Line& line) const;
    QString decode(const QByteArray& raw) const;
    QByteArray encode(const QString& text) const;
    int findSection(const QString& section) const; // line index of its header, -1 if none
    int sectionEnd(int header) const;              // index of the next header, or the line count
    QByteArray defaultEol() const;

    QString m_path;
    QList<Line> m_lines;
    bool m_utf8 = true;
    bool m_bom = false;
    bool m_readable = true;
};

// One-key shorthands, like the platform's profile string routines: each reads or rewrites the
// file on its own.
namespace ini {
std::optional<QString> read(const QString& path, const QString& section, const QString& key);
bool write(const QString& path, const QString& section, const QString& key, const QString& value);
} // namespace ini

} // namespace mozhi
