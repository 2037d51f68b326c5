// contentgen: writes the content files into a program folder from open data, then checks them
// as the program opens them and reports coverage.
//
//   contentgen --inputs DIR --data DIR --out DIR [--only NAME,...] [--check]

#include "lexicon/Lexicon.h"
#include "literature/Literature.h"
#include "store/Catalogue.h"
#include "store/DatabaseError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace mozhi;
using namespace mozhi::contentgen;

namespace {

struct Builder {
    const char* name;
    QStringList files;
    std::function<void(const Paths&, Report&)> build;
};

QList<Builder> builders()
{
    return {
        {"hanzi", {"hanzi.edt", "hanzi.dbf"}, buildHanzi},
        {"chengyu", {"chengyu.edt", "chengyu.dbf"}, buildChengyu},
        {"ciyu", {"ciyu.edt", "ciyu.dbf"}, buildCiyu},
        {"enci", {"enci.edt", "enci.dbf"}, buildEnci},
        {"kangxi", {"kangxi.db"}, buildKangxi},
        {"sici", {"sici.idb", "sici.dbf"}, buildSici},
        {"library", {"zclb.db", "gdwx.dbf"}, buildLibrary},
        {"riched", {"riched.dll"}, buildRiched},
    };
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption inputs(QStringLiteral("inputs"), QStringLiteral("Input cache."), QStringLiteral("dir"));
    QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Shared data folder."), QStringLiteral("dir"));
    QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Program folder to write to."), QStringLiteral("dir"));
    QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Build only these (hanzi,chengyu,ciyu,enci,kangxi,"
                                                                   "sici,library,riched)."),
                            QStringLiteral("names"));
    QCommandLineOption check(QStringLiteral("check"), QStringLiteral("Only check the files already built."));
    parser.addOptions({inputs, data, out, only, check});
    parser.process(app);

    const Paths paths{parser.value(inputs), parser.value(data), parser.value(out)};
    if (paths.out.isEmpty() || (!parser.isSet(check) && (paths.inputs.isEmpty() || paths.data.isEmpty()))) {
        std::fprintf(stderr, "contentgen: --out, and for building --inputs and --data, are required\n");
        return 2;
    }
    QDir().mkpath(paths.out);

    // The keys come from the program folder's site settings, as the program reads them.
    const QString siteIni = QDir(paths.out).filePath(QStringLiteral("site.ini"));
    if (QFile::exists(siteIni)) {
        QSettings s(siteIni, QSettings::IniFormat);
        ContentKeys keys;
        keys.database = s.value(QStringLiteral("content/key"), keys.database).toString();
        keys.literature = s.value(QStringLiteral("content/literature_key"), keys.literature).toString();
        Catalogue::setKeys(keys);
    }

    const QStringList wanted = parser.value(only).split(QLatin1Char(','), Qt::SkipEmptyParts);
    Report report;
    int failures = 0;
    QStringList built;
    for (const Builder& b : builders()) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(b.name)))
            continue;
        built << b.files;
        if (parser.isSet(check))
            continue;
        QElapsedTimer timer;
        timer.start();
        report.progress(QStringLiteral("building %1 ...").arg(b.files.join(QStringLiteral(", "))));
        try {
            b.build(paths, report);
            report.progress(QStringLiteral("  done in %1 s").arg(timer.elapsed() / 1000.0, 0, 'f', 1));
        } catch (const DatabaseError& e) {
            report.progress(QStringLiteral("  FAILED: %1").arg(e.message()));
            ++failures;
        } catch (const std::exception& e) {
            report.progress(QStringLiteral("  FAILED: %1").arg(QString::fromUtf8(e.what())));
            ++failures;
        }
    }

    // Check every file as the program opens it, then report coverage.
    QStringList problems;
    for (const QString& file : std::as_const(built)) {
        if (!QFile::exists(QDir(paths.out).filePath(file))) {
            problems << QStringLiteral("%1: missing").arg(file);
            continue;
        }
        problems << checkFile(paths.out, file);
        try {
            report.coverage(paths.out, file);
        } catch (const DatabaseError& e) {
            problems << e.message();
        }
    }
    // The start-up rows of each half, for the halves this run covers.
    Catalogue::setFolder(paths.out);
    const auto covers = [&](std::initializer_list<const char*> names) {
        return wanted.isEmpty() || std::any_of(names.begin(), names.end(),
                                               [&](const char* n) { return wanted.contains(QLatin1String(n)); });
    };
    const std::pair<const char*, std::function<QStringList(const QString&)>> halves[] = {
        {"lexicon", covers({"hanzi", "chengyu", "ciyu", "enci", "kangxi"}) ? checkLexicon : nullptr},
        {"literature", covers({"sici", "library", "riched"}) ? checkLiterature : nullptr},
    };
    for (const auto& [half, check] : halves) {
        if (!check)
            continue;
        try {
            problems << check(paths.out);
        } catch (const DatabaseError& e) {
            problems << QStringLiteral("%1 check: %2").arg(QLatin1String(half), e.message());
        }
    }
    Catalogue::closeDirect();

    report.add(QString());
    report.add(problems.isEmpty() ? QStringLiteral("check: all files pass")
                                  : QStringLiteral("check: %1 problems").arg(problems.size()));
    for (const QString& p : std::as_const(problems))
        report.add(QStringLiteral("  ") + p);
    const QString text = report.text();
    std::printf("%s", qPrintable(text));
    QFile f(QDir(paths.out).filePath(QStringLiteral("content-report.txt")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
    return (failures || !problems.isEmpty()) ? 1 : 0;
}
