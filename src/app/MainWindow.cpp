/*
 * Builds the main window, which is a launcher: two alternative tool bars, the menu bar with a
 * search box, a settings pop-up and a tray icon, most of whose commands open windows held in a
 * shared registry. Many of those commands go through run(), which applies the window's table
 * entry, while others show the window directly. Controls that depend on a window are gathered in
 * m_openers, and updateAvailable() later enables or disables them together. Tool bar and skin
 * choices are kept in the ini file and mirrored as ticks in several menus. Closing the window is
 * turned into hiding, asking or emitting quitRequested.
 */
#include "app/MainWindow.h"

#include "app/FirstRun.h"
#include "app/OnlineServices.h"
#include "app/Program.h"
#include "app/SelectionWatcher.h"
#include "app/Skins.h"
#include "app/Suite.h"
#include "app/WebClient.h"
#include "common/Action.h"
#include "common/LinkLabel.h"
#include "common/Platform.h"
#include "common/SuiteWindow.h"
#include "common/Windows.h"
#include "settings/SiteSettings.h"
#include "settings/TtsIni.h"
#include "windows/search/SearchEverythingWindow.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QSystemTrayIcon>
#include <QToolButton>

namespace mozhi {

namespace {

// The last button of both tool bars opens the settings pop-up, not a window.
const BarButton kSettingsButton{"settings", "软件设置", "辞典设置", "更换皮肤"};

// One entry of the skin menus. The number, not the position, names the skin: it selects the skin
// file, is stored in the ini file and is compared when ticks are set.
struct SkinItem {
    const char* caption;
    int number;
};

// Listed in menu order, which is not numeric order. Rearranging the rows leaves a stored choice
// intact, while changing a number would make it point to another skin. Number 1 is also the
// default the constructor reads when nothing is stored.
const SkinItem kSkins[] = {{"默认蓝", 1}, {"淡青灰", 7}, {"W-P-8", 8}, {"宝石绿", 2},
                           {"太空灰", 3}, {"雪山白", 4}, {"神秘X", 5}, {"哈那综", 6}};

QIcon barIcon(const char* key) {
    return QIcon(QStringLiteral(":/images/bar/%1.png").arg(QLatin1String(key)));
}

// Places the button by hand, as the bars have no layout; the caller supplies the left edge. The
// object name joins the bar's name and the key, for example "p2_settings", so the bar must have
// been named before.
QToolButton* makeButton(QWidget* bar, const BarButton& b, QSize size, int left, bool withCaption) {
    const char* hint = withCaption ? b.bigHint : b.smallHint;
    auto* button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("%1_%2").arg(bar->objectName(), QLatin1String(b.key)));
    button->setAutoRaise(true);
    button->setIcon(barIcon(b.key));
    button->setToolTip(QString::fromUtf8(hint));
    if (withCaption) {
        button->setText(QString::fromUtf8(b.caption));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
    } else {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIconSize(QSize(28, 28));
    }
    button->setGeometry(left, 0, size.width(), size.height());
    return button;
}

using windows::restoreAndShow;
using windows::showIfPresent;
void showOnly(QWidget* w) {
    windows::showInFront(w);
}

} // namespace

// The order matters. The bars and menus have to exist before a skin is ticked or showbar() is
// called, because both work on lists that the build steps fill. Placing comes last, since centring
// needs the width that showbar() sets.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("fmmozhi"));
    setWindowTitle(QStringLiteral("墨知大辞典 V" MOZHI_VERSION " － 最墨知最受欢迎的大辞典"));
    setWindowIcon(QIcon(QStringLiteral(":/images/mozhi.png")));
    buildToolBars();
    buildMenus();
    buildSearchBox();
    buildSettingsMenu();
    buildTray();

    // Covers the stored settings, the skin and the first-run steps together. An exception from any
    // of them still leaves a usable window.
    try {
        const int tool = ttsini::readInt(QStringLiteral("set"), QStringLiteral("tool"), 1);
        const QString pifu = ttsini::readString(QStringLiteral("set"), QStringLiteral("pifu"), QStringLiteral("1"));
        // A stored value that is not a number becomes 0 in toInt(), which matches no entry of
        // kSkins, so nothing would be ticked even if its file loaded.
        if (loadSkin(skinFile(pifu)))
            checkSkinItems(pifu.toInt()); // the skin in use is ticked in both menus
        else
            resetSkin(); // a missing or broken skin: the plain look, unreported, nothing ticked
        // A narrow screen gets the small bar for this start only: the stored choice is the user's.
        showbar(platform::screen().size().width() <= NarrowScreen ? 2 : tool, false);
        // If the launcher question is asked, it comes up while the constructor is still running,
        // with the bar chosen but the window not yet placed. If a step throws, the assignment is
        // skipped and the date stays empty.
        m_firstRunDate = runFirstRunSteps(platform::clock().now().date(), SiteSettings::current().lookupPage,
                                          [this] { askShortcut(this); });
    } catch (...) {
        // Passes false so that the fallback does not overwrite the bar the user chose.
        showbar(2, false);
    }
    placeOnScreen();
}

