// mozhi-text: the language engine on the command line, without a display. Reads UTF-8 text on
// standard input and writes each line cut into words, or with its pinyin.
#include "lookup/Language.h"
#include "store/Catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <cstring>
#include <string>

using namespace mozhi;

namespace {

const char kUsage[] = "Usage: mozhi-text [--folder DIR] segment\n"
                      "       mozhi-text [--folder DIR] pinyin [--tsv] [--numbers] [--citation]\n"
                      "\n"
                      "Reads UTF-8 text on standard input and writes each line:\n"
                      "  segment     cut into words, the words separated by single blanks (the input's own\n"
                      "              blanks dropped)\n"
                      "  pinyin      each word as its pinyin (tone marks), the rest as written, separated by\n"
                      "              single blanks\n"
                      "    --numbers   tone numbers instead of marks (5 for the neutral tone, v for u with umlaut)\n"
                      "    --tsv       one piece a line, \"piece<TAB>syllables\": one numbered syllable per\n"
                      "                character, empty for a piece that is no Chinese; an empty line after each\n"
                      "                input line\n"
                      "    --citation  yi and bu in their own tones, not as spoken before another syllable\n"
                      "  --folder DIR  the program folder whose dictionaries and language folder to use (by\n"
                      "                default the folder this program is in)\n"
                      "Bytes that are no UTF-8 are read as U+FFFD.\n";

// Returns the exit code, so that main can write "return usageError(...)". With a null arg the
// colon is left out too: "unknown option: -x", but "--folder needs a folder".
int usageError(const char* what, const char* arg) {
    std::fprintf(stderr, "mozhi-text: %s%s%s (mozhi-text --help)\n", what, arg ? ": " : "", arg ? arg : "");
    return 2;
}

// A line is worked in parts of at most this many bytes, so that memory stays bounded whatever
// the input; a part ends at a character's edge.
constexpr std::size_t kLongestPart = 1 << 20;

// Collects the output of one part in UTF-8 and writes it in one go. flush() empties the buffer, so
// it never grows beyond what one part gives.
struct Writer {
    std::string out;
    void add(const QString& s) { out += s.toStdString(); }
    void flush() {
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    }
};

} // namespace

