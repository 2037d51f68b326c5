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
const QList<Points> kYi = {{{121, 393}, {193, 372}, {417, 402}, {827, 434}, {920, 401}}};
// Simple shapes in the same box.
const QList<Points> kShi = {{{150, 450}, {850, 450}}, {{500, 800}, {500, 50}}};
const QList<Points> kKou = {{{250, 700}, {250, 150}}, {{250, 700}, {750, 700}, {750, 150}}, {{250, 150}, {750, 150}}};

// The pen's path on a pad: the box scaled to the pad, y turned downwards, with the samples in
// between that a moving mouse reports.
QList<QList<QPoint>> onPad(const QList<Points>& strokes, QSize pad) {
    auto map = [pad](QPointF p) {
        return QPoint(qRound(p.x() * pad.width() / 1024.0), qRound((900 - p.y()) * pad.height() / 1024.0));
    };
    QList<QList<QPoint>> out;
    for (const Points& s : strokes) {
        QList<QPoint> path{map(s.first())};
        for (qsizetype i = 1; i < s.size(); ++i)
            for (int step = 1; step <= 4; ++step)
                path << map(QPointF(s[i - 1]) + (QPointF(s[i]) - QPointF(s[i - 1])) * step / 4.0);
        out << path;
    }
    return out;
}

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
        strokesSeen << int(ink.size());
        return m_answers.mid(0, n);
    }
    QString source() const override { return QStringLiteral("fixed"); }
    QList<int> strokesSeen;

private:
    QStringList m_answers;
};

} // namespace

class TestShouxie : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    CharacterDictionaryWindow* m_zid = nullptr;
    HandwritingInputWindow* m_w = nullptr;

    QWidget* pad(QWidget* w = nullptr) { return child<HandwritingPad>(w ? w : m_w, "pad"); }
    QPushButton* candidate(int i, QWidget* w = nullptr) {
        return child<QPushButton>(w ? w : m_w, qPrintable(QStringLiteral("candidate%1").arg(i)));
    }
    QStringList shown(QWidget* w = nullptr) {
        QStringList captions;
        for (int i = 0; i < handwriting::kCandidates; ++i)
            if (candidate(i, w)->isEnabled())
                captions << candidate(i, w)->text();
        return captions;
    }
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
        auto* w = new HandwritingInputWindow(nullptr, std::move(recogniser));
        windows::set(WindowId::HandwritingInput, w);
        m_replacement.reset(w);
        w->show();
        return w;
    }
    std::unique_ptr<HandwritingInputWindow> m_replacement;

