/*
 * Reads an INI file into a list of lines, each kept as raw bytes beside its own line end, and
 * joins them again on saving, so a line that was not edited comes back byte for byte. No parsed
 * form is stored: lookups run parse() over the lines each time, and setValue() and addSection()
 * change the list itself. The encoding is judged once for the whole file and also used for lines
 * written later. Problems go to one process-wide sink.
 */
#include "store/IniFile.h"

#include "store/Gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>

namespace mozhi {

namespace {

// fromBytes() takes the mark off and bytes() puts it back, so it never sticks to the first section
// name.
const QByteArray kBom("\xEF\xBB\xBF");

std::atomic<IniFile::ProblemSink> g_problemSink{nullptr};

void report(IniFile::Problem problem, const QString& path, const QString& reason) {
    // Loaded once into a local, so a sink cleared by another thread between the test and the call
    // cannot leave a null pointer to call.
    if (IniFile::ProblemSink sink = g_problemSink.load()) {
        sink(problem, path, reason);
        return;
    }
    qWarning("%s \"%s\": %s", problem == IniFile::Problem::CannotRead ? "cannot read" : "cannot write",
             qPrintable(path), qPrintable(reason));
}

// Text that is not valid UTF-8 is taken as GBK, the encoding the platform's routines write.
bool validUtf8(const QByteArray& bytes) {
    // Decoding replaces invalid sequences with U+FFFD, so bytes that are not UTF-8 come back
    // different. Plain ASCII and empty input pass and count as UTF-8.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

QString unquote(const QString& value) {
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// A value is one line: line breaks inside it would cut the file.
QString oneLine(const QString& value) {
    QString v = value;
    // The pair goes first, or CR LF would turn into two spaces.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void IniFile::setProblemSink(ProblemSink sink) {
    g_problemSink = sink;
}

IniFile IniFile::load(const QString& path) {
    QFile f(path);
    IniFile ini;
    const QFileInfo info(path);
    if (info.isDir()) {
        ini.m_readable = false;
        report(Problem::CannotRead, path, QStringLiteral("是一个文件夹"));
    } else if (f.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = f.readAll();
        // readAll() hands back whatever it got before a failure, so only the error state tells a
        // partial read from a whole one.
        if (f.error() == QFileDevice::NoError) {
            ini = fromBytes(bytes);
        } else {
            ini.m_readable = false;
            report(Problem::CannotRead, path, f.errorString());
        }
    } else if (info.exists() || info.isSymLink()) {
        // There, but not for us: reading it as empty and saving would replace the user's settings.
        ini.m_readable = false;
        // exists() is false for a link whose target is gone; isSymLink() brings that case here
        // too. A path with nothing at it takes no branch and stays readable and empty.
        report(Problem::CannotRead, path, f.errorString());
    }
    // Set after the branches, because the assignment from fromBytes() replaces the whole object.
    ini.m_path = path;
    return ini;
}

IniFile IniFile::fromBytes(const QByteArray& input) {
    IniFile ini;
    QByteArray bytes = input;
    if (bytes.startsWith(kBom)) {
        ini.m_bom = true;
        bytes.remove(0, kBom.size());
    }
    ini.m_utf8 = validUtf8(bytes);
    qsizetype start = 0;
    while (start < bytes.size()) {
        // Splitting before decoding works because neither UTF-8 nor GB18030 uses the byte 0x0A
        // inside a longer character. "a=1\r\nb=2" gives "a=1" with CR LF, then "b=2" with an empty
        // line end.
        const qsizetype nl = bytes.indexOf('\n', start);
        Line line;
        if (nl < 0) {
            line.raw = bytes.mid(start);
            start = bytes.size();
        } else {
            line.raw = bytes.mid(start, nl - start);
            line.eol = "\n";
            if (line.raw.endsWith('\r')) {
                line.raw.chop(1);
                line.eol = "\r\n";
            }
            start = nl + 1;
        }
        ini.m_lines << line;
    }
    return ini;
}

QString IniFile::decode(const QByteArray& raw) const {
    return m_utf8 ? QString::fromUtf8(raw) : gbk::decode(raw);
}

QByteArray IniFile::encode(const QString& text) const {
    return m_utf8 ? text.toUtf8() : gbk::encode(text);
}

IniFile::Parsed IniFile::parse(const Line& line) const {
    Parsed p;
    const QString text = decode(line.raw).trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#')))
        return p;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close > 0) {
            p.kind = Kind::Section;
            p.name = text.mid(1, close - 1).trimmed();
        }
        return p;
    }
    // The first "=" splits, so "u=a=b" has the value "a=b"; a line that starts with "=" has no
    // name and is no key.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq > 0) {
        p.kind = Kind::Key;
        p.name = text.left(eq).trimmed();
        // Trimmed before the quotes come off, so blanks inside the quotes survive.
        p.value = unquote(text.mid(eq + 1).trimmed());
    }
    return p;
}

// The first header of a name wins; keys under a later header of the same name are not reached by
// value(), setValue() or keys().
int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < m_lines.size(); ++i) {
        const Parsed p = parse(m_lines.at(i));
        if (p.kind == Kind::Section && sameName(p.name, section))
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int header) const {
    for (int i = header + 1; i < m_lines.size(); ++i)
        if (parse(m_lines.at(i)).kind == Kind::Section)
            return i;
    return int(m_lines.size());
}

