// Writes the idiom dictionary as a tab file (headword, tab, the entry with "\n" for its line
// breaks; UTF-8), the input of stardict-tools' tabfile: the content of the dictionary the
// start-up comparison gives the peer program.
//
//   peer_idioms --folder DIR OUT.txt

#include "Figures.h"
#include "lookup/IdiomSearch.h"
#include "store/Catalogue.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <cstdio>

using namespace mozhi;

// Joins the two idiom tables by id and writes one line for each row of chengyu.edt, in that
// table's order. The last argument is taken as the output path and removed before the options are
// parsed. Returns 2 when there is no path or the file cannot be opened; otherwise 0.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const QString out = args.size() > 1 ? args.last() : QString();
    args.removeLast();
    QCommandLineParser parser;
    QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Program folder."), QStringLiteral("dir"),
                              QStringLiteral("build/app"));
    parser.addOption(folder);
    parser.parse(args);
    Catalogue::setFolder(QDir(parser.value(folder)).absolutePath());
    // Truncate empties an existing file as soon as it opens, before a single idiom has been read.
    QFile file(out);
    if (out.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "usage: peer_idioms --folder DIR OUT.txt\n");
        return 2;
    }
    const RowTable index = Catalogue::query(QStringLiteral("chengyu.edt"), QStringLiteral("select * from chengyu"));
    RowTable detail = Catalogue::query(QStringLiteral("chengyu.dbf"), QStringLiteral("select * from chengyu"));
    // Maps an id to its row number in the detail table, so each idiom finds its details without a
    // scan. Where an id occurs twice, the later row replaces the earlier.
    QHash<QString, int> detailRow;
    for (int r = 0; r < detail.rowCount(); ++r)
        detailRow.insert(detail.valueAt(r, QStringLiteral("id")), r);
    RowTable entryIndex = index;
    int written = 0;
    for (entryIndex.first(); !entryIndex.eof(); entryIndex.next()) {
        const QString id = entryIndex.value(QStringLiteral("id"));
        // Starts with the columns but no rows: an idiom whose id has no detail row goes to
        // entryOf() with this empty table and is still written.
        RowTable one(detail.columns(), {});
        if (const auto it = detailRow.constFind(id); it != detailRow.cend()) {
            QStringList values;
            for (int c = 0; c < detail.columns().size(); ++c)
                values << detail.valueAt(*it, c);
            one = RowTable(detail.columns(), {values});
        }
        RowTable single(entryIndex.columns(), {[&] {
                            QStringList values;
                            for (int c = 0; c < entryIndex.columns().size(); ++c)
                                values << entryIndex.value(c);
                            return values;
                        }()});
        const idioms::IdiomEntry e = idioms::entryOf(single, one);
        QString text = idioms::formatEntry(e, idioms::EntryFormat::Full);
        // The pair must go before the single line feed, or a carriage return would stay in front
        // of each mark. A tab left in the text would read as a second separator.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        text.remove(QLatin1Char('\t'));
        file.write((e.chengyu.trimmed() + QLatin1Char('\t') + text + QLatin1Char('\n')).toUtf8());
        ++written;
    }
    std::printf("%d idioms written to %s\n", written, qPrintable(out));
    return 0;
}
