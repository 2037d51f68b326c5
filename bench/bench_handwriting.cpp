// Handwriting recognition as the pad runs it after every stroke: zinnia with the Simplified
// Chinese model on the strokes drawn so far, then the GBK filter, for characters of 1, 8, 15 and
// 20 strokes. Each stroke of a character is one sample; medians and 95th percentiles per stroke.
//
//   bench_handwriting [--model FILE] [--runs N]

#include "windows/characters/HandwritingRecogniser.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace mozhi;

namespace {

// Characters in a 1000-unit box, y downwards, as a pen writes them.
struct Sample {
    const char* name;
    QString expected; // empty for a shape that is no character
    Ink ink;
};

Stroke line(std::initializer_list<QPointF> points) {
    Stroke s;
    const QList<QPointF> corners(points);
    for (qsizetype i = 1; i < corners.size(); ++i)
        for (int step = 0; step < 8; ++step) // the samples a moving pen reports in between
            s << corners[i - 1] + (corners[i] - corners[i - 1]) * step / 8.0;
    s << corners.last();
    return s;
}

Ink yi() {
    return {line({{120, 500}, {880, 470}})};
}

// 林: two 木 side by side, 横 竖 撇 点 each.
Ink lin() {
    return {line({{80, 330}, {420, 310}}),  line({{250, 120}, {250, 900}}), line({{240, 340}, {80, 650}}),
            line({{270, 380}, {420, 520}}), line({{520, 330}, {940, 320}}), line({{730, 100}, {730, 930}}),
            line({{720, 330}, {520, 750}}), line({{740, 330}, {950, 760}})};
}

// 墨 from the stroke-animation data of the content inputs (1024 box, y upwards).
Ink mo() {
    const QList<QList<QPointF>> medians = {{{258, 777}, {286, 757}, {298, 738}, {355, 563}},
                                           {{315, 781},
                                            {332, 768},
                                            {426, 785},
                                            {667, 812},
                                            {716, 800},
                                            {737, 764},
                                            {728, 744},
                                            {679, 639},
                                            {655, 603},
                                            {634, 621}},
                                           {{383, 714}, {419, 678}, {427, 662}},
                                           {{631, 720}, {611, 725}, {552, 671}},
                                           {{371, 576}, {387, 587}, {603, 616}, {617, 624}},
                                           {{468, 770}, {498, 744}, {501, 713}, {498, 443}, {483, 423}},
                                           {{370, 484}, {402, 483}, {566, 511}, {614, 514}, {637, 507}},
                                           {{253, 383}, {303, 375}, {402, 390}, {668, 415}, {704, 412}, {749, 397}},
                                           {{182, 309}, {165, 247}, {129, 171}},
                                           {{331, 305}, {382, 262}, {394, 239}},
                                           {{558, 335}, {613, 290}, {633, 263}},
                                           {{766, 333}, {874, 264}, {896, 237}, {910, 206}},
                                           {{327, 152}, {356, 144}, {421, 143}, {632, 175}, {684, 172}},
                                           {{464, 267}, {499, 234}, {498, 53}, {484, 33}},
                                           {{202, -4}, {258, -15}, {386, 2}, {734, 25}, {770, 22}, {822, 3}}};
    Ink ink;
    for (const auto& m : medians) {
        Stroke s;
        for (const QPointF& p : m)
            s << QPointF(p.x() * 1000 / 1024, (900 - p.y()) * 1000 / 1024);
        ink << s;
    }
    return ink;
}

// Twenty strokes: a lattice of ten bars each way, alternating, as dense as the busiest characters.
Ink lattice() {
    Ink ink;
    for (int i = 0; i < 10; ++i) {
        const double at = 80 + i * 90;
        ink << line({{60, at}, {940, at}}) << line({{at, 60}, {at, 940}});
    }
    return ink;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption model(QStringLiteral("model"), QStringLiteral("zinnia model file."), QStringLiteral("file"),
                             handwriting::defaultModelPath());
    QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Timed runs per stroke."), QStringLiteral("n"),
                            QStringLiteral("30"));
    parser.addOptions({model, runs});
    parser.process(app);
    const int n = std::max(1, parser.value(runs).toInt());

    QElapsedTimer load;
    load.start();
    auto recogniser = handwriting::zinnia(parser.value(model));
    if (!recogniser->ready()) {
        std::fprintf(stderr, "cannot read the model %s\n", qPrintable(parser.value(model)));
        return 1;
    }
    std::printf("model loaded in %.1f ms\n", double(load.nsecsElapsed()) / 1e6);

    const QSize box(1000, 1000);
    const Sample samples[] = {{"一 (1 stroke)", QStringLiteral("一"), yi()},
                              {"林 (8 strokes)", QStringLiteral("林"), lin()},
                              {"墨 (15 strokes, stroke data)", QStringLiteral("墨"), mo()},
                              {"lattice (20 generated strokes)", QString(), lattice()}};
    for (const Sample& s : samples) {
        std::vector<double> ms;
        QStringList last;
        for (qsizetype k = 1; k <= s.ink.size(); ++k) {
            const Ink prefix = s.ink.mid(0, k);
            recogniser->recognise(prefix, box, 3 * handwriting::kCandidates); // warm-up
            for (int r = 0; r < n; ++r) {
                QElapsedTimer t;
                t.start();
                last = handwriting::gbkOnly(recogniser->recognise(prefix, box, 3 * handwriting::kCandidates),
                                            handwriting::kCandidates);
                ms.push_back(double(t.nsecsElapsed()) / 1e6);
            }
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        const double p95 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.95))];
        const qsizetype rank = s.expected.isEmpty() ? -1 : last.indexOf(s.expected);
        std::printf("%-34s %7.2f ms median %7.2f ms p95 per stroke   final: %s%s\n", s.name, median, p95,
                    qPrintable(last.mid(0, 5).join(QLatin1Char(' '))),
                    s.expected.isEmpty() ? ""
                    : rank >= 0          ? qPrintable(QStringLiteral(" (found at %1)").arg(rank + 1))
                                         : " (not found)");
    }
    return 0;
}
