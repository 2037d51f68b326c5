/*
 * Finds the content folder, reads JSON, brings text into a uniform shape and unpacks books of the
 * classical corpus for the builders. The JSON readers build on one another and throw
 * std::runtime_error with the path when a file can't be used. The text functions do the same:
 * normalizeLines first runs cleanText, while textKey makes a form meant for comparing, not for
 * display. GuwenCorpus unpacks in its constructor, and its other methods only build paths into
 * that temporary folder.
 */
#include "literature/Shared.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

namespace mozhi::contentgen::lit {

// Tries the candidates in order and returns the first that contains an entry named "schema", so a
// folder that merely has the right name isn't taken. An empty string means that none fits.
QString contentFolder(const QString& dataFolder) {
    QStringList candidates;
    // The program's folder is known to Qt only while an application object exists.
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../../../content"));
    // The source tree's own (a compiler cache may make __FILE__ relative, so the build names it).
    candidates << QStringLiteral(MOZHI_CONTENT_DIR);
    if (!dataFolder.isEmpty())
        candidates << QDir(dataFolder).absoluteFilePath(QStringLiteral("../../main/content"));
    for (const QString& c : std::as_const(candidates)) {
        if (QFileInfo::exists(QDir(c).filePath(QStringLiteral("schema"))))
            return QDir::cleanPath(c);
    }
    return {};
}

QJsonDocument readJson(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    QJsonParseError err;
    QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError)
        throw std::runtime_error(
            QStringLiteral("%1: %2 at %3").arg(path, err.errorString()).arg(err.offset).toStdString());
    return doc;
}

QJsonArray readJsonArray(const QString& path) {
    const QJsonDocument doc = readJson(path);
    if (!doc.isArray())
        throw std::runtime_error(("not a JSON array: " + path).toStdString());
    return doc.array();
}

// Only a missing file counts as empty; one that exists but can't be parsed still throws.
QJsonArray readOptionalJsonArray(const QString& path) {
    if (!QFileInfo::exists(path))
        return {};
    return readJsonArray(path);
}

// Cuts from the first "[" to the last "]" and parses that as JSON. For "x=[1,2,];" the body is
// "[1,2,]", i starts at 4 on the last comma, and "[1,2]" remains. A script without brackets gives
// an empty array, while a body that isn't valid JSON throws.
QJsonArray parseScriptArray(const QString& script) {
    const qsizetype first = script.indexOf(QLatin1Char('['));
    const qsizetype last = script.lastIndexOf(QLatin1Char(']'));
    if (first < 0 || last < first)
        return {};
    QString body = script.mid(first, last - first + 1);
    // Drop a trailing comma before the closing bracket.
    qsizetype i = body.size() - 2;
    while (i > 0 && body.at(i).isSpace())
        --i;
    if (i > 0 && body.at(i) == QLatin1Char(','))
        body.remove(i, 1);
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError)
        throw std::runtime_error(("script array: " + err.errorString()).toStdString());
    return doc.array();
}

QString cleanText(const QString& text) {
    QString t;
    t.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A complete surrogate pair is copied as a unit; a half without its partner is dropped in
        // the next branch, because it is no character by itself.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            t += c;
            t += text.at(++i);
        } else if (c.isSurrogate()) {
            continue;
        } else if (c == QChar::ReplacementCharacter) {
            t += QChar(0x25A1);
        } else if (c == QChar(0x00A0)) {
            t += QLatin1Char(' ');
        } else {
            t += c;
        }
    }
    return t;
}

QString normalizeLines(const QString& text) {
    QString t = cleanText(text);
    // The pair must go first: replacing single "\r" before it would turn each "\r\n" into two line
    // breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    for (QString& l : lines) {
        // Trim ASCII and ideographic blanks only where they pad a line.
        qsizetype a = 0, b = l.size();
        auto blank = [](QChar c) { return c.isSpace() || c == QChar(0x3000); };
        while (a < b && blank(l.at(a)))
            ++a;
        while (b > a && blank(l.at(b - 1)))
            --b;
        l = l.mid(a, b - a);
    }
    // Lines of blanks are empty after the trimming above, so they go too. Empty lines between
    // others stay, as they separate paragraphs.
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

QString joinLines(const QJsonArray& lines) {
    QStringList out;
    for (const QJsonValue& v : lines) {
        if (v.isString())
            out << v.toString();
    }
    return out.join(QLatin1Char('\n'));
}

// Letters, digits and Han characters stay in their order and case is kept. Text made only of
// punctuation, blanks and symbols gives an empty key, which callers must treat as no text.
QString textKey(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.isPunct() || c.isSpace() || c.isSymbol())
            continue;
        out += c;
    }
    return out;
}

bool hasHan(const QString& text) {
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        char32_t cp = it->unicode();
        if (it->isHighSurrogate() && it + 1 != text.cend()) {
            // Han characters beyond the basic plane are stored as two units, and neither half has
            // the Han script by itself, so the pair is joined before the test.
            cp = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (QChar::script(cp) == QChar::Script_Han)
            return true;
    }
    return false;
}

// Counts a surrogate pair as one: a text of one such character and one "a" has size 3 but gives 2.
int codePoints(const QString& text) {
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

namespace {
const QString kCorpusRoot = QStringLiteral("古文原文");
}

GuwenCorpus::GuwenCorpus(const QString& dataFolder, const QStringList& books)
    : m_temp(QDir(QDir::tempPath()).filePath(QStringLiteral("mozhi-guwen-XXXXXX"))) {
    if (!m_temp.isValid())
        throw std::runtime_error("classical corpus: no temporary folder");
    const QString archive = QDir(dataFolder).filePath(QLatin1String(kArchive));
    QStringList arguments{QStringLiteral("-xJf"), archive, QStringLiteral("-C"), m_temp.path()};
    // Naming the books limits what tar unpacks; with an empty list it unpacks the whole archive.
    for (const QString& b : books)
        arguments << kCorpusRoot + QLatin1Char('/') + b;
    QProcess tar;
    tar.start(QStringLiteral("tar"), arguments);
    // Waits without a time limit. The first test also fails when tar couldn't be started at all.
    if (!tar.waitForFinished(-1) || tar.exitStatus() != QProcess::NormalExit || tar.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("classical corpus: cannot unpack %1%2: %3")
                                     .arg(archive,
                                          books.isEmpty() ? QString() : QStringLiteral(" (") + books.join(u',') + u')',
                                          QString::fromLocal8Bit(tar.readAllStandardError()).trimmed())
                                     .toStdString());
}

QString GuwenCorpus::folder() const {
    return QDir(m_temp.path()).filePath(kCorpusRoot);
}

// The path isn't checked: a title that wasn't among the books given to the constructor leads to
// nothing unpacked.
QString GuwenCorpus::book(const QString& title) const {
    return QDir(folder()).filePath(title);
}

} // namespace mozhi::contentgen::lit
