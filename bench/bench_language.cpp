// The language engine against the public dev splits and for speed, on a built program folder:
//   bench_language [--folder build/app] [--data ../shared/data/language] [--runs 5]
// - the engine's load time and memory;
// - the reading of the marked polyphonic character of each CPP dev sentence;
// - word segmentation F1 on the UD Chinese GSDSimp dev split, beside jieba (Debian's
//   python3-jieba) run in the same go on the same sentences;
// - characters per second for cutting and reading 2 M characters of modern prose and the
//   longest text of the literature library;
// - the sentences a new user met, with their cuts and readings.
#include "Figures.h"
#include "lookup/Language.h"
#include "lookup/Polyphones.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/DatabaseError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryFile>
#include <cstdio>

using namespace mozhi;

namespace {

// Takes the VmRSS line, which the kernel gives in kB, and divides by 1024: 204800 kB comes out as
// 200. The result is 0 when the file cannot be opened or has no such line.
double residentMegabytes() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Drops empty lines at the end only. Those in between stay, so that line i of one file still
// belongs to line i of its partner: "a", "", "b", "" gives three lines. An unreadable file gives
// an empty list, which makes main() skip the part that needs it.
QStringList linesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_language: cannot read %s\n", qPrintable(path));
        return {};
    }
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// Word spans of a cut, as start*65536+end over the text without blanks.
QSet<qint64> spans(const QStringList& words) {
    QSet<qint64> out;
    qint64 at = 0;
    for (const QString& w : words) {
        // The words "AB" and "C" give 0 * 65536 + 2 = 2 and 2 * 65536 + 3 = 131075. A pair is
        // unique as long as the text is shorter than 65536 units.
        out.insert(at * 65536 + at + w.size());
        at += w.size();
    }
    return out;
}

// Adds up spans over all sentences and works out F1 once from the sums, so long sentences weigh
// more than short ones. A word is right only if both its ends agree. Cut "AB", "C", "D" against
// "AB", "CD": 1 right, 3 found, 2 gold, so precision is 1/3, recall 1/2 and F1 0.4.
struct Score {
    qint64 right = 0, found = 0, gold = 0;
    void add(const QStringList& cut, const QStringList& truth) {
        // Both lists must spell the same text without blanks; a character extra in one would shift
        // every later span and turn matching words into misses.
        const QSet<qint64> a = spans(cut), b = spans(truth);
        right += (a & b).size();
        found += a.size();
        gold += b.size();
    }
    double f1() const {
        const double p = double(right) / double(found), r = double(right) / double(gold);
        return 2 * p * r / (p + r);
    }
};

QStringList engineWords(const language::Engine& engine, const QString& text) {
    QStringList out;
    for (const segment::Piece& p : engine.cut(text)) {
        // Blanks and breaks are left out because spans() counts positions over the words alone.
        if (p.kind == segment::Kind::Space || p.kind == segment::Kind::Break)
            continue;
        out << text.mid(p.start, p.length);
    }
    return out;
}

// jieba's cut of each sentence, one line each, words between blanks; empty when it cannot run.
QList<QStringList> jiebaCuts(const QStringList& sentences) {
    QTemporaryFile in;
    if (!in.open())
        return {};
    in.write(sentences.join(QLatin1Char('\n')).toUtf8() + '\n');
    // Python opens the file by name, so the text has to leave Qt's buffer first. The temporary
    // file is deleted with its object, which therefore has to outlive the process.
    in.flush();
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, jieba\n"
                            "jieba.setLogLevel(60)\n"
                            "for line in open(sys.argv[1], encoding='utf-8'):\n"
                            "    print(' '.join(w for w in jieba.cut(line.rstrip('\\n')) if w.strip()))\n"),
             in.fileName()});
    // The wait fails when the process did not start or is still running after two minutes; a
    // script error, such as a missing module, shows in the exit code.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "bench_language: jieba did not run (apt-get install python3-jieba)\n");
        return {};
    }
    QList<QStringList> out;
    // A blank line becomes an empty list and keeps its place, so the results stay in step with the
    // sentences. The newline at the end of the output adds one more empty list, so the caller must
    // not expect equal counts.
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        out << line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return out;
}