int main(int argc, char** argv) {
    QString folder;
    QString command;
    bool tsv = false;
    bool numbers = false;
    bool citation = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!std::strcmp(a, "--folder")) {
            if (i + 1 >= argc)
                return usageError("--folder needs a folder", nullptr);
            folder = QString::fromLocal8Bit(argv[++i]);
        } else if (!std::strncmp(a, "--folder=", 9)) {
            // 9 is the length of "--folder=". With nothing after it the folder stays empty, and
            // the default is used.
            folder = QString::fromLocal8Bit(a + 9);
        } else if (!std::strcmp(a, "--tsv")) {
            tsv = true;
        } else if (!std::strcmp(a, "--numbers")) {
            numbers = true;
        } else if (!std::strcmp(a, "--citation")) {
            citation = true;
        } else if (command.isEmpty() &&
                   (!std::strcmp(a, "segment") || !std::strcmp(a, "pinyin") || !std::strcmp(a, "prepare"))) {
            // Only the first command is taken: in "segment pinyin" the second word falls through
            // to the unknown option error.
            command = QString::fromLatin1(a);
        } else {
            return usageError("unknown option", a);
        }
    }
    if (command.isEmpty())
        return usageError("say segment, pinyin or prepare", nullptr);
    // Checked after the loop, so that options may stand before or after the command.
    if (command != QLatin1String("pinyin") && (tsv || numbers || citation))
        return usageError("--tsv, --numbers and --citation go with pinyin", nullptr);
    // applicationDirPath() below needs this object.
    QCoreApplication app(argc, argv);
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    if (!QFileInfo(folder).isDir())
        return usageError("no such folder", QFile::encodeName(folder).constData());
    // Has to come before the headwords and the engine are asked for, so that they work with this
    // folder.
    Catalogue::setFolder(QDir(folder).absolutePath());
    // Reads no input: it writes the headword snapshot, unless the one there is current. An empty
    // string from writeSnapshot means success.
    if (command == QLatin1String("prepare")) {
        const segment::Headwords::Sources sources = segment::Headwords::sources();
        if (segment::Headwords::snapshotCurrent(sources))
            return 0;
        const QString problem = segment::Headwords::writeSnapshot(sources);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "mozhi-text: prepare: %s\n", qPrintable(problem));
            return 1;
        }
        return 0;
    }
    const std::shared_ptr<const language::Engine> engine = language::shared();
    const bool pinyin = command == QLatin1String("pinyin");
    language::Options options;
    options.sandhi = !citation;

    Writer w;
    // Works a line, or a part of a long one: then the words near its end are held back and
    // returned, to be read again with the next part, so that a word is never cut at the edge.
    auto work = [&](const QString& text, bool endOfLine) -> QString {
        std::vector<segment::Piece> pieces = engine->cut(text);
        QString carry;
        if (!endOfLine) {
            // A piece is held back when it ends within the last 64 UTF-16 units. In a text of 1000
            // units the limit is 936: a piece ending at 936 is written, one from 934 to 937 is
            // held, and the carry starts at 934.
            constexpr int kHeldBack = 64;
            std::size_t keep = pieces.size();
            while (keep > 0 && pieces[keep - 1].start + pieces[keep - 1].length > text.size() - kHeldBack)
                --keep;
            // If every piece were held back, the carry would be the whole text and the part would
            // never get shorter. In that case all of it is written now.
            if (keep > 0) {
                carry = text.mid(pieces[keep].start);
                pieces.resize(keep);
            }
        }
        // The carry is the tail of the text, so the positions of the remaining pieces hold for the
        // shortened text too.
        const QString worked = carry.isEmpty() ? text : text.left(text.size() - carry.size());
        std::vector<QString> readings;
        if (pinyin)
            readings = engine->readings(worked, pieces, options);
        bool first = true;
        // readings runs parallel to pieces, so blanks are skipped here and not removed from the
        // list beforehand. --tsv is only accepted with pinyin, so the readings are filled whenever
        // that branch uses them.
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const segment::Piece& p = pieces[i];
            if (p.kind == segment::Kind::Space || p.kind == segment::Kind::Break)
                continue;
            const QString part = worked.mid(p.start, p.length);
            if (tsv) {
                w.add(part);
                w.out += '\t';
                w.add(readings[i]);
                w.out += '\n';
                continue;
            }
            if (!first)
                w.out += ' ';
            first = false;
            // Readings come with tone numbers, and marked() turns them into marks. A piece without
            // a reading is written as it stands.
            if (pinyin && !readings[i].isEmpty())
                w.add(numbers ? readings[i] : language::marked(readings[i]));
            else
                w.add(part);
        }
        // With --tsv each piece has ended its own line, so this newline makes the empty line after
        // the input line. At the end of a part a blank is written instead, to separate its last
        // word from the next part's first.
        if (endOfLine)
            w.out += '\n';
        else if (!tsv && !first)
            w.out += ' ';
        w.flush();
        return carry;
    };

    // The bytes of the current line that are not worked yet, including what an earlier part
    // carried over.
    std::string line;
    char buffer[1 << 16];
    auto emitPart = [&](bool endOfLine) {
        if (!endOfLine) {
            // Keep the bytes of a character cut at the edge for the next part.
            std::size_t cut = line.size();
            // Steps back over continuation bytes (10xxxxxx) to the lead byte, which moves to the
            // next part with them. 墨 is E5 A2 A8: if the line ends in E5 A2, both bytes are kept
            // back. A complete last character moves as well, which does no harm. After an ASCII
            // byte nothing is kept.
            while (cut > 0 && (static_cast<unsigned char>(line[cut - 1]) & 0xC0) == 0x80 && line.size() - cut < 4)
                --cut;
            if (cut > 0 && static_cast<unsigned char>(line[cut - 1]) >= 0xC0)
                --cut;
            else
                cut = line.size();
            const std::string rest = line.substr(cut);
            line.resize(cut);
            // The held-back words come before the cut bytes in the input, so they have to be
            // joined in this order.
            line = work(QString::fromUtf8(line.data(), qsizetype(line.size())), false).toStdString() + rest;
            return;
        }
        // Drops the CR of a CRLF line end.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        work(QString::fromUtf8(line.data(), qsizetype(line.size())), true);
        line.clear();
    };
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        std::size_t from = 0;
        for (std::size_t i = 0; i < got; ++i) {
            if (buffer[i] != '\n')
                continue;
            line.append(buffer + from, i - from);
            emitPart(true);
            from = i + 1;
        }
        // What follows the block's last newline waits for the next block. Only this unfinished
        // line is measured against kLongestPart.
        line.append(buffer + from, got - from);
        if (line.size() >= kLongestPart)
            emitPart(false);
    }
    // A last line without a newline is worked too, and gets one in the output.
    if (!line.empty())
        emitPart(true);
    // The error flag of stdout stays set, so a write that failed earlier still shows here.
    return std::ferror(stdout) ? 1 : 0;
}