MainWindow::~MainWindow() = default;

// Fills both bars with the same routine from the same window order, so they offer the same windows
// and differ in size, captions and the hidden buttons at the end. Only one bar is visible at a
// time; showbar() switches between them.
void MainWindow::buildToolBars() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    m_p2 = new QWidget(central);
    m_p2->setObjectName(QStringLiteral("p2"));
    m_p1 = new QWidget(central);
    m_p1->setObjectName(QStringLiteral("p1"));

    // Each bar: the windows' buttons, the settings button, then the buttons of this release that
    // are there but hidden.
    auto fill = [this](QWidget* bar, QSize size, int step, bool big, QList<QToolButton*>& buttons) {
        int left = 0;
        // Advances the shared left edge and records the button in the bar's list. The hidden
        // buttons further down bypass it, so the lists hold only buttons on view, which is what
        // showbar() measures.
        auto place = [&](const BarButton& b) {
            QToolButton* button = makeButton(bar, b, size, left, big);
            left += step;
            buttons << button;
            return button;
        };
        for (WindowId id : barOrder()) {
            QToolButton* button = place(windowEntry(id).button);
            // The id is captured by value, because the loop variable is gone by the time of a
            // click.
            onAction(button, &QToolButton::clicked, this, [this, id] { run(id); });
            m_openers.append({button, id});
        }
        // Not entered in m_openers: it opens a menu rather than a window, so updateAvailable()
        // leaves it alone.
        onAction(place(kSettingsButton), &QToolButton::clicked, this, [this] { popUpSettings(); });
        const QList<BarButton> hidden =
            big ? QList<BarButton>{{"fulu", "其他附录", "其他附录", "附录"}}
                : QList<BarButton>{{"chunlian", "", "", "春联对联"}, {"fulu", "", "", "附录"}};
        for (const BarButton& b : hidden) {
            // An explicitly hidden child stays hidden when its bar is shown, so these keep their
            // place without appearing.
            makeButton(bar, b, size, left, big)->hide();
            left += step;
        }
    };
    fill(m_p2, {BigButtonWidth, BigButtonHeight}, BigButtonStep, true, m_bigButtons);
    fill(m_p1, {SmallButtonSize, SmallButtonSize}, SmallButtonStep, false, m_smallButtons);
    // The windows' buttons plus the settings button. The widths below add the hidden ones, one on
    // the big bar and two on the small: with 10 windows the count is 11, the big bar is 12 steps
    // wide and the small bar 13.
    const int count = int(barOrder().size()) + 1;
    m_p2->setGeometry(0, 0, (count + 1) * BigButtonStep, BigButtonHeight);
    m_p1->setGeometry(0, 0, (count + 2) * SmallButtonStep, SmallButtonSize);
    m_p1->hide();
    setCentralWidget(central);
}
// Builds the menu bar from a few local helpers. item() adds any command, windowItem() also
// registers it in m_openers, and opener() is a windowItem() whose command is run(). A new entry
// that opens a window should use one of the last two, or updateAvailable() will not know of it.
void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const char* caption, auto&& slot) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        onAction(a, &QAction::triggered, this, slot);
        return a;
    };
    // Page -1 means that no particular page is asked for; run() then keeps to the page in the
    // window's table entry, if it has one.
    auto open = [this](WindowId w, int page = -1) { return [this, w, page] { run(w, page); }; };
    // Items that open a window are disabled while that window is not part of the program.
    auto windowItem = [this, item](QMenu* menu, const char* caption, auto&& slot, WindowId window) {
        QAction* a = item(menu, caption, slot);
        m_openers.append({a, window});
        return a;
    };
    auto opener = [open, windowItem](QMenu* menu, const char* caption, WindowId w, int page = -1) {
        return windowItem(menu, caption, open(w, page), w);
    };

    QMenu* dict = bar->addMenu(QStringLiteral("字典词典"));
    opener(dict, "新华字典", WindowId::CharacterDictionary);
    // The pad hands its characters to the character dictionary, which comes first.
    windowItem(
        dict, "手写输入",
        [this] {
            run(WindowId::CharacterDictionary);
            showIfPresent(WindowId::HandwritingInput);
        },
        WindowId::HandwritingInput);
    opener(dict, "成语词典", WindowId::IdiomDictionary);
    opener(dict, "词典辞海", WindowId::WordDictionary);
    opener(dict, "英语词典", WindowId::EnglishDictionary);
    dict->addSeparator();
    // Shown directly instead of through run(), so the windows of the group are not closed first
    // and no page is selected.
    windowItem(
        dict, "查全部", [] { showIfPresent(WindowId::SearchEverything); }, WindowId::SearchEverything);
    dict->addSeparator();
    item(dict, "退出程序", [this] { exitWithConfirmation(); });

    QMenu* classic = bar->addMenu(QStringLiteral("古文词典"));
    opener(classic, "诗词大全", WindowId::Poetry);
    opener(classic, "文言文词典", WindowId::ClassicalChinese);
    opener(classic, "康熙字典", WindowId::KangxiDictionary);
    opener(classic, "古文竖排器", WindowId::LanguageTools, 4);
    classic->addSeparator();
    opener(classic, "汉字笔顺学习", WindowId::StrokeOrder);

    QMenu* more = bar->addMenu(QStringLiteral("扩展功能"));
    // These three open the same window on different pages, as does the vertical typesetter above
    // with page 4. The numbers are page indexes and do not follow the menu order.
    opener(more, "汉字转拼音", WindowId::LanguageTools, 1);
    opener(more, "五笔字典", WindowId::LanguageTools, 0);
    opener(more, "繁简体转换", WindowId::LanguageTools, 2);
    windowItem(
        more, "英汉翻译", [] { showIfPresent(WindowId::TranslationAid); }, WindowId::TranslationAid);
    more->addSeparator();
    opener(more, "近义词", WindowId::SynonymsAntonyms, 0);
    opener(more, "反义词", WindowId::SynonymsAntonyms, 1);
    more->addSeparator();
    opener(more, "名人名言", WindowId::Sayings, 0);
    opener(more, "谚语俗语", WindowId::Sayings, 1);
    opener(more, "歇后语", WindowId::TwoPartSayings);
    more->addSeparator();
    opener(more, "谜语灯谜", WindowId::Riddles);
    opener(more, "周公解梦", WindowId::DreamInterpretation);
    opener(more, "脑筋急转弯", WindowId::BrainTeasers, 0);
    opener(more, "开心辞典", WindowId::Jokes);
    opener(more, "绕口令大全", WindowId::BrainTeasers, 1);
    more->addSeparator();
    item(more, "其他附录", [this] { popUpSettings(); })->setVisible(false);

    // The reader's memory: what was looked up, and the words kept to learn.
    QMenu* memoryMenu = bar->addMenu(QStringLiteral("学习记录"));
    memoryMenu->setObjectName(QStringLiteral("menuMemory"));
    windowItem(
        memoryMenu, "查询历史", [] { showIfPresent(WindowId::History); }, WindowId::History);
    windowItem(
        memoryMenu, "生词本", [] { showIfPresent(WindowId::Notebook); }, WindowId::Notebook);
    memoryMenu->addSeparator();
    windowItem(
        memoryMenu, "中文阅读器", [] { showIfPresent(WindowId::Reader); }, WindowId::Reader);

    QMenu* settings = bar->addMenu(QStringLiteral("软件设置"));
    windowItem(
        settings, "语音引擎设置", [] { showIfPresent(WindowId::SpeechSettings); }, WindowId::SpeechSettings);
    settings->addSeparator();
    QMenu* bars = settings->addMenu(QStringLiteral("工具条设置"));
    m_bigBarItems << item(bars, "大工具条", [this] { showbar(1); });
    m_smallBarItems << item(bars, "小工具条", [this] { showbar(2); });
    addSkinItems(settings->addMenu(QStringLiteral("更换皮肤")));
    // The same menu object is also added to the tray menu, so its ticks need no synchronising
    // between the two places.
    settings->addMenu(popupMenu());
    settings->addSeparator();
    QAction* splash = settings->addAction(QStringLiteral("启动时显示启动画面"));
    splash->setObjectName(QStringLiteral("menuSplash"));
    splash->setCheckable(true);
    // Set before the connection is made; toggled fires on setChecked() too, and would otherwise
    // write the setting back on every start.
    splash->setChecked(splashShown());
    onAction(splash, &QAction::toggled, this, [](bool on) { setSplashShown(on); }); // a failure is said once

    QMenu* about = bar->addMenu(QStringLiteral("关于软件"));
    QAction* check = item(about, "检查更新", [this] { checkVersion(); });
    check->setObjectName(QStringLiteral("menuCheckUpdate"));
    offerOnlyWith(check, SiteSettings::current().online());
    offerOnlyWith(item(about, "官方网站", [] { openAddress(SiteSettings::current().homePage); }),
                  !SiteSettings::current().homePage.isEmpty());
    about->addSeparator();
    offerOnlyWith(item(about, "资助作者", [] { openAddress(SiteSettings::current().donatePage); }),
                  !SiteSettings::current().donatePage.isEmpty());
    // A QMenu does not show the hints of its actions unless told to.
    about->setToolTipsVisible(true);
    item(about, "联系作者", [this] { showContact(); });
    about->addSeparator();
    // Runs modally, and does nothing when no such dialog can be had.
    item(about, "关于墨知大辞典", [] {
        if (auto* dialog = windows::get<QDialog>(WindowId::Intro))
            dialog->exec();
    });
    // At this point the lists hold only the menu bar's own items; buildSettingsMenu() makes its
    // pair checkable itself.
    for (QAction* a : m_bigBarItems + m_smallBarItems)
        a->setCheckable(true);
}