// Gives nothing when the section or key is absent but an empty string for "key=", so the overload
// with a default falls back only for a missing key.
std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const int header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Parsed p = parse(m_lines.at(i));
        if (p.kind == Kind::Key && sameName(p.name, key))
            return p.value;
    }
    return std::nullopt;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const {
    return value(section, key).value_or(defaultValue);
}

QByteArray IniFile::defaultEol() const {
    for (const Line& l : m_lines)
        if (!l.eol.isEmpty())
            return l.eol;
    return "\n";
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const QByteArray eol = defaultEol();
    int header = findSection(section);
    if (header < 0) {
        addSection(section);
        header = findSection(section);
    }
    const int end = sectionEnd(header);
    // New keys go after this line, ahead of the blank lines that separate sections. With "[a]",
    // "x=1", "", "[b]" the end is 3 and last becomes 1, so the key is inserted at 2 and the blank
    // line still precedes "[b]". In an empty section it lands right under the header.
    int last = header; // the section's last line that is not blank
    for (int i = header + 1; i < end; ++i) {
        const Parsed p = parse(m_lines.at(i));
        if (p.kind == Kind::Key && sameName(p.name, key)) {
            // Keep the key as the file spells it and the line's own ending.
            m_lines[i].raw = encode(p.name + QLatin1Char('=') + oneLine(value));
            return;
        }
        if (!decode(m_lines.at(i).raw).trimmed().isEmpty())
            last = i;
    }
    // The file's last line may lack a line end; without one the new key would run on from it.
    if (m_lines[last].eol.isEmpty())
        m_lines[last].eol = eol;
    m_lines.insert(last + 1, Line{encode(key + QLatin1Char('=') + oneLine(value)), eol});
}

void IniFile::addSection(const QString& section) {
    if (findSection(section) >= 0)
        return;
    const QByteArray eol = defaultEol();
    if (!m_lines.isEmpty() && m_lines.last().eol.isEmpty())
        m_lines.last().eol = eol;
    m_lines << Line{encode(QLatin1Char('[') + section + QLatin1Char(']')), eol};
}

bool IniFile::hasSection(const QString& section) const {
    return findSection(section) >= 0;
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const Line& l : m_lines) {
        const Parsed p = parse(l);
        // Repeated names are listed once, in file order, as first spelled.
        if (p.kind == Kind::Section && !out.contains(p.name, Qt::CaseInsensitive))
            out << p.name;
    }
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    const int header = findSection(section);
    if (header < 0)
        return out;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Parsed p = parse(m_lines.at(i));
        if (p.kind == Kind::Key && !out.contains(p.name, Qt::CaseInsensitive))
            out << p.name;
    }
    return out;
}

QByteArray IniFile::bytes() const {
    QByteArray out;
    if (m_bom)
        out += kBom;
    for (const Line& l : m_lines)
        out += l.raw + l.eol;
    return out;
}

bool IniFile::save() const {
    // Already reported as unreadable: the file stays as the user has it.
    if (!m_readable)
        return false;
    return saveAs(m_path);
}

bool IniFile::saveAs(const QString& path) const {
    // An object that did not come from load() has no path, so its save() ends here without a
    // report.
    if (path.isEmpty())
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        report(Problem::CannotWrite, path, QStringLiteral("无法创建文件夹“%1”").arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    if (QFileInfo(path).isDir()) {
        report(Problem::CannotWrite, path, QStringLiteral("是一个文件夹"));
        return false;
    }
    QSaveFile f(path);
    const QByteArray b = bytes();
    // QSaveFile writes to a temporary file and commit() puts it in place. A failed open or short
    // write skips the commit, which leaves the old file untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size() || !f.commit()) {
        report(Problem::CannotWrite, path, f.errorString());
        return false;
    }
    return true;
}

namespace ini {

std::optional<QString> read(const QString& path, const QString& section, const QString& key) {
    return IniFile::load(path).value(section, key);
}

bool write(const QString& path, const QString& section, const QString& key, const QString& value) {
    // Nothing is cached between calls. If the file could not be read, the edit stays in memory and
    // save() returns false.
    IniFile f = IniFile::load(path);
    f.setValue(section, key, value);
    return f.save();
}

} // namespace ini

} // namespace mozhi
