// contentgen: writes the content files into a program folder from open data, then checks them
// as the program opens them and reports coverage. A builder's files replace those in place only
// when it succeeded and they pass their checks; a builder whose open data (--data) is missing is
// left out and the others run. Exit status: 1 when anything failed, 3 when all went well but
// builders were left out for want of open data, 0 otherwise.
//
//   contentgen --inputs DIR --data DIR --out DIR [--only NAME,...] [--check]
//   contentgen --out DIR --counts    (only content-counts.ini, from the files in place)

#include "base/Build.h"
#include "base/Counts.h"
#include "lexicon/Lexicon.h"
#include "literature/Literature.h"
#include "store/Catalogue.h"
#include "store/IniFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace mozhi;
using namespace mozhi::contentgen;

namespace {

QStringList names(const QList<Builder>& builders) {
    QStringList out;
    for (const Builder& b : builders)
        out << b.name;
    return out;
}

QList<HalfCheck> halves() {
    return {
        {QStringLiteral("lexicon"), names(lexiconBuilders()), checkLexicon},
        {QStringLiteral("literature"), names(literatureBuilders()), checkLiterature},
    };
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption inputs(QStringLiteral("inputs"), QStringLiteral("Input cache."), QStringLiteral("dir"));
    QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Shared data folder."), QStringLiteral("dir"));
    QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Program folder to write to."), QStringLiteral("dir"));
    QCommandLineOption only(QStringLiteral("only"),
                            QStringLiteral("Build only these (hanzi,chengyu,ciyu,enci,kangxi,"
                                           "sici,library,riched)."),
                            QStringLiteral("names"));
    QCommandLineOption check(QStringLiteral("check"), QStringLiteral("Only check the files already built."));
    QCommandLineOption countsOnly(QStringLiteral("counts"),
                                  QStringLiteral("Only write content-counts.ini from the files in place."));
    parser.addOptions({inputs, data, out, only, check, countsOnly});
    parser.process(app);

    const Paths paths{parser.value(inputs), parser.value(data), parser.value(out)};
    const bool building = !parser.isSet(check) && !parser.isSet(countsOnly);
    if (paths.out.isEmpty() || (building && (paths.inputs.isEmpty() || paths.data.isEmpty()))) {
        std::fprintf(stderr, "contentgen: --out, and for building --inputs and --data, are required\n");
        return 2;
    }
    // The keys come from the program folder's site settings, as the program reads them.
    Catalogue::setKeys(ContentKeys::fromSiteIni(IniFile::load(QDir(paths.out).filePath(QStringLiteral("site.ini")))));

    if (parser.isSet(countsOnly)) {
        QStringList lines;
        const QStringList problems = writeCounts(paths.out, &lines);
        for (const QString& line : lines + problems)
            std::printf("%s\n", qPrintable(line));
        return problems.isEmpty() ? 0 : 1;
    }

    RunOptions options{paths, parser.value(only).split(QLatin1Char(','), Qt::SkipEmptyParts), parser.isSet(check)};
    Report report;
    return runContent(lexiconBuilders() + literatureBuilders(), halves(), options, report);
}