// The pop-up behind the settings button of both bars. Its tool bar and skin items join the same
// lists as those in the menu bar, so one change updates the ticks in both.
void MainWindow::buildSettingsMenu() {
    m_settingsMenu = new QMenu(this);
    m_settingsMenu->setObjectName(QStringLiteral("settingsMenu"));
    QMenu* m = m_settingsMenu;
    onAction(m->addAction(QStringLiteral("语音设置")), &QAction::triggered, this,
             [] { showIfPresent(WindowId::SpeechSettings); });
    m->addSeparator();
    QAction* check = m->addAction(QStringLiteral("检查更新"));
    check->setObjectName(QStringLiteral("popupCheckUpdate"));
    onAction(check, &QAction::triggered, this, [this] { checkVersion(); });
    offerOnlyWith(check, SiteSettings::current().online());
    m->setToolTipsVisible(true);
    m->addSeparator();
    QAction* big = m->addAction(QStringLiteral("大工具条"));
    onAction(big, &QAction::triggered, this, [this] { showbar(1); });
    QAction* small = m->addAction(QStringLiteral("小工具条"));
    onAction(small, &QAction::triggered, this, [this] { showbar(2); });
    big->setCheckable(true);
    small->setCheckable(true);
    m_bigBarItems << big;
    m_smallBarItems << small;
    m->addSeparator();
    addSkinItems(m);
    m->addSeparator();
    onAction(m->addAction(QStringLiteral("退出程序")), &QAction::triggered, this, [this] { exitWithConfirmation(); });
}

