// Renders windows of a real program folder into PNG files, for the documentation.
//
//   mozhi_screens --folder build/app --out docs/screens

#include "app/Application.h"
#include "app/ExitDialog.h"
#include "app/IntroDialog.h"
#include "app/MainWindow.h"
#include "app/PictureDialog.h"
#include "app/Registry.h"
#include "app/SearchWordDialog.h"
#include "app/Skins.h"
#include "app/Suite.h"
#include "common/Platform.h"
#include "common/WebView.h"
#include "lookup/WordSearch.h"
#include "settings/PageAddress.h"
#include "settings/SiteSettings.h"
#include "site/LocalSite.h"
#include "store/BoundQuery.h"
#include "store/Catalogue.h"
#include "windows/characters/CharacterDictionaryWindow.h"
#include "windows/characters/HandwritingInputWindow.h"
#include "windows/characters/StrokeOrderWindow.h"
#include "windows/collections/CollectionWindow.h"
#include "windows/english/EnglishDictionaryWindow.h"
#include "windows/english/TranslationAidWindow.h"
#include "windows/idioms/IdiomDictionaryWindow.h"
#include "windows/idioms/IdiomPuzzlesWindow.h"
#include "windows/kangxi/KangxiDictionaryWindow.h"
#include "windows/literature/LiteratureLibraryWindow.h"
#include "windows/poetry/PoetryWindow.h"
#include "windows/tools/LanguageToolsWindow.h"
#include "windows/words/ClassicalChineseWindow.h"
#include "windows/words/SynonymsAntonymsWindow.h"
#include "windows/words/WordDictionaryWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace mozhi;

namespace {

// Nobody answers boxes here: each is printed, and a question is answered No.
class PrintedMessages final : public MessageBoxes {
public:
    QMessageBox::StandardButton show(MessageKind, QWidget*, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return QMessageBox::No;
    }
};

// The offscreen platform has no notification area; the pictures show a desktop with one, and the
// exit question once more without.
class Desktop final : public Screen {
public:
    QSize size() override { return QGuiApplication::primaryScreen()->geometry().size(); }
    QRect available() override { return QGuiApplication::primaryScreen()->availableGeometry(); }
    bool hasTray() override { return tray; }
    bool tray = true;
};

void save(QWidget* w, const QString& folder, const QString& name) {
    w->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (w->grab().save(file))
        std::printf("%s\n", qPrintable(file));
    w->hide();
}

// Takes a window with one of its drop-down lists open on a highlighted row. The list is a window
// of its own, so it is painted over the window's picture where it lies on the screen.
void saveWithList(QWidget* w, QComboBox* box, int row, const QString& folder, const QString& name) {
    if (!box || box->count() == 0) {
        save(w, folder, name);
        return;
    }
    w->show();
    QCoreApplication::processEvents();
    box->showPopup();
    QAbstractItemView* view = box->view();
    // The highlighted row, as the mouse leaves it.
    view->setCurrentIndex(
        box->model()->index(std::min(row, box->count() - 1), box->modelColumn(), box->rootModelIndex()));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QWidget* list = view->window();
    QPixmap picture = w->grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(list->mapToGlobal(QPoint(0, 0)) - w->mapToGlobal(QPoint(0, 0)), list->grab());
    }
    box->hidePopup();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (picture.save(file))
        std::printf("%s\n", qPrintable(file));
    w->hide();
}

// Takes a menu open with one of its items highlighted.
void saveMenu(QMenu* menu, QAction* highlighted, const QString& folder, const QString& name) {
    menu->popup(QPoint(40, 40));
    menu->setActiveAction(highlighted);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (menu->grab().save(file))
        std::printf("%s\n", qPrintable(file));
    menu->hide();
}

