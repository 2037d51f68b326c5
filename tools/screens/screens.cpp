// Renders windows of a real program folder into PNG files, for the documentation.
//
//   mozhi_screens --folder build/app --out docs/screens

#include "app/Application.h"
#include "app/Suite.h"
#include "app/TForm3.h"
#include "app/Tfdig.h"
#include "app/Tfmmozhi.h"
#include "app/Tfqueren.h"
#include "app/Tfshowpic.h"
#include "common/Platform.h"
#include "common/SiteSettings.h"
#include "store/Catalogue.h"
#include "windows/characters/Tfshouxie.h"
#include "windows/characters/Tfzid.h"
#include "windows/idioms/Tfchengyu.h"
#include "windows/idioms/Tftik.h"

#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace mozhi;

namespace {

void save(QWidget* w, const QString& folder, const QString& name)
{
    w->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (w->grab().save(file))
        std::printf("%s\n", qPrintable(file));
    w->hide();
}

// Writes on a handwriting pad as a mouse would: press, moves, release for every stroke.
void write(QWidget* pad, const QList<QList<QPoint>>& strokes)
{
    auto send = [pad](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, pad->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
        QCoreApplication::sendEvent(pad, &e);
    };
    for (const QList<QPoint>& s : strokes) {
        send(QEvent::MouseButtonPress, s.first(), Qt::LeftButton);
        for (qsizetype i = 1; i < s.size(); ++i)
            for (int step = 1; step <= 6; ++step)
                send(QEvent::MouseMove, s[i - 1] + (s[i] - s[i - 1]) * step / 6, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, s.last(), Qt::NoButton);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    Application::prepare();
    Application app(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Program folder."), QStringLiteral("dir"));
    QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Where the pictures go."), QStringLiteral("dir"));
    parser.addOptions({folder, out});
    parser.process(app);
    const QString outDir = parser.value(out);
    QDir().mkpath(outDir);
    Catalogue::setFolder(parser.value(folder));
    SiteSettings::setCurrent(SiteSettings::load(SiteSettings::pathIn(parser.value(folder))));

    Suite suite;
    save(suite.mainWindow(), outDir, QStringLiteral("main-window"));

    auto* chengyu = suite.get<Tfchengyu>(WindowId::chengyu);
    chengyu->searchFromOutside(QStringLiteral("一"));
    save(chengyu, outDir, QStringLiteral("idiom-dictionary"));

    auto* tik = suite.get<Tftik>(WindowId::tik);
    tik->findChild<QLineEdit*>(QStringLiteral("e1"))->setText(QStringLiteral("七"));
    tik->findChild<QLineEdit*>(QStringLiteral("e3"))->setText(QStringLiteral("八"));
    tik->findFillIn();
    save(tik, outDir, QStringLiteral("idiom-puzzles"));

    auto* zid = suite.get<Tfzid>(WindowId::zid);
    zid->setQuickSearch(QStringLiteral("墨")); // no radical: the character itself, and its entry
    save(zid, outDir, QStringLiteral("character-dictionary"));
    save(suite.window(WindowId::py), outDir, QStringLiteral("pinyin-index"));
    save(suite.window(WindowId::bs), outDir, QStringLiteral("radical-index"));
    save(suite.window(WindowId::wb), outDir, QStringLiteral("wubi-search"));
    save(suite.window(WindowId::bshun), outDir, QStringLiteral("stroke-sequence-search"));
    save(suite.window(WindowId::bh), outDir, QStringLiteral("stroke-count-index"));
    if (auto* shouxie = suite.get<Tfshouxie>(WindowId::shouxie)) {
        shouxie->show();
        // 林 on the 300-pixel pad, as a hand writes it: 横 竖 撇 点, twice.
        write(shouxie->findChild<QWidget*>(QStringLiteral("pad")),
              {{{28, 100}, {128, 94}}, {{76, 38}, {74, 262}}, {{72, 104}, {26, 196}}, {{82, 116}, {124, 152}},
               {{156, 98}, {282, 94}}, {{218, 30}, {220, 278}}, {{214, 100}, {154, 222}}, {{224, 102}, {286, 226}}});
        save(shouxie, outDir, QStringLiteral("handwriting-input"));
    }

    save(suite.window(WindowId::form3), outDir, QStringLiteral("intro"));
    save(suite.window(WindowId::queren), outDir, QStringLiteral("exit-dialog"));
    auto* dig = suite.get<Tfdig>(WindowId::dig);
    dig->setWindowTitle(QStringLiteral("名人名言"));
    dig->setText(QStringLiteral("读书"));
    save(dig, outDir, QStringLiteral("search-dialog"));
    auto* pic = suite.get<Tfshowpic>(WindowId::showpic);
    pic->setPicture(QStringLiteral(":/images/splash.png"), QSize(450, 300));
    save(pic, outDir, QStringLiteral("picture-window"));
    // The speech engine lists its voices on its own thread: show the window once they are in.
    QWidget* tts = suite.window(WindowId::tts);
    QElapsedTimer waited;
    waited.start();
    while (tts->findChild<QComboBox*>(QStringLiteral("cnVoices"))->count() == 0 && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(50);
    }
    save(tts, outDir, QStringLiteral("speech-settings"));

    // Qt's own texts are Chinese too: a question box's buttons and a text box's standard menu.
    QMessageBox question(QMessageBox::Question, appTitle(), QStringLiteral("确定要退出吗?"),
                         QMessageBox::Yes | QMessageBox::No);
    save(&question, outDir, QStringLiteral("exit-question"));
    if (auto* menu = chengyu->findChild<QMenu*>(QStringLiteral("entryMenu")))
        save(menu, outDir, QStringLiteral("entry-menu"));
    std::unique_ptr<QMenu> standard(chengyu->findChild<QLineEdit*>(QStringLiteral("Edit1"))->createStandardContextMenu());
    save(standard.get(), outDir, QStringLiteral("text-box-menu"));
    return 0;
}
