// Recordings of a human voice on a real program folder: how much of the content has them, what a
// reading costs to plan, and how long the real player takes from a reading to its first sound.
//
//   bench_voices [--folder DIR] [--runs N]
//
// Coverage: every character of hanzi.edt (a recording for every reading; any recording at all,
// the character's own word recording included), every word of ciyu.edt and idiom of chengyu.edt
// with a recording of its own or, up to four characters, by its syllables, and the toned
// syllables the readings use that have none.
// Latency: planning a reading (which files, from the disk), and the player from play() to the
// first sound of a syllable and of a word: the first reading (media objects made) alone, then
// the later ones. Without an audio device the media framework plays to nothing, which still
// decodes the file and runs the pipeline.

#include "Figures.h"
#include "speech/QtAudioPlayer.h"
#include "speech/ReadAloud.h"
#include "speech/Recordings.h"
#include "store/Catalogue.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTimer>
#include <cstdio>
#include <vector>

using namespace mozhi;
using namespace mozhi::bench;

namespace {

// Milliseconds from play() to the file's first sound; -1 when it failed or took over 10 s.
double timeToSound(QtAudioPlayer& player, const QString& file) {
    QEventLoop loop;
    double ms = -1;
    QElapsedTimer t;
    const auto started = QObject::connect(&player, &QtAudioPlayer::started, &loop, [&] {
        ms = double(t.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    t.start();
    player.play({file}, [&loop] { loop.quit(); });
    loop.exec();
    QObject::disconnect(started);
    player.stop();
    return ms;
}

void reportPlayback(const char* what, const std::vector<double>& all) {
    std::vector<double> ok;
    for (double ms : all)
        if (ms >= 0)
            ok.push_back(ms);
    if (ok.empty()) {
        std::printf("%-58s no file sounded (%zu tried)\n", what, all.size());
        return;
    }
    report(QString::fromUtf8(what), figureOf(ok, qint64(ok.size())), "sounded");
}

double percent(qint64 part, qint64 whole) {
    return whole ? 100.0 * double(part) / double(whole) : 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int n = setUp(app, 30);
    const QDir audio(QDir(Catalogue::folder()).filePath(QStringLiteral("audio")));
    readaloud::setRecordingFolder(audio.path());
    const auto exists = [&audio](const QString& name) { return QFileInfo(audio.filePath(name)).isFile(); };
    std::printf("recordings: %s (%lld syllables, %lld words)\n", qPrintable(audio.path()),
                static_cast<long long>(QDir(audio.filePath(QStringLiteral("syllables"))).entryList(QDir::Files).size()),
                static_cast<long long>(QDir(audio.filePath(QStringLiteral("words"))).entryList(QDir::Files).size()));

    // Characters.
    RowTable azi = Catalogue::query(QStringLiteral("hanzi.edt"), QStringLiteral("select zi, py from azi"));
    qint64 characters = 0, withReadings = 0, everyReading = 0, anyRecording = 0, polyphonic = 0, polyEvery = 0;
    QMap<QString, int> missingSyllables; // toned syllable → characters that need it
    QStringList sample;
    for (azi.first(); !azi.eof(); azi.next()) {
        const QString zi = azi.value(0);
        const QString py = azi.value(1);
        ++characters;
        const QStringList readings = recordings::readingsOf(py);
        if (readings.isEmpty())
            continue;
        ++withReadings;
        bool all = true;
        for (const QString& r : readings)
            if (recordings::syllableFile(r, exists).isEmpty()) {
                all = false;
                ++missingSyllables[recordings::numbered(r).isEmpty() ? QStringLiteral("(no syllable: ") + r + ')'
                                                                     : recordings::numbered(r)];
            }
        everyReading += all;
        if (readings.size() > 1) {
            ++polyphonic;
            polyEvery += all;
        }
        anyRecording += !recordings::forReading(zi, py, exists).isEmpty();
        if (sample.size() < 400 && characters % 50 == 0)
            sample << zi + QLatin1Char('\t') + py;
    }
    std::printf("\ncharacters: %lld, with readings %lld\n", static_cast<long long>(characters),
                static_cast<long long>(withReadings));
    std::printf("  a recording for every reading      %6lld  %5.1f%% of those with readings\n",
                static_cast<long long>(everyReading), percent(everyReading, withReadings));
    std::printf("  polyphonic, every reading recorded %6lld of %lld (%5.1f%%)\n", static_cast<long long>(polyEvery),
                static_cast<long long>(polyphonic), percent(polyEvery, polyphonic));
    std::printf("  any recording (word file included) %6lld  %5.1f%%\n", static_cast<long long>(anyRecording),
                percent(anyRecording, withReadings));
    std::printf("  toned syllables without a recording: %lld; the most needed:",
                static_cast<long long>(missingSyllables.size()));
    QList<std::pair<int, QString>> needed;
    for (auto it = missingSyllables.cbegin(); it != missingSyllables.cend(); ++it)
        needed.append({it.value(), it.key()});
    std::sort(needed.begin(), needed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int i = 0; i < std::min<qsizetype>(12, needed.size()); ++i)
        std::printf(" %s(%d)", qPrintable(needed[i].second), needed[i].first);
    std::printf("\n");

    // Words and idioms: a recording of their own, or (up to four characters) their syllables.
    const auto rowsOf = [](const char* file, const char* sql) {
        const QString name = QString::fromLatin1(file);
        // A bound file is opened with its own key, as its window does.
        return Catalogue::entry(name).access == AccessPath::Bound
                   ? Catalogue::openBound(name).query(QString::fromLatin1(sql))
                   : Catalogue::query(name, QString::fromLatin1(sql));
    };
    const auto coverage = [&](const char* what, const QList<std::pair<QString, QString>>& entries) {
        qint64 own = 0, shortOnes = 0, bySyllables = 0;
        for (const auto& [text, pinyin] : entries) {
            if (!recordings::wordFile(text, exists).isEmpty()) {
                ++own;
            } else if (text.toUcs4().size() <= recordings::kShortWord) {
                ++shortOnes;
                bySyllables += !recordings::syllableSequence(text, pinyin, exists).isEmpty();
            }
        }
        const auto total = qint64(entries.size());
        std::printf("%-8s %7lld\n  a recording of their own %20lld  %5.2f%%\n"
                    "  by their syllables        %20lld  %5.2f%% (of %lld short ones without their own: %.1f%%)\n"
                    "  a human voice in all      %20lld  %5.2f%%\n",
                    what, static_cast<long long>(total), static_cast<long long>(own), percent(own, total),
                    static_cast<long long>(bySyllables), percent(bySyllables, total), static_cast<long long>(shortOnes),
                    percent(bySyllables, shortOnes), static_cast<long long>(own + bySyllables),
                    percent(own + bySyllables, total));
    };
    std::printf("\n");
    {
        QHash<QString, QString> pinyinOf;
        for (RowTable r = rowsOf("ciyu.dbf", "select id, py from ciyu"); !r.eof(); r.next())
            pinyinOf.insert(r.value(0), r.value(1));
        QList<std::pair<QString, QString>> entries;
        for (RowTable r = rowsOf("ciyu.edt", "select id, ci from ciyu"); !r.eof(); r.next())
            entries.append({r.value(1), pinyinOf.value(r.value(0))});
        coverage("words:", entries);
    }
    {
        QList<std::pair<QString, QString>> entries;
        for (RowTable r = rowsOf("chengyu.edt", "select chengyu, pingyin from chengyu"); !r.eof(); r.next())
            entries.append({r.value(0), r.value(1)});
        coverage("idioms:", entries);
    }

    // Planning a reading: the files it plays, looked up on the disk (what every read-aloud pays).
    std::printf("\n");
    report("plan a character's reading (400 characters, each)",
           measure(n,
                   [&] {
                       qint64 files = 0;
                       for (const QString& s : std::as_const(sample))
                           files += readaloud::recordingsFor(s.section(QLatin1Char('\t'), 0, 0),
                                                             s.section(QLatin1Char('\t'), 1))
                                        .size();
                       return files;
                   }),
           "files");

    // The real player: the first reading makes the media objects; later ones reuse them.
    const QStringList syllables = QDir(audio.filePath(QStringLiteral("syllables"))).entryList(QDir::Files);
    const QStringList words = QDir(audio.filePath(QStringLiteral("words"))).entryList(QDir::Files);
    if (syllables.isEmpty() || words.isEmpty()) {
        std::printf("no recordings in the folder: no playback figures\n");
        return 0;
    }
    QtAudioPlayer player;
    player.setVolume(0);
    QElapsedTimer cold;
    cold.start();
    const double first = timeToSound(player, audio.filePath(QStringLiteral("syllables/") + syllables.first()));
    std::printf("%-58s %9.2f ms (media objects made: %s)\n", "first reading: play() to its first sound", first,
                player.isMade() ? "yes" : "no");
    std::vector<double> syl, wrd;
    for (int i = 0; i < n; ++i) {
        syl.push_back(timeToSound(
            player, audio.filePath(QStringLiteral("syllables/") + syllables.at((i * 53 + 7) % syllables.size()))));
        wrd.push_back(
            timeToSound(player, audio.filePath(QStringLiteral("words/") + words.at((i * 97 + 11) % words.size()))));
    }
    reportPlayback("later reading of a syllable: play() to its first sound", syl);
    reportPlayback("later reading of a word: play() to its first sound", wrd);
    return 0;
}