// Shows a window with a web view and waits until the view's page has loaded and painted.
void saveWithPage(QWidget* w, WebView* view, const std::function<void()>& load, const QString& folder,
                  const QString& name) {
    w->show();
    QEventLoop loop;
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    load();
    loop.exec();
    QElapsedTimer painted;
    painted.start();
    while (painted.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    save(w, folder, name);
}

// Waits for a page's script to finish its work, then lets the view paint.
void settle(int milliseconds) {
    QElapsedTimer painted;
    painted.start();
    while (painted.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Fills a tool page's input, runs its conversion and takes the window.
void saveConversion(QWidget* w, WebView* view, const QString& text, const QString& setup, const QString& folder,
                    const QString& name) {
    // A view shown for the first time (its tab just selected) needs a moment before it paints.
    w->show();
    settle(2000);
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    view->page()->runJavaScript(
        QStringLiteral("document.getElementById('input').value = %1[0]; %2 convert();").arg(literal, setup));
    settle(1500);
    save(w, folder, name);
}

// Writes on a handwriting pad as a mouse would: press, moves, release for every stroke.
void write(QWidget* pad, const QList<QList<QPoint>>& strokes) {
    auto send = [pad](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, pad->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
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

int main(int argc, char* argv[]) {
    Application::prepare();
    Application app(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Program folder."), QStringLiteral("dir"));
    QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Where the pictures go."), QStringLiteral("dir"));
    parser.addOptions({folder, out});
    parser.process(app);
    const QString outDir = QDir(parser.value(out)).absolutePath();
    QDir().mkpath(outDir);
    const QString programFolder = QDir(parser.value(folder)).absolutePath();
    Catalogue::setFolder(programFolder);
    // The user's own registry is neither asked about nor written.
    QTemporaryDir aside;
    Registry::setPath(aside.filePath(QStringLiteral("registry.ini")));
    platform::setMessages(std::make_unique<PrintedMessages>());
    auto desktop = std::make_unique<Desktop>();
    Desktop* screen = desktop.get();
    platform::setScreen(std::move(desktop));
    // As the launcher starts it: in the program folder, where the skins are.
    QDir::setCurrent(programFolder);
    SiteSettings::setCurrent(SiteSettings::load(SiteSettings::pathIn(programFolder)));

    // Without a server the pages come from the program's own site, as in the program.
    std::unique_ptr<LocalSite> site;
    if (!SiteSettings::current().online()) {
        site = std::make_unique<LocalSite>();
        site->start(0);
    }

    Suite suite;
    save(suite.mainWindow(), outDir, QStringLiteral("main-window"));

    // The Kangxi dictionary on a character of the basic plane and one of Extension B.
    auto* kangxi = suite.get<KangxiDictionaryWindow>(WindowId::KangxiDictionary);
    auto* kangxiView = kangxi->findChild<WebView*>(QStringLiteral("WebBrowser1"));
    saveWithPage(
        kangxi, kangxiView, [] {}, outDir, QStringLiteral("kangxi-start"));
    for (const auto& [character, name] : {std::pair{QStringLiteral("墨"), "kangxi-mo"},
                                          std::pair{QStringLiteral("\U00020007"), "kangxi-extension-b"}}) {
        saveWithPage(
            kangxi, kangxiView,
            [kangxi, c = character] {
                kangxi->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(c);
                kangxi->searchCharacter();
            },
            outDir, QString::fromLatin1(name));
    }
    kangxi->hide();

    // The stroke order of 墨, part-way through its animation.
    auto* xuexi = suite.get<StrokeOrderWindow>(WindowId::StrokeOrder);
    saveWithPage(
        xuexi, xuexi->findChild<WebView*>(QStringLiteral("WebBrowser1")),
        [xuexi] { xuexi->lookUpStrokeOrder(QStringLiteral("墨")); }, outDir, QStringLiteral("stroke-order"));

    // The five tools, each with a conversion, and the Wubi keyboard.
    auto* pywb = suite.get<LanguageToolsWindow>(WindowId::LanguageTools);
    pywb->show();
    settle(1500);
    pywb->selectPage(LanguageToolsWindow::Wubi);
    // A real search: the search dialog is answered as a user would, then closes.
    QTimer::singleShot(0, [dig = suite.get<SearchWordDialog>(WindowId::SearchWord)] {
        dig->setText(QStringLiteral("墨"));
        dig->accept();
    });
    pywb->codesOfCharacter();
    save(pywb, outDir, QStringLiteral("tools-wubi"));
    pywb->selectPage(LanguageToolsWindow::Pinyin);
    saveConversion(pywb, pywb->page(LanguageToolsWindow::Pinyin), QStringLiteral("墨知大辞典，长风破浪会有时。"), {},
                   outDir, QStringLiteral("tools-pinyin"));
    pywb->selectPage(LanguageToolsWindow::Script);
    saveConversion(pywb, pywb->page(LanguageToolsWindow::Script), QStringLiteral("汉字简体转换为繁体，头发和面条。"),
                   {}, outDir, QStringLiteral("tools-script"));
    pywb->selectPage(LanguageToolsWindow::Translation);
    saveWithPage(
        pywb, pywb->page(LanguageToolsWindow::Translation),
        [pywb] {
            pywb->page(LanguageToolsWindow::Translation)
                ->load(QUrl(onlinePage(QStringLiteral("/fy/?q=") +
                                       QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("天下太平"))))));
        },
        outDir, QStringLiteral("tools-translation"));
    pywb->selectPage(LanguageToolsWindow::Vertical);
    saveConversion(pywb, pywb->page(LanguageToolsWindow::Vertical),
                   QStringLiteral("学而时习之，不亦说乎？有朋自远方来，不亦乐乎？人不知而不愠，不亦君子乎？"), {},
                   outDir, QStringLiteral("tools-vertical"));
    pywb->hide();
    if (auto* keyboard = suite.get<PictureDialog>(WindowId::Picture)) {
        keyboard->setPicture(QDir(programFolder).filePath(QStringLiteral("py/a.jpg")), QSize(835, 501));
        save(keyboard, outDir, QStringLiteral("wubi-keyboard"));
    }

    auto* chengyu = suite.get<IdiomDictionaryWindow>(WindowId::IdiomDictionary);
    chengyu->searchFromOutside(QStringLiteral("一"));
    save(chengyu, outDir, QStringLiteral("idiom-dictionary"));

    auto* tik = suite.get<IdiomPuzzlesWindow>(WindowId::IdiomPuzzles);
    tik->findChild<QLineEdit*>(QStringLiteral("e1"))->setText(QStringLiteral("七"));
    tik->findChild<QLineEdit*>(QStringLiteral("e3"))->setText(QStringLiteral("八"));
    tik->findFillIn();
    save(tik, outDir, QStringLiteral("idiom-puzzles"));

    auto* zid = suite.get<CharacterDictionaryWindow>(WindowId::CharacterDictionary);
    zid->setQuickSearch(QStringLiteral("墨")); // no radical: the character itself, and its entry
    save(zid, outDir, QStringLiteral("character-dictionary"));
    save(suite.window(WindowId::PinyinIndex), outDir, QStringLiteral("pinyin-index"));

    // The word dictionary after a meaning search, its hits in red. Shown (and so activated)
    // first, so that its introduction does not take the entry's place.
    auto* cidan = suite.get<WordDictionaryWindow>(WindowId::WordDictionary);
    cidan->show();
    QCoreApplication::processEvents();
    cidan->findChild<QRadioButton*>(QStringLiteral("RadioButton4"))->setChecked(true);
    cidan->findChild<QLineEdit*>(QStringLiteral("eso"))->setText(QStringLiteral("天下"));
    cidan->search();
    save(cidan, outDir, QStringLiteral("word-dictionary"));

    // A common word, so that the entry has meanings to show.
    auto* jinyi = suite.get<SynonymsAntonymsWindow>(WindowId::SynonymsAntonyms);
    if (auto* list = jinyi->findChild<QTableView*>(QStringLiteral("DBGridEh1"))) {
        auto* query = qobject_cast<BoundQuery*>(list->model());
        const int rows = query ? query->totalRowCount() : 0;
        for (int r = 0; r < rows; ++r) {
            if (query->valueAt(r, QStringLiteral("词语")) == QStringLiteral("高兴")) {
                list->setCurrentIndex(query->index(r, 1));
                list->scrollTo(query->index(r, 1));
                jinyi->shownr(words::fanyiEntryStatement(query->valueAt(r, QStringLiteral("id"))),
                              words::Partners::Synonyms);
                break;
            }
        }
    }
    save(jinyi, outDir, QStringLiteral("synonyms-antonyms"));

    auto* guyu = suite.get<ClassicalChineseWindow>(WindowId::ClassicalChinese);
    if (auto* list = guyu->findChild<QTableView*>(QStringLiteral("DBGridEh1")); list && list->model()->rowCount() > 5)
        list->setCurrentIndex(list->model()->index(5, 1));
    save(guyu, outDir, QStringLiteral("classical-chinese"));
    save(suite.window(WindowId::RadicalIndex), outDir, QStringLiteral("radical-index"));
    save(suite.window(WindowId::WubiSearch), outDir, QStringLiteral("wubi-search"));
    save(suite.window(WindowId::StrokeSequenceSearch), outDir, QStringLiteral("stroke-sequence-search"));
    save(suite.window(WindowId::StrokeCountIndex), outDir, QStringLiteral("stroke-count-index"));
    if (auto* shouxie = suite.get<HandwritingInputWindow>(WindowId::HandwritingInput)) {
        shouxie->show();
        // 林 on the 300-pixel pad, as a hand writes it: 横 竖 撇 点, twice.
        write(shouxie->findChild<QWidget*>(QStringLiteral("pad")), {{{28, 100}, {128, 94}},
                                                                    {{76, 38}, {74, 262}},
                                                                    {{72, 104}, {26, 196}},
                                                                    {{82, 116}, {124, 152}},
                                                                    {{156, 98}, {282, 94}},
                                                                    {{218, 30}, {220, 278}},
                                                                    {{214, 100}, {154, 222}},
                                                                    {{224, 102}, {286, 226}}});
        save(shouxie, outDir, QStringLiteral("handwriting-input"));
    }

    auto* endan = suite.get<EnglishDictionaryWindow>(WindowId::EnglishDictionary);
    saveWithPage(
        endan, endan->findChild<WebView*>(QStringLiteral("WebBrowser1")),
        [endan] { endan->searchFromOutside(QStringLiteral("light")); }, outDir, QStringLiteral("english-dictionary"));

    // The library after a full-text search, a volume of the first book open with the word in red.
    auto* gdwx = suite.get<LiteratureLibraryWindow>(WindowId::LiteratureLibrary);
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

    // The intro's web area shows the local about page: give it time to paint once shown.
    suite.window(WindowId::Intro)->show();
    settle(2000);
    save(suite.window(WindowId::Intro), outDir, QStringLiteral("intro"));
    save(suite.window(WindowId::Exit), outDir, QStringLiteral("exit-dialog"));
    screen->tray = false;
    save(suite.window(WindowId::Exit), outDir, QStringLiteral("exit-dialog-no-tray"));
    screen->tray = true;
    auto* dig = suite.get<SearchWordDialog>(WindowId::SearchWord);
    dig->setWindowTitle(QStringLiteral("名人名言"));
    dig->setText(QStringLiteral("读书"));
    save(dig, outDir, QStringLiteral("search-dialog"));
    auto* pic = suite.get<PictureDialog>(WindowId::Picture);
    pic->setPicture(QStringLiteral(":/images/splash.png"), QSize(450, 300));
    save(pic, outDir, QStringLiteral("picture-window"));
    // The speech engine lists its voices on its own thread: show the window once they are in.
    QWidget* tts = suite.window(WindowId::SpeechSettings);
    tts->show(); // a first show starts the engine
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
    std::unique_ptr<QMenu> standard(
        chengyu->findChild<QLineEdit*>(QStringLiteral("Edit1"))->createStandardContextMenu());
    save(standard.get(), outDir, QStringLiteral("text-box-menu"));

    // The poetry collection: a content search, so that the search word shows in red.
    auto* sici = suite.get<PoetryWindow>(WindowId::Poetry);
    sici->show(); // the first activation shows the introduction; the poem comes after it
    sici->activateWindow();
    QCoreApplication::processEvents();
    sici->findChild<QRadioButton*>(QStringLiteral("byContent"))->setChecked(true);
    sici->findChild<QLineEdit*>(QStringLiteral("eso"))->setText(QStringLiteral("地上霜"));
    sici->quickSearch();
    save(sici, outDir, QStringLiteral("poetry"));

    auto* riddles = suite.get<CollectionWindow>(WindowId::Riddles);
    riddles->refreshAll();
    save(riddles, outDir, QStringLiteral("riddles"));
    auto* sayings = suite.get<CollectionWindow>(WindowId::Sayings);
    sayings->refreshAll();
    save(sayings, outDir, QStringLiteral("sayings"));

    // Three of the skins on the two busiest windows, with a menu open on the dark one.
    const std::pair<int, const char*> skins[] = {{1, "default-blue"}, {5, "mystery-x"}, {4, "snow-white"}};
    for (const auto& [number, name] : skins) {
        if (!loadSkin(skinFile(QString::number(number))))
            continue;
        const QString prefix = QStringLiteral("skin-%1-").arg(QLatin1String(name));
        save(chengyu, outDir, prefix + QStringLiteral("idiom-dictionary"));
        save(zid, outDir, prefix + QStringLiteral("character-dictionary"));
        save(suite.mainWindow(), outDir, prefix + QStringLiteral("main-window"));
    }

    // Every skin on every kind of widget the program uses: the English dictionary with its tool
    // bar (朗读单词 / 复制整个词条), once with a button held down; the poetry window (group boxes,
    // radio buttons, tabs, lists with a selected row, a header, scroll bars, fields with their
    // placeholders, greyed links) with its dynasty list open on a highlighted row; the speech
    // settings with a voice list open; the settings menu with an item highlighted and its greyed
    // items.
    auto* speechVoices = tts->findChild<QComboBox*>(QStringLiteral("cnVoices"));
    auto* dynasties = sici->findChild<QComboBox*>(QStringLiteral("cd"));
    auto* englishBar = endan->findChild<QToolBar*>(QStringLiteral("tools"));
    auto* readWord = endan->findChild<QAction*>(QStringLiteral("readWord"));
    auto* readButton =
        englishBar && readWord ? qobject_cast<QToolButton*>(englishBar->widgetForAction(readWord)) : nullptr;
    QMenu* settingsMenu = suite.mainWindow()->settingsMenu();
    QAction* firstItem = settingsMenu->actions().isEmpty() ? nullptr : settingsMenu->actions().constFirst();
    for (int number = 1; number <= 8; ++number) {
        if (!loadSkin(skinFile(QString::number(number)))) {
            std::fprintf(stderr, "skin %d does not load\n", number);
            continue;
        }
        const QString prefix = QStringLiteral("skin-%1-").arg(number);
        save(endan, outDir, prefix + QStringLiteral("english-dictionary"));
        if (readButton) {
            readButton->setDown(true);
            save(endan, outDir, prefix + QStringLiteral("english-dictionary-bar-pressed"));
            readButton->setDown(false);
        }
        saveWithList(sici, dynasties, 2, outDir, prefix + QStringLiteral("poetry-dynasties"));
        saveWithList(tts, speechVoices, 0, outDir, prefix + QStringLiteral("speech-settings"));
        saveMenu(settingsMenu, firstItem, outDir, prefix + QStringLiteral("settings-menu"));
    }
    resetSkin();
    return 0;
}