// Called once for each menu that offers skins, and each call appends its own actions to
// m_skinItems. A click makes Qt toggle just the clicked action; cpifu() then sets the ticks in
// both menus anew. That also restores the tick when the skin already in use is clicked.
void MainWindow::addSkinItems(QMenu* menu) {
    for (const SkinItem& s : kSkins) {
        QAction* a = menu->addAction(QString::fromUtf8(s.caption));
        a->setCheckable(true);
        // Read back by checkSkinItems() to tell which skin the action stands for.
        a->setData(s.number);
        onAction(a, &QAction::triggered, this, [this, n = s.number] {
            loadSkin(skinFile(QString::number(n)));
            cpifu(n);
        });
        m_skinItems << a;
    }
}

void MainWindow::buildTray() {
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    auto item = [this](const char* caption, auto&& slot) {
        QAction* a = m_trayMenu->addAction(QString::fromUtf8(caption));
        onAction(a, &QAction::triggered, this, slot);
        return a;
    };
    // Registers the item along with its command. The entries below that show a window without
    // run() are added to m_openers by hand for the same reason.
    auto opener = [this, item](const char* caption, WindowId w) {
        m_openers.append({item(caption, [this, w] { run(w); }), w});
    };
    opener("近义反义", WindowId::SynonymsAntonyms);
    opener("汉字笔顺", WindowId::StrokeOrder);
    opener("拼音五笔", WindowId::LanguageTools);
    m_trayMenu->addSeparator();
    opener("英语词典", WindowId::EnglishDictionary);
    m_trayMenu->addSeparator();
    opener("古典文学", WindowId::LiteratureLibrary);
    opener("诗词大全", WindowId::Poetry);
    m_trayMenu->addSeparator();
    opener("词典辞海", WindowId::WordDictionary);
    opener("成语词典", WindowId::IdiomDictionary);
    opener("新华字典", WindowId::CharacterDictionary);
    m_openers.append({item("查全部", [] { showIfPresent(WindowId::SearchEverything); }), WindowId::SearchEverything});
    m_trayMenu->addMenu(popupMenu());
    m_trayMenu->addSeparator();
    m_openers.append({item("查询历史", [] { showIfPresent(WindowId::History); }), WindowId::History});
    m_openers.append({item("生词本", [] { showIfPresent(WindowId::Notebook); }), WindowId::Notebook});
    m_openers.append({item("中文阅读器", [] { showIfPresent(WindowId::Reader); }), WindowId::Reader});
    m_trayMenu->addSeparator();
    m_openers.append({item("语音设置", [] { showIfPresent(WindowId::SpeechSettings); }), WindowId::SpeechSettings});
    m_trayMenu->addSeparator();
    // Leaves without asking, unlike the exit items of the other menus, which go through
    // exitWithConfirmation().
    item("退出程序", [this] { emit quitRequested(); });

    m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/images/mozhi.png")), this);
    m_tray->setObjectName(QStringLiteral("tray"));
    m_tray->setToolTip(appTitle());
    // The tray icon does not take ownership of the menu, which is why the menu is created as a
    // child of the window.
    m_tray->setContextMenu(m_trayMenu);
    onAction(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons are ignored here; a request for the context menu is served by the menu set
        // above.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            showOnly(this);
    });
    m_tray->show();
}

