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
#include "windows/characters/Tfzid.h"
#include "windows/idioms/Tfchengyu.h"
#include "windows/idioms/Tftik.h"
#include "windows/literature/Tfgdwx.h"

#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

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

    // The library after a full-text search, a volume of the first book open with the word in red.
    auto* gdwx = suite.get<Tfgdwx>(WindowId::gdwx);
    gdwx->resize(960, 640);
    gdwx->loadsj();
    gdwx->findChild<QRadioButton*>(QStringLiteral("modeTexts"))->setChecked(true);
    gdwx->findChild<QLineEdit*>(QStringLiteral("eso"))->setText(QStringLiteral("之所以"));
    gdwx->search();
    auto* results = gdwx->findChild<QTreeWidget*>(QStringLiteral("TreeView2"));
    if (QTreeWidgetItem* book = results->topLevelItem(0)) {
        book->setExpanded(true);
        if (QTreeWidgetItem* volume = book->child(0)) {
            results->setCurrentItem(volume);
            gdwx->shownr(QStringLiteral("select * from wenxue where id=") +
                         QString::number(volume->data(0, Qt::UserRole).toLongLong()) + QStringLiteral(" limit 1"));
        }
    }
    save(gdwx, outDir, QStringLiteral("literature-library"));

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