private slots:
    void initTestCase() {
        // A dependency like any other: its absence fails loudly rather than skipping.
        QVERIFY2(QFile::exists(handwriting::defaultModelPath()),
                 "the handwriting model is not installed (see scripts/install-deps.sh)");
    }
    void init() {
        m_fx.emplace();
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
        QTest::mouseClick(child<QPushButton>(m_zid, "shouxieButton"), Qt::LeftButton);
        QVERIFY(m_w->isVisible());
    }
    void cleanup() {
        m_replacement.reset();
        m_fx.reset();
        qApp->setStyleSheet(QString());
    }

    void opensAsAPickerOfTheDictionary() {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("手写输入"));
        QCOMPARE(m_w->minimumSize(), m_w->maximumSize());
        QVERIFY(shown().isEmpty());
        QVERIFY(!child<QLabel>(m_w, "modelMessage")->isVisible());
        // The seventh button comes after the six, which keep their rows.
        auto* grid = qobject_cast<QGridLayout*>(child<QPushButton>(m_zid, "pyButton")->parentWidget()->layout());
        QVERIFY(grid);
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
        draw(pad(), strokes);
        const QStringList found = shown();
        QCOMPARE(found, m_w->candidates());
        QCOMPARE(found.size(), handwriting::kCandidates);
        const int at = int(found.indexOf(character));
        if (at < 0 || at >= within)
            QFAIL(qPrintable(
                QStringLiteral("%1 not among the first %2 of %3").arg(character).arg(within).arg(found.join(' '))));
        for (const QString& c : found)
            QVERIFY2(handwriting::isGbkCharacter(c), qPrintable(c));
    }

    void candidatesFollowEveryStrokeUndoAndClear() {
        draw(pad(), {kShi[0]});
        const QStringList afterOne = shown();
        QCOMPARE(afterOne.value(0), QStringLiteral("一"));
        draw(pad(), {kShi[1]});
        QCOMPARE(shown().value(0), QStringLiteral("十"));
        QTest::mouseClick(child<QPushButton>(m_w, "undoButton"), Qt::LeftButton);
        QCOMPARE(static_cast<HandwritingPad*>(pad())->ink().size(), 1);
        QCOMPARE(shown(), afterOne);
        // The undone stroke is gone for good: a new one is drawn after the first.
        draw(pad(), {kShi[1]});
        QCOMPARE(shown().value(0), QStringLiteral("十"));
        QTest::mouseClick(child<QPushButton>(m_w, "clearButton"), Qt::LeftButton);
        QVERIFY(static_cast<HandwritingPad*>(pad())->ink().isEmpty());
        QVERIFY(shown().isEmpty());
        QVERIFY(candidate(0)->text().isEmpty());
        // Undo on an empty pad changes nothing.
        QTest::mouseClick(child<QPushButton>(m_w, "undoButton"), Qt::LeftButton);
        QVERIFY(shown().isEmpty());
        draw(pad(), kKou);
        QVERIFY(shown().contains(QStringLiteral("口")));
    }

    void aCandidateGoesToTheDictionary() {
        draw(pad(), kMo);
        const int at = int(shown().indexOf(QStringLiteral("墨")));
        QVERIFY(at >= 0);
        QTest::mouseClick(candidate(at), Qt::LeftButton);
        QCOMPARE(listed(), QStringList{QStringLiteral(" 墨")});
        QCOMPARE(entryTitle(), QStringLiteral("汉字: 墨"));
        QCOMPARE(m_zid->currentHeadword(), QStringLiteral("墨"));
        // The pad stays, with its strokes and candidates, for another try or the next character.
        QVERIFY(m_w->isVisible());
        QCOMPARE(static_cast<HandwritingPad*>(pad())->ink().size(), kMo.size());
        QCOMPARE(candidate(at)->text(), QStringLiteral("墨"));
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
        // 口 is also a radical: the hand-over is the character itself, not the characters under it.
        QTest::mouseClick(child<QPushButton>(m_w, "clearButton"), Qt::LeftButton);
        draw(pad(), kKou);
        QTest::mouseClick(candidate(int(shown().indexOf(QStringLiteral("口")))), Qt::LeftButton);
        QCOMPARE(listed(), QStringList{QStringLiteral(" 口")});
        QCOMPARE(entryTitle(), QStringLiteral("汉字: 口"));
    }

    void doubleClickAlsoCopies() {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        draw(pad(), kShi);
        QTest::mouseClick(candidate(1), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before")); // a click does not copy
        QCOMPARE(candidate(0)->text(), QStringLiteral("十"));
        QTest::mouseDClick(candidate(0), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("十"));
        QCOMPARE(listed(), QStringList{QStringLiteral(" 十")});
    }

    void onlyGbkCandidatesAreOffered() {
        // U+3400 and U+20000 are CJK characters outside GBK; "ab" and "墨水" are no single character.
        auto recogniser = std::make_unique<FixedRecogniser>(QStringList{
            QStringLiteral("㐀"), QStringLiteral("墨"), QString::fromUcs4(U"\U00020000"), QStringLiteral("ab"),
            QStringLiteral("墨"), QStringLiteral("墨水"), QStringLiteral("一"), QStringLiteral("a")});
        FixedRecogniser* fixed = recogniser.get();
        HandwritingInputWindow* w = replaceWith(std::move(recogniser));
        draw(pad(w), kShi);
        QCOMPARE(fixed->strokesSeen, (QList<int>{1, 2})); // asked after every stroke
        QCOMPARE(shown(w), (QStringList{QStringLiteral("墨"), QStringLiteral("一")}));
        QVERIFY(!candidate(2, w)->isEnabled());
        QVERIFY(candidate(2, w)->text().isEmpty());
    }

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
            QVERIFY(QDir().mkpath(path));
        } else if (kind != QLatin1String("missing")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("garbage"))
                f.write(QByteArray(4096, '\x5a'));
        }
        HandwritingInputWindow* w = replaceWith(handwriting::zinnia(path));
        auto* message = child<QLabel>(w, "modelMessage");
        QVERIFY(message->isVisible());
        QVERIFY(message->text().contains(QStringLiteral("手写识别模型")));
        QVERIFY(message->text().contains(path));
        QVERIFY(!child<QWidget>(w, "candidateRow")->isVisible());
        draw(pad(w), kShi); // drawing still works, and recognises nothing
        QCOMPARE(static_cast<HandwritingPad*>(pad(w))->ink().size(), 2);
        QVERIFY(w->candidates().isEmpty());
        QVERIFY(message->isVisible());
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
    }

    void inkTakesTheSkinsColour() {
        qApp->setStyleSheet(QStringLiteral("mozhi--HandwritingPad { color: rgb(200, 0, 0); background: white; }"));
        draw(pad(), {kShi[0]});
        const QImage image = pad()->grab().toImage();
        const QPoint middle = onPad({kShi[0]}, pad()->size()).first()[2]; // on the stroke
        const QColor ink = image.pixelColor(middle);
        QVERIFY2(ink.red() > 150 && ink.green() < 80 && ink.blue() < 80, qPrintable(ink.name()));
    }
};

MOZHI_TEST_MAIN(TestShouxie)
#include "tst_handwriting.moc"