// Watcher and menu are created together, so asking for the menu first makes sure the watcher
// exists.
SelectionWatcher* MainWindow::selectionWatcher() {
    popupMenu();
    return m_watcher;
}

// Creates the menu on the first call and returns the same one afterwards, since the menu bar, the
// tray and selectionWatcher() all ask for it. The ticks are the working state: they start from the
// watcher's settings, and each click turns the whole set back into settings.
QMenu* MainWindow::popupMenu() {
    if (m_popupMenu)
        return m_popupMenu;
    m_watcher = new SelectionWatcher(this);
    m_popupMenu = new QMenu(QStringLiteral("取词"), this);
    m_popupMenu->setObjectName(QStringLiteral("popupMenu"));
    m_popupMenu->setToolTipsVisible(true);
    auto add = [this](const char* caption, const char* name, QActionGroup* group = nullptr) {
        QAction* a = m_popupMenu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        if (group)
            group->addAction(a);
        return a;
    };
    QAction* on = add("开启取词", "popupOn");
    m_popupMenu->addSeparator();
    // An action group is exclusive by default, so exactly one source can be chosen by clicking;
    // the keys below work the same way.
    auto* sources = new QActionGroup(m_popupMenu);
    QAction* selection = add("选中文字即取词", "popupSelection", sources);
    QAction* clipboard = add("复制文字时取词", "popupClipboard", sources);
    // The item stays visible but disabled, with the reason as its hint.
    if (!SelectionWatcher::selectionWatchable()) {
        selection->setEnabled(false);
        selection->setToolTip(SelectionWatcher::whyNoSelection());
    }
    m_popupMenu->addSeparator();
    auto* keys = new QActionGroup(m_popupMenu);
    const QList<std::pair<QAction*, Qt::KeyboardModifier>> modifiers = {
        {add("无需按键", "popupNoKey", keys), Qt::NoModifier},
        {add("须按住 Ctrl 键", "popupCtrl", keys), Qt::ControlModifier},
        {add("须按住 Alt 键", "popupAlt", keys), Qt::AltModifier},
        {add("须按住 Shift 键", "popupShift", keys), Qt::ShiftModifier},
    };
    const PopupSettings& s = m_watcher->settings();
    on->setChecked(s.enabled);
    (s.source == PopupSettings::Source::Selection ? selection : clipboard)->setChecked(true);
    // If the settings hold a modifier that is not in the list, none of the keys is ticked.
    for (const auto& [action, modifier] : modifiers)
        action->setChecked(modifier == s.modifier);
    // Builds the settings afresh from all ticks instead of changing one field, so it need not know
    // which item was clicked. With no key ticked, the modifier keeps the default of PopupSettings.
    // The captures are copies, as the lambda outlives this function.
    auto apply = [this, on, clipboard, modifiers] {
        PopupSettings chosen;
        chosen.enabled = on->isChecked();
        chosen.source = clipboard->isChecked() ? PopupSettings::Source::Clipboard : PopupSettings::Source::Selection;
        for (const auto& [action, modifier] : modifiers)
            if (action->isChecked())
                chosen.modifier = modifier;
        m_watcher->setSettings(chosen);
    };
    // Connected after the ticks are set, and to triggered, which setChecked() does not emit, so
    // building the menu changes no settings. The loop also meets the separators, which cannot be
    // clicked.
    for (QAction* a : m_popupMenu->actions())
        onAction(a, &QAction::triggered, this, apply);
    return m_popupMenu;
}