QString cutAndRead(const language::Engine& engine, const QString& text) {
    const language::Reading r = language::read(engine, text);
    QStringList out;
    // pieces and syllables run side by side under one index. A piece with a reading is written as
    // text(reading), one without as its text alone.
    for (std::size_t i = 0; i < r.pieces.size(); ++i) {
        const QString part = text.mid(r.pieces[i].start, r.pieces[i].length);
        out << (r.syllables[i].isEmpty()
                    ? part
                    : part + QLatin1Char('(') + language::marked(r.syllables[i]) + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(" / "));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Program folder."), QStringLiteral("dir"),
                              QStringLiteral("build/app"));
    QCommandLineOption data(QStringLiteral("data"), QStringLiteral("The language data sets."), QStringLiteral("dir"),
                            QStringLiteral("../shared/data/language"));
    QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Timed runs per figure."), QStringLiteral("n"),
                            QStringLiteral("5"));
    parser.addOptions({folder, data, runs});
    parser.process(app);
    Catalogue::setFolder(QDir(parser.value(folder)).absolutePath());
    const QDir sets(parser.value(data));
    // At least one run, because the median is picked out of the list of times and an empty list
    // has none. --runs 0, or a value that is no number, becomes 1.
    const int timedRuns = std::max(1, parser.value(runs).toInt());

    // Load: the whole engine, as the program reads it on a worker.
    const double before = residentMegabytes();
    QElapsedTimer t;
    t.start();
    // The first use of the engine in this program, so the timer and the memory difference take in
    // its loading.
    const std::shared_ptr<const language::Engine> engine = language::shared();
    const double loadMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("engine loaded in %.0f ms, %.1f MB resident more (%lld headwords, model %s)\n", loadMs,
                residentMegabytes() - before, static_cast<long long>(engine->words().count()),
                engine->hasModel() ? "loaded" : "missing");

    // The reading of the marked character of each CPP dev sentence.
    const QStringList sentences = linesOf(sets.filePath(QStringLiteral("cpp/dev.sent")));
    const QStringList labels = linesOf(sets.filePath(QStringLiteral("cpp/dev.lb")));
    // Sentence i is scored against label i. With unequal counts the pairs would be wrong, so the
    // whole part is skipped.
    if (!sentences.isEmpty() && sentences.size() == labels.size()) {
        qint64 right = 0;
        QHash<QString, int> misses;
        for (qsizetype i = 0; i < sentences.size(); ++i) {
            QString s = sentences[i];
            // The position is taken before the marks are removed. The first mark stands right
            // before its character, so afterwards the same index points at that character: in
            // "他▁长▁大" it is 1, and character 1 of "他长大" is 长.
            const qsizetype at = s.indexOf(QChar(0x2581));
            s.remove(QChar(0x2581));
            const language::Reading r = language::read(*engine, s, language::Options{false});
            QString got;
            for (std::size_t k = 0; k < r.pieces.size(); ++k) {
                const segment::Piece& p = r.pieces[k];
                // Finds the piece that covers the marked character, then the syllable at the same
                // distance from its start: for a piece starting at 3 and a mark at 4, syllable 1.
                // If the piece has too few syllables, value() gives an empty string instead of
                // failing.
                if (at >= p.start && at < p.start + p.length) {
                    const QStringList syl = r.syllables[k].split(QLatin1Char(' '));
                    got = syl.value(at - p.start);
                }
            }
            const QString want = language::numberedSyllables(labels[i].trimmed()).value(0);
            // Misses are keyed by character, wanted and given reading together, so the same
            // confusion in different sentences adds up under one entry.
            if (got == want)
                ++right;
            else
                ++misses[s.mid(at, 1) + QLatin1Char(' ') + want + QStringLiteral("→") + got];
        }
        std::printf("CPP dev: %lld of %lld marked readings right: %.2f %%\n", static_cast<long long>(right),
                    static_cast<long long>(sentences.size()), 100.0 * double(right) / double(sentences.size()));
        QList<std::pair<int, QString>> worst;
        for (auto it = misses.cbegin(); it != misses.cend(); ++it)
            worst << std::pair{it.value(), it.key()};
        // Highest count first, and equal counts by their text. This keeps the printed list the
        // same from run to run, which the hash's own order would not.
        std::sort(worst.begin(), worst.end(), std::greater<>());
        QStringList top;
        for (qsizetype i = 0; i < std::min<qsizetype>(12, worst.size()); ++i)
            top << QStringLiteral("%1 ×%2").arg(worst[i].second).arg(worst[i].first);
        std::printf("  commonest misses: %s\n", qPrintable(top.join(QStringLiteral(", "))));
    }

    // Segmentation F1 on the UD dev split, ours and jieba's.
    QStringList texts;
    QList<QStringList> gold;
    for (const QString& line : linesOf(sets.filePath(QStringLiteral("ud-gsdsimp/dev.conllu")))) {
        if (line.startsWith(QLatin1String("# text"))) {
            texts << QString();
            gold << QStringList();
        } else if (!line.isEmpty() && line[0].isDigit() && !gold.isEmpty()) {
            const QStringList f = line.split(QLatin1Char('\t'));
            // In CoNLL-U an id such as 1-2 is a token spanning several words and 1.1 is an empty
            // node. Taking them in would put text into the sentence that its plain words do not
            // have.
            if (f.size() > 2 && !f[0].contains(QLatin1Char('-')) && !f[0].contains(QLatin1Char('.'))) {
                // The sentence is built from the same word forms as the gold cut, not from the
                // comment line, so both have identical positions.
                gold.back() << f[1];
                texts.back() += f[1];
            }
        }
    }
    if (!texts.isEmpty()) {
        Score ours;
        for (qsizetype i = 0; i < texts.size(); ++i)
            ours.add(engineWords(*engine, texts[i]), gold[i]);
        std::printf("UD GSDSimp dev (%lld sentences): F1 %.4f", static_cast<long long>(texts.size()), ours.f1());
        const QList<QStringList> theirs = jiebaCuts(texts);
        // At least as many, not equal, because of the empty list after the last newline. With
        // fewer, the sentences could not be paired and jieba's score is left out.
        if (theirs.size() >= texts.size()) {
            Score j;
            for (qsizetype i = 0; i < texts.size(); ++i)
                j.add(theirs[i], gold[i]);
            std::printf("; jieba in the same run %.4f", j.f1());
        }
        std::printf("\n");
    }

    // Speed: 2 M characters of modern prose (the CPP sentences over again), then the longest
    // text of the literature library.
    QString prose;
    for (QString s : sentences) {
        if (prose.size() >= 2'000'000)
            break;
        prose += s.remove(QChar(0x2581)) + QLatin1Char('\n');
    }
    // Each pass appends the text to itself, cut to what is still needed: 300,000 characters become
    // 600,000, then 1,200,000, then 2,000,000. Without sentences the text is empty and would never
    // grow, hence the first condition.
    while (!prose.isEmpty() && prose.size() < 2'000'000)
        prose += prose.left(2'000'000 - prose.size());
    // Times reading and then cutting on the same text, so the two figures can be compared. The
    // rate comes from the reading's median: 2 M characters in 500 ms are 4.00 M a second.
    // Characters are UTF-16 units, so one outside the basic plane counts as two.
    auto rate = [&](const char* what, const QString& text) {
        if (text.isEmpty())
            return;
        const bench::Figure f = bench::measure(timedRuns, [&] {
            const language::Reading r = language::read(*engine, text);
            return qint64(r.pieces.size());
        });
        bench::report(QString::fromUtf8(what), f, "pieces");
        std::printf("  %.2f M characters a second at the median\n", double(text.size()) / 1e6 / (f.median / 1000.0));
        const bench::Figure cut = bench::measure(timedRuns, [&] { return qint64(engine->cut(text).size()); });
        bench::report(QStringLiteral("  of which cutting alone"), cut, "pieces");
    };
    rate("cut + read 2 M characters of modern prose", prose);
    // A database error in here ends only this part; the sentences below are still printed.
    try {
        Database db = Catalogue::ownConnection(QStringLiteral("gdwx.dbf")).open();
        Statement st = db.prepare(QStringLiteral("SELECT nr FROM wenxue ORDER BY length(nr) DESC LIMIT 1"));
        if (st.step()) {
            const QString longest = st.text(0);
            std::printf("longest literature text: %lld characters\n", static_cast<long long>(longest.size()));
            rate("cut + read the longest literature text", longest);
        }
    } catch (const DatabaseError& e) {
        std::printf("no literature library: %s\n", qPrintable(e.message()));
    }

    // The sentences a new user met.
    for (const char* s : {"孩子长大了", "银行行长", "慢慢地", "研究生命起源", "床前明月光", "北京", "不亦说乎",
                          "天下兴亡，匹夫有责", "他一个人也不去", "上海和长江"})
        std::printf("%s\n", qPrintable(cutAndRead(*engine, QString::fromUtf8(s))));
    return 0;
}
