// The reader on the full content: the dictionaries' headwords read once, the segmentation's
// speed on one core (the longest text of the literature library, and modern prose: the word
// dictionary's meanings), the first screen of the longest text after it is handed to the
// reader, and a click on a word until its entry is drawn in the side panel.
//
//   bench_reader [--folder build/app] [--runs 20]

#include "Figures.h"
#include "common/EntryCard.h"
#include "lookup/Segmentation.h"
#include "store/Catalogue.h"
#include "windows/reader/ReaderWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

using namespace mozhi;
using namespace mozhi::bench;

namespace {

QString longestLiteratureText(QString* title) {
    Database db = Catalogue::ownConnection(QStringLiteral("gdwx.dbf")).open();
    const RowTable longest =
        db.query(QStringLiteral("SELECT id FROM wenxue ORDER BY length(CAST(nr AS BLOB)) DESC LIMIT 1"));
    const RowTable text = db.query(QStringLiteral("SELECT nr FROM wenxue WHERE id = ?"), {longest.value(0)});
    *title = QStringLiteral("text %1").arg(longest.value(0));
    return text.value(0);
}

QString modernProse(qsizetype size) {
    Database db = Catalogue::ownConnection(QStringLiteral("ciyu.dbf")).open();
    Statement st = db.prepare(QStringLiteral("SELECT nr FROM ciyu"));
    QString out;
    while (out.size() < size && st.step())
        out += st.text(0) + QLatin1Char('\n');
    return out;
}

void reportRate(const QString& what, const Figure& f, qsizetype chars) {
    std::printf("%-58s %9.2f ms median %9.2f ms p95 %9lld chars  %6.2f M chars/s\n", qPrintable(what), f.median, f.p95,
                static_cast<long long>(chars), double(chars) / (f.median / 1000.0) / 1e6);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = setUp(app, 20);

    QElapsedTimer load;
    load.start();
    const std::shared_ptr<const segment::Headwords> words = segment::shared();
    std::printf("%-58s %9.2f ms once      %9lld headwords\n", "headwords read (word list and dictionaries)",
                double(load.nsecsElapsed()) / 1e6, static_cast<long long>(words->count()));

    QString title;
    const QString longest = longestLiteratureText(&title);
    // A volume of 200,000 characters: the longest text, continued by itself.
    QString book = longest;
    while (book.size() < 200'000)
        book += QLatin1Char('\n') + longest;
    book.truncate(200'000);
    const QString prose = modernProse(2'000'000);
    qint64 pieces = 0;
    reportRate(QStringLiteral("segment the longest literature text (%1)").arg(title),
               measure(runs, [&] { return pieces = qint64(segment::segment(longest, *words).size()); }),
               longest.size());
    reportRate(QStringLiteral("segment 2M characters of the word dictionary's meanings"),
               measure(std::max(3, runs / 4), [&] { return qint64(segment::segment(prose, *words).size()); }),
               prose.size());

    // The reader as a user has it: a window of 1100 x 720, fonts and ruby as they start.
    ReaderWindow reader;
    reader.show();
    (void)QTest::qWaitForWindowExposed(&reader);
    ReaderView* view = reader.view();
    // Each time from a reader at rest (the text before it laid out), as a user opens a book.
    const Figure first = measure(
        runs,
        [&] {
            reader.readText(book, title);
            // Shown: the lines that fill the view are laid out and drawn.
            while (view->lineCount() * view->lineHeight() < view->viewport()->height() && reader.isSegmenting())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            view->viewport()->repaint();
            return qint64(view->pieceCount());
        },
        [&] {
            while (reader.isSegmenting())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        });
    report(QStringLiteral("first screen of a text of %1 characters").arg(book.size()), first, "pieces");
    QElapsedTimer whole;
    whole.start();
    while (reader.isSegmenting())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("%-58s %9.2f ms after the first screen, %d lines\n", "the rest of it laid out",
                double(whole.nsecsElapsed()) / 1e6, view->lineCount());

    // A file of 5 MB (modern prose in UTF-8): opened, not refused. How long until the first screen
    // and the last piece, and the longest the interface thread went without handling its events
    // meanwhile (a timer that fires as often as it can notes the gaps).
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("5mb.txt"));
        QFile file(path);
        QByteArray bytes;
        while (bytes.size() < 5 * 1024 * 1024)
            bytes += prose.toUtf8();
        bytes.truncate(5 * 1024 * 1024);
        while (!bytes.isEmpty() && (static_cast<unsigned char>(bytes.back()) & 0xC0) == 0x80)
            bytes.chop(1); // no character cut in two
        if (bytes.size() > 0 && static_cast<unsigned char>(bytes.back()) >= 0xC0)
            bytes.chop(1);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        QElapsedTimer t;
        qint64 last = 0, longest = 0, firstScreen = -1;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = t.nsecsElapsed();
            if (last > 0) // from the first beat after the file is read: reading is timed apart
                longest = std::max(longest, now - last);
            last = now;
        });
        t.start();
        beat.start(1);
        reader.openFile(path);
        const qint64 opened = t.nsecsElapsed();
        while (reader.isSegmenting()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (firstScreen < 0 && view->lineCount() * view->lineHeight() >= view->viewport()->height())
                firstScreen = t.nsecsElapsed();
        }
        const qint64 all = t.nsecsElapsed();
        beat.stop();
        std::printf("%-58s %9.2f ms read %9.2f ms first screen %9.2f ms all %7.2f ms longest stall after "
                    "reading, %d characters\n",
                    "a file of 5 MB", double(opened) / 1e6, double(firstScreen) / 1e6, double(all) / 1e6,
                    double(longest) / 1e6, int(reader.view()->text().size()));
    }
    reader.readText(book, title);
    while (reader.isSegmenting())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    // Clicks on words all over the text: from the press to the entry drawn beside it.
    std::vector<int> targets;
    for (int i = 0; i < view->pieceCount() && targets.size() < 400; i += std::max(1, view->pieceCount() / 400))
        for (int j = i; j < view->pieceCount(); ++j)
            if (view->piece(j).kind == segment::Kind::Word) {
                targets.push_back(j);
                break;
            }
    std::size_t next = 0;
    const Figure click = measure(
        int(targets.size()) - 1,
        [&] {
            const int i = targets[next++ % targets.size()];
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->pieceRect(i).center());
            reader.card()->repaint();
            return qint64(reader.card()->headword().isEmpty() ? 0 : 1);
        },
        [&] {
            const int i = targets[next % targets.size()];
            view->scrollToPiece(i);
            QCoreApplication::processEvents();
        });
    report(QStringLiteral("click on a word until its entry is drawn (%1 words)").arg(targets.size()), click, "found");
    return 0;
}
