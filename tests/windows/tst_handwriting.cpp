/*
 * Drives the handwriting window with simulated strokes and checks which characters it offers, how
 * a chosen one reaches the character dictionary and how the window keeps clear of the entry there.
 * Strokes are lists of points, most of them in a 1024-unit box that onPad() maps to pixels. From
 * there they go either through draw() as mouse events into a window, or as Ink straight to a
 * recogniser, whose hits Ranks counts over a whole table. init() builds the fixture and opens the
 * window from the dictionary for each test; replaceWith() puts in a second window with another
 * recogniser, which cleanup() destroys before the fixture.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/MainWindow.h"
#include "app/Suite.h"
#include "windows/characters/CharacterDictionaryWindow.h"
#include "windows/characters/HandwritingInputWindow.h"
#include "windows/characters/HandwritingPad.h"
#include "windows/characters/HandwritingRecogniser.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <memory>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

namespace {

using Points = QList<QPoint>;

// Strokes in the 1024-unit box of the stroke-animation data (y upwards, baseline at 900 from the
// top), as the content builder's inputs give them: the pen's path of every stroke.
const QList<Points> kMo = {{{258, 777}, {286, 757}, {298, 738}, {355, 563}},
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
// A single stroke that is not quite level, with five points.
const QList<Points> kYi = {{{121, 393}, {193, 372}, {417, 402}, {827, 434}, {920, 401}}};
// Simple shapes in the same box.
const QList<Points> kShi = {{{150, 450}, {850, 450}}, {{500, 800}, {500, 50}}};
// Three strokes in writing order: the left side, the top and right side in one, then the bottom.
const QList<Points> kKou = {{{250, 700}, {250, 150}}, {{250, 700}, {750, 700}, {750, 150}}, {{250, 150}, {750, 150}}};
// The mouse drawings: straight strokes between corners, not from any stroke data.
const QList<Points> kRen = {{{512, 763}, {154, 13}}, {{478, 559}, {887, 13}}};
// On a 300 x 300 pad these points fall on the corners of the same character in kHandDrawn: 137,525
// becomes 40,110 and 512,798 becomes 150,30.
const QList<Points> kDa = {{{137, 525}, {887, 525}}, {{512, 798}, {512, 490}, {137, -22}}, {{546, 422}, {922, -22}}};
// The y of -56 is still inside the box, which runs from 900 at the top down to -124.
const QList<Points> kZhong = {
    {{239, 593}, {239, 217}}, {{239, 593}, {785, 593}, {785, 217}}, {{239, 234}, {785, 234}}, {{512, 798}, {512, -56}}};

// Characters drawn by hand with the mouse on a 300 x 300 pad (y downwards), independent of any
// stroke data: straight strokes between the corners a mouse user makes. "char|x,y x,y;x,y ...".
const char* const kHandDrawn =
    "人|150,40 45,260;140,100 260,260\n"
    "大|40,110 260,110;150,30 150,120 40,270;160,140 270,270\n"
    "中|70,90 70,200;70,90 230,90 230,200;70,195 230,195;150,30 150,280\n"
    "口|70,70 70,230;70,70 230,70 230,230;70,230 230,230\n"
    "日|80,40 80,260;80,40 220,40 220,260;80,150 220,150;80,255 220,255\n"
    "月|90,40 90,200 40,270;90,40 230,40 230,260 200,250;90,110 230,110;90,180 230,180\n"
    "木|40,100 260,100;150,30 150,280;145,110 50,230;155,110 260,220\n"
    "山|150,40 150,250;50,120 50,250 250,250;250,120 250,250\n"
    "上|140,40 140,250;140,140 230,140;40,250 260,250\n"
    "下|40,60 260,60;150,60 150,280;160,130 220,180\n"
    "十|40,150 260,150;150,40 150,270\n"
    "王|60,60 240,60;70,150 230,150;150,60 150,250;40,250 260,250\n"
    "天|70,60 230,60;40,130 260,130;150,60 150,140 40,270;160,150 270,270\n"
    "夫|70,90 230,90;40,160 260,160;150,30 150,170 40,280;160,180 270,280\n"
    "田|60,50 60,250;60,50 240,50 240,250;60,150 240,150;150,50 150,250;60,250 240,250\n"
    "由|60,90 60,260;60,90 240,90 240,260;150,30 150,260;60,175 240,175;60,255 240,255\n"
    "甲|60,40 60,180;60,40 240,40 240,180;60,110 240,110;60,175 240,175;150,40 150,285\n"
    "申|60,70 60,220;60,70 240,70 240,220;60,145 240,145;60,215 240,215;150,20 150,285\n"
    "电|60,70 60,200;60,70 240,70 240,200;60,135 240,135;60,195 240,195;150,20 150,250 170,265 270,265 270,230\n"
    "土|70,130 230,130;150,40 150,250;40,250 260,250\n"
    "工|60,60 240,60;150,60 150,240;40,240 260,240\n"
    "干|60,60 240,60;40,150 260,150;150,60 150,285\n"
    "一|40,150 260,150\n"
    "二|70,100 230,100;40,210 260,210\n"
    "三|70,60 230,60;90,150 210,150;40,250 260,250\n"
    "目|80,30 80,270;80,30 220,30 220,270;80,110 220,110;80,190 220,190;80,265 220,265\n"
    "八|120,70 50,250;170,70 260,250\n"
    "小|150,30 150,260 130,250;90,110 50,210;210,110 250,200\n"
    "门|70,40 100,70;60,90 60,280;110,60 240,60 240,270 210,260\n"
    "千|220,40 80,80;40,140 260,140;150,70 150,280\n"
    "牛|90,40 50,130;70,100 240,100;40,180 260,180;150,30 150,285\n"
    "女|140,30 80,160 230,260;200,90 60,270;40,150 260,150\n"
    "水|150,30 150,270 120,255;60,100 120,100 40,230;230,80 165,140;160,120 260,260\n"
    "火|80,90 100,140;230,80 200,140;150,30 150,150 40,270;155,160 270,270\n";

// The program folder's stroke data (the web_libs fixture fetches it).
const QString kStrokeData = QStringLiteral(MOZHI_APP_DIR "/web/hanzi-writer-data");
// Common characters, every one in the stroke data and the model.
const QString kCommon =
    QStringLiteral("人大中口日月木水火山上下不是我的了在有一二三十王天夫田由甲申电土工干千万小少太"
                   "目自白石右左古言手毛永长为也他们你来去出入八儿九刀力又子女马门开心文方生年用国会"
                   "学字家好说时对能发成这多后前同没看到和地要就可面东西南北风雨车米耳牛羊鱼鸟");

// A character's strokes from the stroke data as a mouse user draws them: smaller than the box and
// off its centre (by the character's place in the table), with half the corners.
std::optional<QList<Points>> drawnLike(const QString& character, int variant) {
    QFile file(kStrokeData + QLatin1Char('/') + character + QStringLiteral(".json"));
    // Each character has a file of its own, named after it. A missing one gives nullopt, which the
    // caller reports as a failure with the character's name.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An array of strokes, each an array of [x, y] pairs. Unreadable JSON ends up as an empty
    // array here and is caught by the check at the end.
    const QJsonArray medians =
        QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("medians")).toArray();
    // Cycles through 0.55, 0.65, 0.75 and 0.85.
    const double scale = 0.55 + 0.1 * (variant % 4);
    // 388 is halfway between 900 and -124. Sideways the shift is -120, 0 or 120, vertically -120
    // to 120 in steps of 60. As the cycles have lengths 4, 3 and 5, a combination of size and
    // place returns only after 60 characters.
    const QPointF centre(512, 388), shift((variant % 3 - 1) * 120.0, (variant % 5 - 2) * 60.0);
    QList<Points> strokes;
    for (const QJsonValue& stroke : medians) {
        const QJsonArray points = stroke.toArray();
        Points kept;
        for (qsizetype i = 0; i < points.size(); ++i) {
            // Keeps the two ends and the even places between them: of six points 0, 2, 4 and 5
            // stay, of five 0, 2 and 4. Without the ends the stroke would get shorter, not just
            // simpler.
            if (i != 0 && i != points.size() - 1 && i % 2)
                continue;
            const QPointF p(points[i].toArray().at(0).toDouble(), points[i].toArray().at(1).toDouble());
            // Scales about the centre, then shifts by a part of the margin that scaling has freed,
            // so a point inside the box stays inside. For variant 0 the scale is 0.55 and the
            // shift -120 * 0.45 = -54 both ways, which moves the centre to 458,334.
            kept << (centre + (p - centre) * scale + shift * (1 - scale)).toPoint();
        }
        strokes << kept;
    }
    if (strokes.isEmpty())
        return std::nullopt;
    return strokes;
}

// The pen's path on a pad: the box scaled to the pad, y turned downwards, with the samples in
// between that a moving mouse reports.
QList<QList<QPoint>> onPad(const QList<Points>& strokes, QSize pad) {
    // Box y 900 lands on pixel row 0 and -124 on the pad's height. On a 300 x 300 pad the first
    // point of kYi, 121,393, becomes 35,149.
    auto map = [pad](QPointF p) {
        return QPoint(qRound(p.x() * pad.width() / 1024.0), qRound((900 - p.y()) * pad.height() / 1024.0));
    };
    QList<QList<QPoint>> out;
    for (const Points& s : strokes) {
        // Needs a stroke with at least one point. A stroke of n points gives 1 + 4 * (n - 1)
        // samples, so a straight line between two points gives five, with its middle at index 2.
        QList<QPoint> path{map(s.first())};
        // The steps are taken in box units and rounded only by map(), so rounding errors do not
        // add up along a segment. Step 4 lands on the corner itself.
        for (qsizetype i = 1; i < s.size(); ++i)
            for (int step = 1; step <= 4; ++step)
                path << map(QPointF(s[i - 1]) + (QPointF(s[i]) - QPointF(s[i - 1])) * step / 4.0);
        out << path;
    }
    return out;
}

// Gives a recogniser the samples that draw() would send through a pad, without needing a window.
Ink inkOnPad(const QList<Points>& strokes, QSize pad) {
    Ink ink;
    for (const QList<QPoint>& path : onPad(strokes, pad)) {
        Stroke s;
        for (const QPoint& p : path)
            s << QPointF(p);
        ink << s;
    }
    return ink;
}

// Where the right character comes among the candidates of a 300 x 300 pad, over a table.
const QSize kPadSide(300, 300);
// Tallies how often the right character came first or among the first five. The counters are kept
// as whole numbers so that the tests can compare percentages without rounding.
struct Ranks {
    int first = 0, topFive = 0, count = 0;
    QStringList misses;
    void add(HandwritingRecogniser& recogniser, const Ink& ink, const QString& character) {
        // Asks for three times as many answers as are wanted, because gbkOnly() drops some of them
        // before it cuts the list to kCandidates.
        const QStringList found = handwriting::gbkOnly(
            recogniser.recognise(ink, kPadSide, 3 * handwriting::kCandidates), handwriting::kCandidates);
        // -1 when the character is missing, which then counts as neither first nor among the five.
        const qsizetype at = found.indexOf(character);
        ++count;
        first += at == 0;
        topFive += at >= 0 && at < 5;
        // Records places counted from one: a character found second is noted with ":2", one not
        // found at all with ":-".
        if (at != 0)
            misses << character + QLatin1Char(':') + (at < 0 ? QStringLiteral("-") : QString::number(at + 1));
    }
    QString report() const {
        // The count is used twice, since arg() replaces both %2 markers in one call. The misses go
        // in last, so nothing in them can be taken for a marker.
        return QStringLiteral("first %1/%2, top five %3/%2; not first: %4")
            .arg(first)
            .arg(count)
            .arg(topFive)
            .arg(misses.join(QLatin1Char(' ')));
    }
};

// Maps the strokes to the pad's present size and plays each as press, moves and release. The
// button is let go at the last sample, where the final move has already arrived, so the release
// adds no new place to the path.
void draw(QWidget* pad, const QList<Points>& strokes) {
    for (const QList<QPoint>& path : onPad(strokes, pad->size())) {
        QTest::mousePress(pad, Qt::LeftButton, {}, path.first());
        for (qsizetype i = 1; i < path.size(); ++i)
            QTest::mouseMove(pad, path[i]);
        QTest::mouseRelease(pad, Qt::LeftButton, {}, path.last());
    }
}

// A recogniser with fixed answers, recording what it was given.
class FixedRecogniser : public HandwritingRecogniser {
public:
    explicit FixedRecogniser(QStringList answers) : m_answers(std::move(answers)) {}
    bool ready() override { return true; }
    QStringList recognise(const Ink& ink, QSize, int n) override {
        // One entry per call, holding the number of strokes given, so a test can see both how
        // often and with what the window asked.
        strokesSeen << int(ink.size());
        // Returns at most n answers, and fewer when the fixed list is shorter.
        return m_answers.mid(0, n);
    }
    QString source() const override { return QStringLiteral("fixed"); }
    QList<int> strokesSeen;

private:
    QStringList m_answers;
};

} // namespace

// The tests work on the window that init() opened through the dictionary's button, unless they
// swap in another with replaceWith(). The helpers therefore take an optional window and fall back
// to m_w.
class TestShouxie : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    // These two pointers come from the fixture and are never deleted here. init() fetches them
    // again for each test, after the fixture has been rebuilt.
    CharacterDictionaryWindow* m_zid = nullptr;
    HandwritingInputWindow* m_w = nullptr;

    QWidget* pad(QWidget* w = nullptr) { return child<HandwritingPad>(w ? w : m_w, "pad"); }
    // The buttons are named candidate0, candidate1 and so on, so the index is also the place in
    // the ranking.
    QPushButton* candidate(int i, QWidget* w = nullptr) {
        return child<QPushButton>(w ? w : m_w, qPrintable(QStringLiteral("candidate%1").arg(i)));
    }
    // Collects just the enabled buttons, as the window disables those it has no character for. An
    // empty list therefore means nothing is on offer.
    QStringList shown(QWidget* w = nullptr) {
        QStringList captions;
        for (int i = 0; i < handwriting::kCandidates; ++i)
            if (candidate(i, w)->isEnabled())
                captions << candidate(i, w)->text();
        return captions;
    }
    // Reads column 1 of the dictionary's result table. The values carry a leading space, which the
    // expected texts in the tests repeat.
    QStringList listed() {
        auto* model = child<QTableView>(m_zid, "DBGridEh1")->model();
        QStringList values;
        for (int r = 0; r < model->rowCount(); ++r)
            values << model->index(r, 1).data().toString();
        return values;
    }
    QString entryTitle() { return child<QGroupBox>(m_zid, "GroupBox3")->title(); }
    // The window standing in the suite's place, with another recogniser.
    HandwritingInputWindow* replaceWith(std::unique_ptr<HandwritingRecogniser> recogniser) {
        // Made without a parent, so m_replacement is its owner.
        auto* w = new HandwritingInputWindow(nullptr, std::move(recogniser));
        // From here on a lookup by WindowId finds this window instead of the suite's own, so the
        // dictionary side of the program deals with the replacement.
        windows::set(WindowId::HandwritingInput, w);
        m_replacement.reset(w);
        w->show();
        return w;
    }
    // Reset in cleanup() before the fixture, so the replacement does not outlive the suite it was
    // registered with.
    std::unique_ptr<HandwritingInputWindow> m_replacement;

private slots:
    // Runs once before the other tests; when it fails, QTest runs none of them. The recognition
    // tests would otherwise fail one by one with less telling messages.
    void initTestCase() {
        // A dependency like any other: its absence fails loudly rather than skipping.
        QVERIFY2(QFile::exists(handwriting::defaultModelPath()),
                 "the handwriting model is not installed (see scripts/install-deps.sh)");
        QVERIFY2(QFile::exists(kStrokeData + QStringLiteral("/一.json")),
                 "the stroke data is not in the program folder (the web_libs test fetches it)");
    }
    void init() {
        m_fx.emplace();
        // 口 is entered both as a character and as a radical that also covers 叶.
        // aCandidateGoesToTheDictionary() needs this to tell a lookup of the character from a list
        // of the characters under the radical.
        m_fx->kit()
            .allFiles()
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"1|一|yī|一|GGLL|GGLL|1|4E00|1|\\N", "2|十|shí|十|FGH|FGH|2|5341|12|\\N",
                   "3|口|kǒu|口|KKKK|KKKK|3|53E3|251|\\N", "4|墨|mò|土|LFOF|LFOF|15|58A8|254312111213444|\\N",
                   "5|叶|yè|口|KFH|KFH|5|53F6|25112|\\N"})
            .rows("hanzi.edt", "zibs", "bs|zi|ucode|bhs", {"口|口|53E3|3", "口|叶|53F6|5", "土|墨|58A8|15"})
            .rows("hanzi.dbf", "bzi", "id|jbjs|xxjs", {"4|写字绘画用的黑色颜料。|\\N", "3|嘴。|\\N"})
            .write();
        m_zid = m_fx->window<CharacterDictionaryWindow>(WindowId::CharacterDictionary);
        m_w = m_fx->window<HandwritingInputWindow>(WindowId::HandwritingInput);
        QVERIFY(m_zid && m_w);
        m_zid->show();
        // Opened by the button and not by show(), so each test also depends on the dictionary's
        // own way into the window.
        QTest::mouseClick(child<QPushButton>(m_zid, "shouxieButton"), Qt::LeftButton);
        QVERIFY(m_w->isVisible());
    }
    // The style sheet belongs to the whole application and would colour later tests. Clearing it
    // here also works when the test that set it stopped halfway.
    void cleanup() {
        m_replacement.reset();
        m_fx.reset();
        qApp->setStyleSheet(QString());
    }

    void opensAsAPickerOfTheDictionary() {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("手写输入"));
        // Equal limits mean the window has a fixed size.
        QCOMPARE(m_w->minimumSize(), m_w->maximumSize());
        QVERIFY(shown().isEmpty());
        QVERIFY(!child<QLabel>(m_w, "modelMessage")->isVisible());
        // The seventh button comes after the six, which keep their rows.
        auto* grid = qobject_cast<QGridLayout*>(child<QPushButton>(m_zid, "pyButton")->parentWidget()->layout());
        QVERIFY(grid);
        // Returns the cell as x = column and y = row, so QPoint(2, 1) is the third column of the
        // second row.
        auto cell = [grid, this](const char* name) {
            int row = -1, column = -1, rs = 0, cs = 0;
            grid->getItemPosition(grid->indexOf(child<QPushButton>(m_zid, name)), &row, &column, &rs, &cs);
            return QPoint(column, row);
        };
        QCOMPARE(cell("pyButton"), QPoint(0, 0));
        QCOMPARE(cell("bhButton"), QPoint(2, 0));
        QCOMPARE(cell("xuexiButton"), QPoint(2, 1));
        QCOMPARE(cell("shouxieButton"), QPoint(0, 2));
        QCOMPARE(child<QPushButton>(m_zid, "shouxieButton")->text(), QStringLiteral("手写输入"));
        // Closed with the dictionary.
        m_zid->close();
        QVERIFY(!m_w->isVisible());
    }

    void mainMenuOpensItWithTheDictionary() {
        // Closing the dictionary takes the handwriting window with it, so the menu entry has to
        // bring back both.
        m_zid->close();
        MainWindow* main = m_fx->suite().mainWindow();
        main->show();
        trigger(findAction(main->menuBar(), QStringLiteral("手写输入")));
        QVERIFY(m_zid->isVisible());
        QVERIFY(m_w->isVisible());
    }

    void recognisesDrawnCharacters_data() {
        QTest::addColumn<QList<Points>>("strokes");
        QTest::addColumn<QString>("character");
        // The worst place still accepted, counted from one: 1 demands the first place, 3 allows
        // indexes 0 to 2.
        QTest::addColumn<int>("within");
        QTest::newRow("一: one horizontal stroke") << kYi << "一" << 1;
        QTest::newRow("十") << kShi << "十" << 3;
        QTest::newRow("口") << kKou << "口" << 3;
        QTest::newRow("墨: fifteen strokes of stroke data") << kMo << "墨" << 3;
    }
    void recognisesDrawnCharacters() {
        QFETCH(QList<Points>, strokes);
        QFETCH(QString, character);
        QFETCH(int, within);
        // This goes the whole way, from mouse events through the pad and the recogniser to the
        // captions on the buttons.
        draw(pad(), strokes);
        const QStringList found = shown();
        QCOMPARE(found, m_w->candidates());
        // Even a single stroke has to fill the whole row of buttons.
        QCOMPARE(found.size(), handwriting::kCandidates);
        const int at = int(found.indexOf(character));
        if (at < 0 || at >= within)
            QFAIL(qPrintable(
                QStringLiteral("%1 not among the first %2 of %3").arg(character).arg(within).arg(found.join(' '))));
        for (const QString& c : found)
            QVERIFY2(handwriting::isGbkCharacter(c), qPrintable(c));
    }

    // The drawings: the right character first, with the stroke data beside the model.
    void mouseDrawingsComeFirst_data() {
        QTest::addColumn<QList<Points>>("strokes");
        QTest::addColumn<QString>("character");
        QTest::newRow("人: two straight strokes") << kRen << "人";
        QTest::newRow("大") << kDa << "大";
        QTest::newRow("中, not 由") << kZhong << "中";
        QTest::newRow("十") << kShi << "十";
    }
    void mouseDrawingsComeFirst() {
        QFETCH(QList<Points>, strokes);
        QFETCH(QString, character);
        // Passes the stroke data explicitly next to the model, so the result does not depend on
        // how the suite sets up its own window.
        HandwritingInputWindow* w = replaceWith(handwriting::zinnia(handwriting::defaultModelPath(), kStrokeData));
        draw(pad(w), strokes);
        // value(0) gives an empty string when there are no candidates, so the comparison fails
        // instead of reading past the end.
        QCOMPARE(shown(w).value(0), character);
    }

    // Over the table: the right character first for at least 80%, among the first five for 95%.
    void recognisesStrokeDataDrawnLikeAMouse() {
        auto recogniser = handwriting::zinnia(handwriting::defaultModelPath(), kStrokeData);
        QVERIFY(recogniser->ready());
        Ranks ranks;
        // Going through the table by QChar works because each of its characters fits in one UTF-16
        // unit.
        for (const QChar c : kCommon) {
            const QString character(c);
            // add() has not yet counted this character, so ranks.count is its place in the table
            // and picks its size and offset.
            const std::optional<QList<Points>> strokes = drawnLike(character, ranks.count);
            QVERIFY2(strokes, qPrintable(character + QStringLiteral(" has no stroke data")));
            ranks.add(*recogniser, inkOnPad(*strokes, kPadSide), character);
        }
        // Guards the percentages: a table that had become nearly empty could pass them without
        // proving much.
        QVERIFY(ranks.count >= 50);
        qInfo("%s", qPrintable(ranks.report()));
        // Multiplied out to stay with whole numbers: of 50 characters 40 are enough, as 4000 >=
        // 4000, while 39 give 3900 and fail.
        QVERIFY2(ranks.first * 100 >= 80 * ranks.count, qPrintable(ranks.report()));
        QVERIFY2(ranks.topFive * 100 >= 95 * ranks.count, qPrintable(ranks.report()));
    }

    // Drawings that are no copy of the stroke data: the right character first for at least 80%,
    // among the first five for every one.
    void recognisesIndependentHandDrawings() {
        auto recogniser = handwriting::zinnia(handwriting::defaultModelPath(), kStrokeData);
        QVERIFY(recogniser->ready());
        Ranks ranks;
        // A line splits at the bar into character and drawing, the drawing at semicolons into
        // strokes, a stroke at spaces into points. "人|150,40 45,260;140,100 260,260" thus gives
        // two strokes of two points each.
        for (const QString& line : QString::fromUtf8(kHandDrawn).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            Ink ink;
            for (const QString& stroke : line.section(QLatin1Char('|'), 1).split(QLatin1Char(';'))) {
                Stroke s;
                for (const QString& point : stroke.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    s << QPointF(point.section(QLatin1Char(','), 0, 0).toDouble(),
                                 point.section(QLatin1Char(','), 1, 1).toDouble());
                ink << s;
            }
            // The coordinates are already pixels of a 300 x 300 pad, the size Ranks passes on, so
            // onPad() is left out. The recogniser sees only the corners, without samples in
            // between.
            ranks.add(*recogniser, ink, line.section(QLatin1Char('|'), 0, 0));
        }
        QVERIFY(ranks.count >= 30);
        qInfo("%s", qPrintable(ranks.report()));
        QVERIFY2(ranks.first * 100 >= 80 * ranks.count, qPrintable(ranks.report()));
        QVERIFY2(ranks.topFive == ranks.count, qPrintable(ranks.report()));
    }

    void asidePosition_data() {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("keepClear");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QPoint>("expected");
        // The area to keep clear ends at x = 600 and the window starts at 1000, so there is no
        // reason to move it.
        QTest::newRow("covers nothing: stays")
            << QRect(1000, 100, 400, 432) << QRect(100, 100, 500, 500) << true << QPoint(1000, 100);
        // The area ends at 100 + 500 = 600, and a gap of 8 puts the window at 608. Its y stays as
        // it was.
        QTest::newRow("room on the right")
            << QRect(300, 200, 400, 432) << QRect(100, 100, 500, 500) << true << QPoint(608, 200);
        // On the right the window would need 1500 + 8 + 400 = 1908 of 1600 pixels. On the left it
        // starts at 900 - 8 - 400 = 492.
        QTest::newRow("only room on the left")
            << QRect(1000, 200, 400, 432) << QRect(900, 100, 600, 500) << true << QPoint(492, 200);
        // Moved right to 608, the window would still reach 600 + 432 = 1032 on a screen 900 high,
        // so its y becomes 900 - 432 = 468.
        QTest::newRow("kept on the screen vertically")
            << QRect(300, 600, 400, 432) << QRect(100, 100, 500, 700) << true << QPoint(608, 468);
        // The area takes the full width of the screen, which rules out both sides. Below it the
        // window starts at 300 + 8 = 308 and ends at 608.
        QTest::newRow("only room below") << QRect(100, 50, 400, 300) << QRect(0, 0, 1600, 300) << true
                                         << QPoint(100, 308);
        // To the right 1508 + 400 goes past 1600 and below 808 + 432 goes past 900, while the area
        // touches the left and top edges. The answer is an empty optional.
        QTest::newRow("no room: nothing") << QRect(100, 100, 400, 432) << QRect(0, 0, 1500, 800) << false << QPoint();
    }
    void asidePosition() {
        QFETCH(QRect, window);
        QFETCH(QRect, keepClear);
        QFETCH(bool, fits);
        QFETCH(QPoint, expected);
        const QRect screen(0, 0, 1600, 900);
        const std::optional<QPoint> at = handwriting::asidePosition(window, keepClear, screen);
        QCOMPARE(at.has_value(), fits);
        if (at) {
            QCOMPARE(*at, expected);
            // Checks the two rules themselves beside the exact point, so a wrong expected value in
            // a new row would be noticed too.
            QVERIFY(!QRect(*at, window.size()).intersects(keepClear));
            QVERIFY(screen.contains(QRect(*at, window.size())));
        }
    }

    void candidatesFollowEveryStrokeUndoAndClear() {
        // The horizontal stroke alone reads as 一 and, with the vertical one added, as 十, so each
        // step has a result of its own.
        draw(pad(), {kShi[0]});
        const QStringList afterOne = shown();
        QCOMPARE(afterOne.value(0), QStringLiteral("一"));
        draw(pad(), {kShi[1]});
        QCOMPARE(shown().value(0), QStringLiteral("十"));
        QTest::mouseClick(child<QPushButton>(m_w, "undoButton"), Qt::LeftButton);
        QCOMPARE(static_cast<HandwritingPad*>(pad())->ink().size(), 1);
        // Undo has to ask the recogniser again with the remaining stroke; the whole list must
        // return, not just its first place.
        QCOMPARE(shown(), afterOne);
        // The undone stroke is gone for good: a new one is drawn after the first.
        draw(pad(), {kShi[1]});
        QCOMPARE(shown().value(0), QStringLiteral("十"));
        QTest::mouseClick(child<QPushButton>(m_w, "clearButton"), Qt::LeftButton);
        QVERIFY(static_cast<HandwritingPad*>(pad())->ink().isEmpty());
        // A cleared pad offers nothing: the buttons are disabled and lose their captions too.
        QVERIFY(shown().isEmpty());
        QVERIFY(candidate(0)->text().isEmpty());
        // Undo on an empty pad changes nothing.
        QTest::mouseClick(child<QPushButton>(m_w, "undoButton"), Qt::LeftButton);
        QVERIFY(shown().isEmpty());
        draw(pad(), kKou);
        QVERIFY(shown().contains(QStringLiteral("口")));
    }

    void aCandidateGoesToTheDictionary() {
        // The pad starts over the entry, as a user may have left it.
        m_w->move(child<QGroupBox>(m_zid, "GroupBox3")->mapToGlobal(QPoint(0, 0)));
        // Makes sure that the window really covers the entry at the start, as the check after the
        // click would otherwise prove nothing.
        QVERIFY(m_w->frameGeometry().intersects(QRect(child<QGroupBox>(m_zid, "GroupBox3")->mapToGlobal(QPoint(0, 0)),
                                                      child<QGroupBox>(m_zid, "GroupBox3")->size())));
        draw(pad(), kMo);
        // The place of 墨 in the ranking is not fixed, so its button is looked up before it is
        // clicked.
        const int at = int(shown().indexOf(QStringLiteral("墨")));
        QVERIFY(at >= 0);
        QTest::mouseClick(candidate(at), Qt::LeftButton);
        QCOMPARE(listed(), QStringList{QStringLiteral(" 墨")});
        QCOMPARE(entryTitle(), QStringLiteral("汉字: 墨"));
        QCOMPARE(m_zid->currentHeadword(), QStringLiteral("墨"));
        // The pad keeps its strokes and candidates for another try or the next character, but no
        // longer covers the entry: moved aside, or closed when there is no room.
        auto* entry = child<QGroupBox>(m_zid, "GroupBox3");
        // Taken after the click, in screen coordinates like frameGeometry(), which also includes
        // the window's title bar and borders.
        const QRect keepClear(entry->mapToGlobal(QPoint(0, 0)), entry->size());
        QVERIFY2(!m_w->isVisible() || !m_w->frameGeometry().intersects(keepClear),
                 qPrintable(QStringLiteral("pad %1,%2 %3x%4 over the entry")
                                .arg(m_w->frameGeometry().x())
                                .arg(m_w->frameGeometry().y())
                                .arg(m_w->width())
                                .arg(m_w->height())));
        QCOMPARE(static_cast<HandwritingPad*>(pad())->ink().size(), kMo.size());
        QCOMPARE(candidate(at)->text(), QStringLiteral("墨"));
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
        // 口 is also a radical: the hand-over is the character itself, not the characters under it.
        m_w->show(); // again, if it had to close
        QTest::mouseClick(child<QPushButton>(m_w, "clearButton"), Qt::LeftButton);
        draw(pad(), kKou);
        QTest::mouseClick(candidate(int(shown().indexOf(QStringLiteral("口")))), Qt::LeftButton);
        // A search by radical would have listed 叶 as well.
        QCOMPARE(listed(), QStringList{QStringLiteral(" 口")});
        QCOMPARE(entryTitle(), QStringLiteral("汉字: 口"));
    }

    void doubleClickAlsoCopies() {
        // Known text on the clipboard shows whether a click has touched it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        draw(pad(), kShi);
        // The single click goes to the second button, so the double click on the first is not
        // mistaken for its continuation.
        QTest::mouseClick(candidate(1), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before")); // a click does not copy
        QCOMPARE(candidate(0)->text(), QStringLiteral("十"));
        QTest::mouseDClick(candidate(0), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("十"));
        // The double click also hands the character over to the dictionary, replacing what the
        // single click had listed.
        QCOMPARE(listed(), QStringList{QStringLiteral(" 十")});
    }

    void onlyGbkCandidatesAreOffered() {
        // U+3400 and U+20000 are CJK characters outside GBK; "ab" and "墨水" are no single character.
        auto recogniser = std::make_unique<FixedRecogniser>(QStringList{
            QStringLiteral("㐀"), QStringLiteral("墨"), QString::fromUcs4(U"\U00020000"), QStringLiteral("ab"),
            QStringLiteral("墨"), QStringLiteral("墨水"), QStringLiteral("一"), QStringLiteral("a")});
        // Kept before the recogniser is moved into the window, which then owns it. The pointer
        // stays valid because m_replacement holds that window until cleanup().
        FixedRecogniser* fixed = recogniser.get();
        HandwritingInputWindow* w = replaceWith(std::move(recogniser));
        draw(pad(w), kShi);
        QCOMPARE(fixed->strokesSeen, (QList<int>{1, 2})); // asked after every stroke
        // Of eight answers two remain, in their order: the second 墨 is dropped as a duplicate, and
        // the single letter "a" is no GBK character for this purpose either.
        QCOMPARE(shown(w), (QStringList{QStringLiteral("墨"), QStringLiteral("一")}));
        QVERIFY(!candidate(2, w)->isEnabled());
        QVERIFY(candidate(2, w)->text().isEmpty());
    }

    // Each row prepares a different thing at the model's path; for "missing" nothing is created
    // there.
    void unusableModelGivesAMessage_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("not a model") << "garbage";
    }
    void unusableModelGivesAMessage() {
        QFETCH(QString, kind);
        QString path = m_fx->folder().filePath(QStringLiteral("handwriting.model"));
        if (kind == QLatin1String("folder")) {
            // A folder with the model's own name: the path exists but cannot be read as a file.
            QVERIFY(QDir().mkpath(path));
        } else if (kind != QLatin1String("missing")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // For "empty" the file is only created; here it gets 4096 equal bytes, so that it has
            // a size but no usable content.
            if (kind == QLatin1String("garbage"))
                f.write(QByteArray(4096, '\x5a'));
        }
        HandwritingInputWindow* w = replaceWith(handwriting::zinnia(path));
        auto* message = child<QLabel>(w, "modelMessage");
        QVERIFY(message->isVisible());
        QVERIFY(message->text().contains(QStringLiteral("手写识别模型")));
        // Naming the path tells the user where the model was looked for. The label takes the place
        // of the candidate row, which is hidden.
        QVERIFY(message->text().contains(path));
        QVERIFY(!child<QWidget>(w, "candidateRow")->isVisible());
        draw(pad(w), kShi); // drawing still works, and recognises nothing
        QCOMPARE(static_cast<HandwritingPad*>(pad(w))->ink().size(), 2);
        QVERIFY(w->candidates().isEmpty());
        QVERIFY(message->isVisible());
        // The trouble is told inside the window only, with no message box, even after strokes have
        // been drawn.
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    void inkTakesTheSkinsColour() {
        // In Qt style sheets the :: of a namespace is written as two hyphens, so this selects
        // mozhi::HandwritingPad.
        qApp->setStyleSheet(QStringLiteral("mozhi--HandwritingPad { color: rgb(200, 0, 0); background: white; }"));
        draw(pad(), {kShi[0]});
        const QImage image = pad()->grab().toImage();
        // The stroke has two corners and so five samples. Index 2 is its midpoint, box 500,450,
        // away from the rounded ends.
        const QPoint middle = onPad({kShi[0]}, pad()->size()).first()[2]; // on the stroke
        const QColor ink = image.pixelColor(middle);
        // The limits leave room for smoothing at the stroke's edge, yet the white background fails
        // them through its green and blue.
        QVERIFY2(ink.red() > 150 && ink.green() < 80 && ink.blue() < 80, qPrintable(ink.name()));
    }
};

MOZHI_TEST_MAIN(TestShouxie)
#include "tst_handwriting.moc"