void MainWindow::buildSearchBox() {
    m_searchBox = new QLineEdit(menuBar());
    m_searchBox->setObjectName(QStringLiteral("searchAll"));
    m_searchBox->setPlaceholderText(QStringLiteral("查全部：汉字、拼音、英文"));
    m_searchBox->setToolTip(QStringLiteral("在所有词典中查找；↑↓ 选择，回车打开"));
    m_searchBox->setClearButtonEnabled(true);
    m_searchBox->setMinimumWidth(180);
    // The box keeps the focus while results are listed in another window, so keys meant for that
    // list have to be caught here; see eventFilter().
    m_searchBox->installEventFilter(this);
    menuBar()->setCornerWidget(m_searchBox, Qt::TopRightCorner);
    onAction(m_searchBox, &QLineEdit::textChanged, this, [this](const QString& text) { searchFromBox(text); });
}

void MainWindow::searchFromBox(const QString& text) {
    auto* window = windows::get<SearchEverythingWindow>(WindowId::SearchEverything);
    if (!window)
        return;
    // Passed on even when the text is empty, so that the search window follows when the box is
    // cleared. Only opening the window depends on there being text.
    window->search(text);
    // A window already on view is left where it is, so one the user has moved does not jump back
    // at the next character.
    if (text.trimmed().isEmpty() || window->isVisible())
        return;
    // Below the main window, the typing staying in the box.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    // QRect's bottom is its last row inside: a frame with top 4 and height 120 has its bottom at
    // 123, which puts the window at 127.
    window->move(frameGeometry().bottomLeft() + QPoint(0, 4));
    window->show();
    // Cleared again so that a later opening, from a menu for instance, may take the focus as
    // usual.
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

// Offers each key press in the search box to the search window first. A key it uses is stopped
// here and does not reach the box; the rest is typed as usual.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_searchBox && event->type() == QEvent::KeyPress &&
        steerSearchWindow(windows::get<SearchEverythingWindow>(WindowId::SearchEverything), event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::popUpSettings() {
    // Opens slightly left of and below the pointer: at (400, 20) the corner asked for is (370,
    // 32). popup() returns at once, without waiting for a choice.
    m_settingsMenu->popup(QCursor::pos() + QPoint(-30, 12));
}

// Opens a window by the rules of its table entry. The entry's page is selected before the window
// is shown and the caller's page after it, so the caller's choice wins; windows that are not a
// PagedWindow ignore both.
void MainWindow::run(WindowId window, int page) {
    const std::optional<Opening> opening = windowEntry(window).opening;
    QWidget* w = windows::find(window);
    if (!w || !opening) // not part of this build, or not opened from here
        return;
    // Has to come before the window is shown: if it belongs to the group itself, closing
    // afterwards would take it away again.
    if (opening->hidesGroup)
        closeall();
    auto* paged = dynamic_cast<PagedWindow*>(w);
    if (paged && opening->page >= 0)
        paged->selectPage(opening->page);
    if (opening->restores)
        restoreAndShow(w);
    else
        showOnly(w);
    if (paged && page >= 0)
        paged->selectPage(page);
}

// Compares each registered control with the windows present at the moment of the call, so it has
// to be called again once that set changes. Without a Suite a control is still disabled, but gets
// no reason.
void MainWindow::updateAvailable() {
    const Suite* suite = Suite::instance();
    for (const auto& [control, window] : std::as_const(m_openers)) {
        const bool present = windows::find(window) != nullptr;
        // A window left out for its content says why in the hint of whatever would open it.
        const QString why = present || !suite ? QString() : suite->unavailable(window);
        // The list mixes tool buttons and menu actions as plain objects, so the type is found out
        // here.
        if (auto* button = qobject_cast<QToolButton*>(control)) {
            button->setEnabled(present);
            if (!why.isEmpty())
                button->setToolTip(QStringLiteral("暂不能使用：") + why);
        } else if (auto* action = qobject_cast<QAction*>(control)) {
            action->setEnabled(present);
            if (!why.isEmpty()) {
                action->setToolTip(QStringLiteral("暂不能使用：") + why);
                action->setStatusTip(action->toolTip());
                // An action does not know whether its menu shows hints, so they are switched on in
                // every menu that contains it.
                for (QObject* menu : action->associatedObjects())
                    if (auto* m = qobject_cast<QMenu*>(menu))
                        m->setToolTipsVisible(true);
            }
        }
    }
}

// Closes only windows marked as part of the group. Entries whose window is absent give null and
// are passed over.
void MainWindow::closeall() {
    for (const WindowEntry& entry : windowTable())
        if (QWidget* w = entry.inGroup ? windows::find(entry.id) : nullptr)
            w->close();
}

// Switches to the big bar for kind 1 and to the small one for any other value, then fits the
// window to it. Both button lists must be filled: the settings button alone provides the first
// entry, but the small bar also reads the second, so at least one window has to be in the bar
// order.
void MainWindow::showbar(int kind, bool remember) {
    // A minimised or maximised window would not take the size set at the end.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    int width = 0;
    if (kind == 1) {
        m_p1->hide();
        m_p2->show();
        m_barHeight = m_bigButtons.first()->height();
        width = 18 * m_bigButtons.first()->width() - 28;
    } else {
        m_p2->hide();
        m_p1->show();
        m_barHeight = m_smallButtons.first()->height();
        // Measures the distance between two neighbours rather than a button's width, so any gap is
        // included. A step of 30 would give 18 * 30 + 10 = 550.
        width = 18 * (m_smallButtons.at(1)->x() - m_smallButtons.at(0)->x()) + 10;
    }
    m_kind = kind == 1 ? 1 : 2;
    // Sets every copy of the item, since the click toggled only one, and puts back the tick when
    // the bar already in use is chosen again.
    for (QAction* a : std::as_const(m_bigBarItems))
        a->setChecked(m_kind == 1);
    for (QAction* a : std::as_const(m_smallBarItems))
        a->setChecked(m_kind == 2);
    setClientSize(width, m_barHeight);
    if (remember)
        ttsini::writeInt(QStringLiteral("set"), QStringLiteral("tool"), kind); // a failure is ignored
}

// Fixes the height by making minimum and maximum equal, while the width stays free. A bar of 60
// under a menu bar of 24 gives 84. The size hint is used because the menu bar may not have been
// laid out yet when the constructor gets here.
void MainWindow::setClientSize(int width, int height) {
    const int total = height + menuBar()->sizeHint().height();
    setMinimumHeight(total);
    setMaximumHeight(total);
    centralWidget()->setFixedHeight(height);
    resize(width, total);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The window may change width but never height.
    const int total = m_barHeight + menuBar()->sizeHint().height();
    // The comparison also ends the recursion: resize() brings another resize event, which then
    // finds the right height.
    if (height() != total)
        resize(width(), total);
}

void MainWindow::placeOnScreen() {
    // Centred at the top of the work area, its frame 4 pixels down; once shown, the window is
    // fitted again as soon as its frame is known, so the title bar is never above the screen.
    const QRect area = platform::screen().available();
    // Offsets from the work area's own corner, so a panel at the top is respected: with an area
    // 1920 wide starting at y 30, a window 900 wide goes to (510, 34).
    move(area.x() + (area.width() - width()) / 2, area.y() + 4);
}

void MainWindow::checkSkinItems(int number) {
    for (QAction* a : std::as_const(m_skinItems))
        a->setChecked(a->data().toInt() == number);
}

// Ticks and stores a skin but does not load it. At start only checkSkinItems() is used, so
// starting the program does not rewrite the setting.
void MainWindow::cpifu(int number) {
    checkSkinItems(number);
    ttsini::writeString(QStringLiteral("set"), QStringLiteral("pifu"), QString::number(number)); // failure ignored
}

void MainWindow::exitWithConfirmation() {
    if (askYesNo(this, appTitle(), QStringLiteral("确定要退出吗?")))
        emit quitRequested();
}

QString MainWindow::contactText(const SiteSettings& s) {
    // Only the lines this installation has; empty "作者QQ:" lines tell the user nothing.
    QStringList lines;
    if (!s.qq.isEmpty())
        lines << QStringLiteral("作者QQ: ") + s.qq;
    if (!s.email.isEmpty())
        lines << QStringLiteral("邮箱: ") + s.email + QStringLiteral("　　");
    if (!s.web.isEmpty())
        lines << QStringLiteral("网站: ") + s.web;
    // A message is still given when nothing is configured, so the command never opens an empty
    // box.
    if (lines.isEmpty())
        return QStringLiteral("暂无作者的联系方式。");
    return lines.join(QStringLiteral("\r\n\r\n")) + QStringLiteral("\r\n");
}

void MainWindow::showContact() {
    inform(this, contactText(SiteSettings::current()));
}

void MainWindow::checkVersion() {
    const SiteSettings& site = SiteSettings::current();
    // The window waits for the answer; a second request while it waits would nest a second wait.
    if (!site.online() || m_checking)
        return;
    // Set before the wait, because events keep being handled during it and the menu items can be
    // clicked again.
    m_checking = true;
    const std::optional<QString> answer =
        web::fetchWaiting(*network(), QUrl(site.address(online::kVersionPath)), web::clientUserAgent(), s_checkLimitMs);
    m_checking = false;
    QCoreApplication::processEvents();
    // No answer and an answer without a readable number are treated alike: both end with the
    // network message, and the home page is not opened.
    const std::optional<int> version = answer ? online::parseVersion(*answer) : std::nullopt;
    if (!version) {
        plainMessage(this, online::kNetworkText);
        return;
    }
    // The comparison is strict, so a version equal to the threshold counts as up to date. The home
    // page follows either message.
    plainMessage(this, *version > online::kMenuThreshold ? online::kNewVersionText : online::kUpToDateText);
    openAddress(SiteSettings::current().homePage);
}

// Static, so a limit set through setVersionCheckLimit() applies to every later check in the
// process, in milliseconds.
int MainWindow::s_checkLimitMs = online::kMenuCheckLimitMs;

void MainWindow::setVersionCheckLimit(int ms) {
    s_checkLimitMs = ms;
}

// Created at first use and owned by the window; the version check and the activation ping share
// it.
QNetworkAccessManager* MainWindow::network() {
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}

// Does nothing unless a server is configured. The first-run date is appended to the path, and is
// empty when the first-run steps failed or could not open their key.
void MainWindow::sendActivationPing() {
    const SiteSettings& site = SiteSettings::current();
    if (site.online())
        web::ping(*network(), QUrl(site.address(online::kActivationPingPath + m_firstRunDate)), web::clientUserAgent());
}

void MainWindow::hideToTray() {
    // The group's windows are separate from this one, so hiding only the main window would leave
    // them on the screen.
    closeall();
    hide();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window never closes itself: it asks, ends the program or hides to the tray.
    event->ignore();
    const int quit = ttsini::readInt(QStringLiteral("quren"), QStringLiteral("quit"), 0);
    const int noask = ttsini::readInt(QStringLiteral("quren"), QStringLiteral("noask"), 0);
    // Without a notification area a hidden program could never be brought back: a remembered
    // "hide" is not honoured there, and the question offers only to end the program.
    const bool tray = platform::screen().hasTray();
    // A remembered answer needs noask set; quit then says which one it was. With noask 1 and quit
    // 0 but no tray, both of the first two branches fail and the dialog is shown after all. With
    // nothing stored both are 0, which also leads to the dialog.
    if (noask != 0 && quit != 0) {
        emit quitRequested();
    } else if (noask != 0 && tray) {
        hideToTray();
    } else if (auto* dialog = windows::get<QDialog>(WindowId::Exit)) {
        // Its result is not looked at here; the dialog has to carry out the user's choice itself.
        dialog->exec();
    } else if (tray) {
        hideToTray();
    } else {
        exitWithConfirmation();
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; the second test
    // lets only the gain through, so each return to the window pings once and emits the signal.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        sendActivationPing();
        emit activated();
    }
}

} // namespace mozhi
