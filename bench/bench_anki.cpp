// The notebook's export to Anki: a package of generated words (no recordings) written whole, the
// collection, the zip and the rename; the same words as tab-separated text; and, the other way,
// a word list of 100,000 lines read.
//
//   bench_anki [--runs N] [--words N]
//
// Targets: 2,000 words in at most 2 s; the word list well under a second.

#include "Figures.h"
#include "store/Gbk.h"
#include "user/AnkiPackage.h"
#include "user/WordList.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace mozhi;
using namespace mozhi::bench;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // --words is ours; Figures' setUp takes --runs (and --folder, unused here).
    QStringList args = app.arguments();
    int words = 2000;
    if (const qsizetype at = args.indexOf(QStringLiteral("--words")); at > 0 && at + 1 < args.size()) {
        words = args.at(at + 1).toInt();
        args.remove(at, 2);
    }
    QCoreApplication::setApplicationName(QStringLiteral("bench_anki"));
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("runs"), QStringLiteral("Timed runs."), QStringLiteral("n"), QStringLiteral("15")});
    parser.process(args);
    const int runs = parser.value(QStringLiteral("runs")).toInt();

    QList<anki::Note> notes;
    for (int i = 0; i < words; ++i) {
        const QString w = QStringLiteral("词语%1").arg(i);
        notes.append({w,
                      QStringLiteral("cí yǔ %1").arg(i),
                      QStringLiteral("第%1个词语的释义：说明它的意思与用法。\n第二个义项，<常用>。").arg(i),
                      QStringLiteral("这是含有%1的例句。").arg(w),
                      QString(),
                      {QStringLiteral("生词本"), QStringLiteral("第 %1 组").arg(i % 20)}});
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.apkg"));
    for (const anki::Cards cards : {anki::Cards::Forward, anki::Cards::Both}) {
        const Figure f = measure(runs, [&] {
            const QString error = anki::writePackage(path, QStringLiteral("墨知生词"), notes, cards);
            if (!error.isEmpty())
                qFatal("%s", qPrintable(error));
            return qint64(notes.size());
        });
        report(
            QStringLiteral("apkg, %1 words, %2").arg(words).arg(cards == anki::Cards::Both ? "both ways" : "forward"),
            f, "notes");
        std::printf("  package size %lld bytes\n", static_cast<long long>(QFileInfo(path).size()));
    }
    const Figure text = measure(runs, [&] { return qint64(anki::tabSeparated(notes).size()); });
    report(QStringLiteral("tab-separated text, %1 words").arg(words), text, "bytes");

    // A list as a spreadsheet saves it: CR LF, a second column, some repeats.
    QByteArray list;
    for (int i = 0; i < 100000; ++i)
        list += QStringLiteral("词语%1\t第%1个词语的释义\r\n").arg(i % 95000).toUtf8();
    const Figure parsed = measure(runs, [&] { return qint64(wordlist::parse(list).words.size()); });
    report(QStringLiteral("word list, 100,000 lines (%1 MB, UTF-8)").arg(double(list.size()) / 1e6, 0, 'f', 1), parsed,
           "words");
    // The same in GBK: read as UTF-8 first, found invalid, then decoded again.
    const QByteArray gbkList = gbk::encode(QString::fromUtf8(list));
    const Figure parsedGbk = measure(runs, [&] { return qint64(wordlist::parse(gbkList).words.size()); });
    report(QStringLiteral("word list, 100,000 lines (GBK)"), parsedGbk, "words");
    return 0;
}
