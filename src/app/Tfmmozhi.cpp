/*
 * Builds the main window: two alternative button bars, a menu bar, a settings pop-up and a tray
 * icon, all acting on one set of hidden windows. An Action chosen in any of them goes to run(),
 * which looks up its target and shows that window. Controls tied to a window are collected in
 * m_openers while they are made, and updateAvailable() later enables or disables them from the
 * window table. Bar kind, skin and closing behaviour are kept through ttsini. Ending the program
 * is only asked for, with the quitRequested signal.
 */
#include "app/Tfmmozhi.h"

#include "common/Action.h"
#include "common/SiteSettings.h"
#include "app/FirstRun.h"
#include "app/OnlineServices.h"
#include "app/Skins.h"
#include "app/WebClient.h"
#include "common/TtsIni.h"
#include "common/Platform.h"
#include "common/SuiteWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QSystemTrayIcon>
#include <QToolButton>

namespace mozhi {

namespace {

using Action = Tfmmozhi::Action;

// The texts are UTF-8 literals, which makeButton() converts; key must stay Latin-1 because it goes
// into the picture path and object name through QLatin1String.
struct BarButton {
    const char* key; // picture and object name
    const char* caption;
    const char* hint;
    Action action;
};

// The big tool bar, left to right.
const BarButton kBigBar[] = {
    {"zi", "新华字典", "新华字典", Action::Zi},
    {"chengyu", "成语词典", "成语词典", Action::Chengyu},
    {"cidian", "词典辞海", "汉语词典辞海", Action::Cidian},
    {"poetry", "诗词大全", "诗词大全", Action::Poetry},
    {"literature", "古典文学", "中国古典文学", Action::Literature},
    {"english", "英语词典", "英语词典", Action::English},
    {"pywb", "拼音五笔", "拼音五笔", Action::Pywb},
    {"stroke", "汉字笔顺", "汉字笔顺", Action::Stroke},
    {"kangxi", "康熙字典", "康熙字典", Action::Kangxi},
    {"guyu", "古汉语词", "古汉语词", Action::Guyu},
    {"jinyi", "近义反义", "近义反义", Action::Jinyi},
    {"mingyan", "名言谚语", "名言谚语", Action::Mingyan},
    {"xhy", "歇后语", "歇后语", Action::Xhy},
    {"miyu", "谜语灯谜", "谜语灯谜", Action::Miyu},
    {"meng", "周公解梦", "周公解梦", Action::Meng},
    {"naojin", "急转弯", "脑筋急转弯+绕口令", Action::Naojin},
    {"xiaohua", "开心辞典", "笑话大全", Action::Xiaohua},
    {"settings", "软件设置", "辞典设置", Action::Settings},
};

// The small tool bar, left to right (hints only).
const BarButton kSmallBar[] = {
    {"zi", "", "新华字典", Action::Zi},
    {"chengyu", "", "成语词典", Action::Chengyu},
    {"cidian", "", "汉语词典", Action::Cidian},
    {"poetry", "", "诗词大全", Action::Poetry},
    {"literature", "", "中国古典文学", Action::Literature},
    {"english", "", "英语词典", Action::English},
    {"pywb", "", "拼音五笔", Action::Pywb},
    {"stroke", "", "汉字笔顺", Action::Stroke},
    {"kangxi", "", "康熙字典", Action::Kangxi},
    {"guyu", "", "古汉语词", Action::Guyu},
    {"jinyi", "", "近义反义", Action::Jinyi},
    {"mingyan", "", "名言谚语", Action::Mingyan},
    {"xhy", "", "歇后语", Action::Xhy},
    {"miyu", "", "谜语灯谜", Action::Miyu},
    {"meng", "", "周公解梦", Action::Meng},
    {"naojin", "", "脑筋急转弯+绕口令", Action::Naojin},
    {"xiaohua", "", "开心辞典", Action::Xiaohua},
    {"settings", "", "更换皮肤", Action::Settings},
};

// How run() brings up a window: closeFirst closes the closeall() group beforehand, and restore
// picks restoreAndShow() instead of showInFront().
struct Target {
    WindowId window;
    bool closeFirst;
    bool restore;
    int page; // selected before showing; -1 none
};

// Used twice: run() takes the whole Target, while the builders take only its window to fill
// m_openers. Pywb, for instance, yields {pywb, true, false, 1}: close the group, select page 1,
// then show in front without restoring.
Target targetOf(Action a)
{
    using enum WindowId;
    // Without a default case, a compiler that warns about switches over enums can report an Action
    // added without a target.
    switch (a) {
    case Action::Zi: return {zid, true, true, -1};
    case Action::Chengyu: return {chengyu, true, true, -1};
    case Action::Cidian: return {cidan, true, true, -1};
    case Action::English: return {endan, true, true, -1};
    case Action::Poetry: return {sici, true, true, -1};
    case Action::Literature: return {gdwx, true, true, -1};
    case Action::Pywb: return {pywb, true, false, 1};
    // The one target that leaves the other windows open.
    case Action::Stroke: return {xuexi, false, false, -1};
    case Action::Kangxi: return {kangxi, true, false, -1};
    case Action::Guyu: return {guyu, true, false, -1};
    case Action::Jinyi: return {jinyi, true, false, -1};
    case Action::Mingyan: return {mingyan, true, true, -1};
    case Action::Xhy: return {xhy, true, true, -1};
    case Action::Miyu: return {miyu, true, false, -1};
    case Action::Meng: return {meng, true, false, -1};
    case Action::Naojin: return {naojin, true, false, -1};
    case Action::Xiaohua: return {xiaohua, true, false, -1};
    case Action::Settings: break;
    }
    // WindowId::count stands for "no window"; updateAvailable() tests for it before searching the
    // table.
    return {count, false, false, -1};
}

// The number, not the position in the table, identifies a skin: it selects the skin file and is
// what cpifu() stores.
struct SkinItem {
    const char* caption;
    int number;
};

// Menu order differs from number order, so entries are matched by number and can be moved freely.
const SkinItem kSkins[] = {{"默认蓝", 1}, {"淡青灰", 7}, {"W-P-8", 8}, {"宝石绿", 2},
                           {"太空灰", 3}, {"雪山白", 4}, {"神秘X", 5}, {"哈那综", 6}};

QIcon barIcon(const char* key) { return QIcon(QStringLiteral(":/images/bar/%1.png").arg(QLatin1String(key))); }

// The bar becomes the button's parent and owner. There is no layout: left is a pixel offset within
// the bar, so the caller spaces the buttons.
QToolButton* makeButton(QWidget* bar, const BarButton& b, QSize size, int left, bool withCaption)
{
    auto* button = new QToolButton(bar);
    // The bar needs its object name before this runs; p2 and key "zi" give "p2_zi".
    button->setObjectName(QStringLiteral("%1_%2").arg(bar->objectName(), QLatin1String(b.key)));
    button->setAutoRaise(true);
    button->setIcon(barIcon(b.key));
    button->setToolTip(QString::fromUtf8(b.hint));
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
// Counterpart of restoreAndShow() for targets whose restore is false; the tray icon uses it for
// the main window too.
void showOnly(QWidget* w) { windows::showInFront(w); }

} // namespace

// The builders come before the settings are applied, because showbar() measures the finished
// buttons and ticks the finished menu items.
Tfmmozhi::Tfmmozhi(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fmmozhi"));
    setWindowTitle(QStringLiteral("墨知大辞典 V3.1 － 最墨知最受欢迎的大辞典"));
    setWindowIcon(QIcon(QStringLiteral(":/images/mozhi.png")));
    buildToolBars();
    buildMenus();
    buildSettingsMenu();
    buildTray();

    // An exception from reading settings, loading the skin or the first-run steps ends in the
    // small bar, so the window is still built with a valid size.
    try {
        // With nothing stored, the defaults give the big bar and skin 1.
        const int tool = ttsini::readInt(QStringLiteral("set"), QStringLiteral("tool"), 1);
        const QString pifu = ttsini::readString(QStringLiteral("set"), QStringLiteral("pifu"), QStringLiteral("1"));
        if (!loadSkin(skinFile(pifu)))
            resetSkin(); // a missing or broken skin: the plain look, unreported
        // A narrow screen overrides the stored kind, and showbar(2) then stores 2 in its place.
        if (platform::screen().size().width() <= NarrowScreen)
            showbar(2);
        else
            showbar(tool);
        // The returned date is kept for sendActivationPing(), which appends it to the address.
        m_firstRunDate = runFirstRunSteps(platform::clock().now().date(), SiteSettings::current().lookupPage,
                                          [this] { askShortcut(this); });
    } catch (...) {
        showbar(2);
    }
    // Placed last, since centring needs the width that showbar() has set on either path.
    placeOnScreen();
}

Tfmmozhi::~Tfmmozhi() = default;

// Both bars lie at the origin of the same central widget and only one is visible at a time;
// showbar() switches between them.
void Tfmmozhi::buildToolBars()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    m_p2 = new QWidget(central);
    m_p2->setObjectName(QStringLiteral("p2"));
    m_p1 = new QWidget(central);
    m_p1->setObjectName(QStringLiteral("p1"));

    int i = 0;
    for (const BarButton& b : kBigBar) {
        // The n-th button, counted from 0, stands at n * BigButtonStep; i ends at 18 and so gives
        // the hidden extra button the next place.
        QToolButton* button = makeButton(m_p2, b, {BigButtonWidth, BigButtonHeight}, i++ * BigButtonStep, true);
        onAction(button, &QToolButton::clicked, this, [this, a = b.action] { run(a); });
        if (b.action != Action::Settings) // the settings pop-up, not a window
            m_openers.append({button, targetOf(b.action).window});
        // showbar() takes its measurements from this list, so it must hold at least one button.
        m_bigButtons << button;
    }
    // The extra button exists but is not part of this release.
    QToolButton* extra = makeButton(m_p2, {"fulu", "其他附录", "其他附录", Action::Settings},
                                    {BigButtonWidth, BigButtonHeight}, i * BigButtonStep, true);
    // It is left out of m_bigButtons and m_openers and has no click handler, so no later step
    // touches it.
    extra->hide();

    i = 0;
    for (const BarButton& b : kSmallBar) {
        QToolButton* button = makeButton(m_p1, b, {SmallButtonSize, SmallButtonSize}, i++ * SmallButtonStep, false);
        onAction(button, &QToolButton::clicked, this, [this, a = b.action] { run(a); });
        if (b.action != Action::Settings) // the settings pop-up, not a window
            m_openers.append({button, targetOf(b.action).window});
        m_smallButtons << button;
    }
    for (const BarButton& b : {BarButton{"chunlian", "", "春联对联", Action::Settings},
                               BarButton{"fulu", "", "附录", Action::Settings}}) {
        makeButton(m_p1, b, {SmallButtonSize, SmallButtonSize}, i++ * SmallButtonStep, false)->hide();
    }
    // Room for the hidden buttons is included: 18 + 1 steps here, 18 + 2 on the small bar. The
    // window itself is sized separately in showbar().
    m_p2->setGeometry(0, 0, int(std::size(kBigBar) + 1) * BigButtonStep, BigButtonHeight);
    m_p1->setGeometry(0, 0, int(std::size(kSmallBar) + 2) * SmallButtonStep, SmallButtonSize);
    m_p1->hide();
    setCentralWidget(central);
}

// Three helpers build on each other: item adds and connects, windowItem also records the item in
// m_openers, and opener derives both the slot and the window from an Action.
void Tfmmozhi::buildMenus()
{
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const char* caption, auto&& slot) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        onAction(a, &QAction::triggered, this, slot);
        return a;
    };
    // The action and page are captured by value because the slot runs long after this method has
    // returned. Page -1 keeps the target's own page.
    auto open = [this](Action a, int page = -1) { return [this, a, page] { run(a, page); }; };
    // Items that open a window are disabled while that window is not part of the program.
    auto windowItem = [this, item](QMenu* menu, const char* caption, auto&& slot, WindowId window) {
        QAction* a = item(menu, caption, slot);
        m_openers.append({a, window});
        return a;
    };
    // Taking the window from targetOf() keeps the item's enabled state in step with the window
    // that run() will open.
    auto opener = [open, windowItem](QMenu* menu, const char* caption, Action a, int page = -1) {
        return windowItem(menu, caption, open(a, page), targetOf(a).window);
    };

    QMenu* dict = bar->addMenu(QStringLiteral("字典词典"));
    opener(dict, "新华字典", Action::Zi);
    // The pad hands its characters to the character dictionary, which comes first.
    windowItem(
        dict, "手写输入",
        [this] {
            // If the character dictionary is absent, run() returns without effect and the pad
            // still opens, as this item depends on shouxie alone.
            run(Action::Zi);
            showIfPresent(WindowId::shouxie);
        },
        WindowId::shouxie);
    opener(dict, "成语词典", Action::Chengyu);
    opener(dict, "词典辞海", Action::Cidian);
    opener(dict, "英语词典", Action::English);
    dict->addSeparator();
    item(dict, "退出程序", [this] { exitWithConfirmation(); });

    QMenu* classic = bar->addMenu(QStringLiteral("古文词典"));
    opener(classic, "诗词大全", Action::Poetry);
    opener(classic, "文言文词典", Action::Guyu);
    opener(classic, "康熙字典", Action::Kangxi);
    // Page 4 wins over the target's page 1, because run() selects the caller's page last.
    opener(classic, "古文竖排器", Action::Pywb, 4);
    classic->addSeparator();
    opener(classic, "汉字笔顺学习", Action::Stroke);

    QMenu* more = bar->addMenu(QStringLiteral("扩展功能"));
    opener(more, "汉字转拼音", Action::Pywb, 1);
    opener(more, "五笔字典", Action::Pywb, 0);
    opener(more, "繁简体转换", Action::Pywb, 2);
    windowItem(more, "英汉翻译", [] { showIfPresent(WindowId::fanyi); }, WindowId::fanyi);
    more->addSeparator();
    opener(more, "近义词", Action::Jinyi, 0);
    opener(more, "反义词", Action::Jinyi, 1);
    more->addSeparator();
    opener(more, "名人名言", Action::Mingyan, 0);
    opener(more, "谚语俗语", Action::Mingyan, 1);
    opener(more, "歇后语", Action::Xhy);
    more->addSeparator();
    opener(more, "谜语灯谜", Action::Miyu);
    opener(more, "周公解梦", Action::Meng);
    opener(more, "脑筋急转弯", Action::Naojin, 0);
    opener(more, "开心辞典", Action::Xiaohua);
    opener(more, "绕口令大全", Action::Naojin, 1);
    more->addSeparator();
    // Settings maps to WindowId::count, so updateAvailable() also keeps this hidden item disabled.
    opener(more, "其他附录", Action::Settings)->setVisible(false);

    QMenu* settings = bar->addMenu(QStringLiteral("软件设置"));
    windowItem(settings, "语音引擎设置", [] { showIfPresent(WindowId::tts); }, WindowId::tts);
    settings->addSeparator();
    QMenu* bars = settings->addMenu(QStringLiteral("工具条设置"));
    // Kept in a list because the pop-up adds a second item for the same bar; showbar() ticks both
    // together.
    m_bigBarItems << item(bars, "大工具条", [this] { showbar(1); });
    m_smallBarItems << item(bars, "小工具条", [this] { showbar(2); });
    addSkinItems(settings->addMenu(QStringLiteral("更换皮肤")));

    QMenu* about = bar->addMenu(QStringLiteral("关于软件"));
    QAction* check = item(about, "检查更新", [this] { checkVersion(); });
    check->setObjectName(QStringLiteral("menuCheckUpdate"));
    item(about, "官方网站", [] { openAddress(SiteSettings::current().homePage); });
    about->addSeparator();
    item(about, "资助作者", [] { openAddress(SiteSettings::current().donatePage); });
    item(about, "联系作者", [this] { showContact(); });
    about->addSeparator();
    // This item is not in m_openers: it stays enabled when form3 is absent, and choosing it then
    // does nothing.
    item(about, "关于墨知大辞典", [] {
        if (auto* dialog = windows::get<QDialog>(WindowId::form3))
            dialog->exec();
    });
    // Only the menu bar's items are in the lists at this point; buildSettingsMenu() runs later and
    // makes its own two checkable.
    for (QAction* a : m_bigBarItems + m_smallBarItems)
        a->setCheckable(true);
}

// run() pops this menu up for Action::Settings. Its bar and skin items join the lists filled by
// buildMenus(), so ticks agree in both places.
void Tfmmozhi::buildSettingsMenu()
{
    m_settingsMenu = new QMenu(this);
    m_settingsMenu->setObjectName(QStringLiteral("settingsMenu"));
    QMenu* m = m_settingsMenu;
    onAction(m->addAction(QStringLiteral("语音设置")), &QAction::triggered, this, [] { showIfPresent(WindowId::tts); });
    m->addSeparator();
    QAction* check = m->addAction(QStringLiteral("检查更新"));
    check->setObjectName(QStringLiteral("popupCheckUpdate"));
    onAction(check, &QAction::triggered, this, [this] { checkVersion(); });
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

// Called once for the menu bar and once for the pop-up, so m_skinItems holds two actions for each
// skin number.
void Tfmmozhi::addSkinItems(QMenu* menu)
{
    for (const SkinItem& s : kSkins) {
        QAction* a = menu->addAction(QString::fromUtf8(s.caption));
        a->setCheckable(true);
        a->setData(s.number);
        onAction(a, &QAction::triggered, this, [this, n = s.number] {
            loadSkin(skinFile(QString::number(n)));
            cpifu(n);
            // The click toggled only its own action and cpifu() has just cleared all ticks, so
            // both actions with this number are ticked here. Choosing 3 in the pop-up thus ticks 3
            // in the menu bar as well.
            for (QAction* item : std::as_const(m_skinItems))
                if (item->data().toInt() == n)
                    item->setChecked(true);
        });
        m_skinItems << a;
    }
}

// The tray menu reaches the same windows through run(), and its openers join m_openers, so they
// are enabled and disabled together with the buttons.
void Tfmmozhi::buildTray()
{
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("trayMenu"));
    auto item = [this](const char* caption, auto&& slot) {
        QAction* a = m_trayMenu->addAction(QString::fromUtf8(caption));
        onAction(a, &QAction::triggered, this, slot);
        return a;
    };
    auto opener = [this, item](const char* caption, Action a) {
        m_openers.append({item(caption, [this, a] { run(a); }), targetOf(a).window});
    };
    opener("近义反义", Action::Jinyi);
    opener("汉字笔顺", Action::Stroke);
    opener("拼音五笔", Action::Pywb);
    m_trayMenu->addSeparator();
    opener("英语词典", Action::English);
    m_trayMenu->addSeparator();
    opener("古典文学", Action::Literature);
    opener("诗词大全", Action::Poetry);
    m_trayMenu->addSeparator();
    opener("词典辞海", Action::Cidian);
    opener("成语词典", Action::Chengyu);
    opener("新华字典", Action::Zi);
    m_trayMenu->addSeparator();
    m_openers.append({item("语音设置", [] { showIfPresent(WindowId::tts); }), WindowId::tts});
    m_trayMenu->addSeparator();
    // Unlike the menu bar and the pop-up, the tray quits without asking.
    item("退出程序", [this] { emit quitRequested(); });

    m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/images/mozhi.png")), this);
    m_tray->setObjectName(QStringLiteral("tray"));
    m_tray->setToolTip(appTitle());
    m_tray->setContextMenu(m_trayMenu);
    onAction(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as a context click, are left to the menu set above.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            showOnly(this);
    });
    m_tray->show();
}

// The page argument is the caller's choice and -1 means none; it is separate from the target's own
// page, and both may be applied in one call.
void Tfmmozhi::run(Action action, int page)
{
    if (action == Action::Settings) {
        // Opens 30 pixels left of and 12 below the pointer: a click at (500, 20) puts the menu at
        // (470, 32).
        m_settingsMenu->popup(QCursor::pos() + QPoint(-30, 12));
        return;
    }
    const Target t = targetOf(action);
    // Looked up before closeall(), so choosing an absent window leaves the open ones alone.
    QWidget* w = windows::find(t.window);
    if (!w) // not part of this build
        return;
    // Has to precede the showing, or a target that belongs to the group would be closed again at
    // once.
    if (t.closeFirst)
        closeall();
    // Null for a window without pages, in which case both page selections are skipped.
    auto* paged = dynamic_cast<PagedWindow*>(w);
    if (paged && t.page >= 0)
        paged->selectPage(t.page);
    if (t.restore)
        restoreAndShow(w);
    else
        showOnly(w);
    // Comes after the target's page and so overrides it: "五笔字典" passes 0, so pywb gets page 1
    // before it is shown and page 0 afterwards.
    if (paged && page >= 0)
        paged->selectPage(page);
}

// Reflects the window table at the moment of the call, so it has to be called again after windows
// are added.
void Tfmmozhi::updateAvailable()
{
    for (const auto& [control, window] : std::as_const(m_openers)) {
        const bool present = window != WindowId::count && windows::find(window);
        // m_openers mixes buttons and menu actions, whose setEnabled() belongs to unrelated
        // classes, hence the two casts.
        if (auto* button = qobject_cast<QToolButton*>(control))
            button->setEnabled(present);
        else if (auto* action = qobject_cast<QAction*>(control))
            action->setEnabled(present);
    }
}

// Group members missing from the table are skipped. Closing goes through each window's own
// closeEvent().
void Tfmmozhi::closeall()
{
    for (WindowId id : Suite::closeallGroup())
        if (QWidget* w = windows::find(id))
            w->close();
}

// Kind 1 is the big bar and every other value the small one, so an unexpected 5 in the settings
// still gives a usable window with m_kind 2.
void Tfmmozhi::showbar(int kind)
{
    // A minimized or maximized window would not take the size set below.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    int width = 0;
    if (kind == 1) {
        m_p1->hide();
        m_p2->show();
        m_barHeight = m_bigButtons.first()->height();
        // Computed from the button width, not the step: 18 buttons 60 wide would give 1052.
        width = 18 * m_bigButtons.first()->width() - 28;
    } else {
        m_p2->hide();
        m_p1->show();
        m_barHeight = m_smallButtons.first()->height();
        // The distance between the first two buttons is the step, so the list needs at least two;
        // a step of 36 would give 658.
        width = 18 * (m_smallButtons.at(1)->x() - m_smallButtons.at(0)->x()) + 10;
    }
    m_kind = kind == 1 ? 1 : 2;
    // setChecked() does not emit triggered, so ticking the items here cannot call showbar() again.
    for (QAction* a : std::as_const(m_bigBarItems))
        a->setChecked(m_kind == 1);
    for (QAction* a : std::as_const(m_smallBarItems))
        a->setChecked(m_kind == 2);
    // m_barHeight must already hold the new value, because the resize leads to resizeEvent(),
    // which would otherwise force the old height back.
    setClientSize(width, m_barHeight);
    ttsini::writeInt(QStringLiteral("set"), QStringLiteral("tool"), kind); // a failure is ignored
}

// The height given is that of the bar alone; the menu bar's is added, so 60 plus a menu bar of 22
// makes 82. Equal minimum and maximum lock the height and leave the width free.
void Tfmmozhi::setClientSize(int width, int height)
{
    const int total = height + menuBar()->sizeHint().height();
    setMinimumHeight(total);
    setMaximumHeight(total);
    centralWidget()->setFixedHeight(height);
    resize(width, total);
}

void Tfmmozhi::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The window may change width but never height.
    const int total = m_barHeight + menuBar()->sizeHint().height();
    // The total must be formed as in setClientSize(), or the two would work against each other.
    // The nested resize arrives with the right height and ends the recursion.
    if (height() != total)
        resize(width(), total);
}

// Centres horizontally, 4 pixels below the top: a window 900 wide on a 1920 screen starts at x =
// 510.
void Tfmmozhi::placeOnScreen()
{
    const int screenWidth = platform::screen().size().width();
    move((screenWidth - width()) / 2, 4);
}

// Clears the ticks in both menus and stores the choice; setting the new ticks is left to the
// caller, which must do so afterwards.
void Tfmmozhi::cpifu(int number)
{
    for (QAction* a : std::as_const(m_skinItems))
        a->setChecked(false);
    ttsini::writeString(QStringLiteral("set"), QStringLiteral("pifu"), QString::number(number)); // failure ignored
}

void Tfmmozhi::exitWithConfirmation()
{
    if (askYesNo(this, appTitle(), QStringLiteral("确定要退出吗?")))
        emit quitRequested();
}

// Present lines are separated by an empty line and the text ends with a line break; with nothing
// set, a fixed sentence is returned instead.
QString Tfmmozhi::contactText(const SiteSettings& s)
{
    // Only the lines this installation has; empty "作者QQ:" lines tell the user nothing.
    QStringList lines;
    if (!s.qq.isEmpty())
        lines << QStringLiteral("作者QQ: ") + s.qq;
    if (!s.email.isEmpty())
        lines << QStringLiteral("邮箱: ") + s.email + QStringLiteral("　　");
    if (!s.web.isEmpty())
        lines << QStringLiteral("网站: ") + s.web;
    if (lines.isEmpty())
        return QStringLiteral("暂无作者的联系方式。");
    return lines.join(QStringLiteral("\r\n\r\n")) + QStringLiteral("\r\n");
}

void Tfmmozhi::showContact()
{
    inform(this, contactText(SiteSettings::current()));
}

// Blocks its caller but not the user interface, since fetchWaiting() runs a nested event loop
// until the answer or the time limit.
void Tfmmozhi::checkVersion()
{
    const SiteSettings& site = SiteSettings::current();
    // The window waits for the answer; a second request while it waits would nest a second wait.
    if (!site.online() || m_checking)
        return;
    // Raised exactly for the duration of the wait, during which the menu can still be clicked.
    m_checking = true;
    const std::optional<QString> answer = web::fetchWaiting(*network(), QUrl(site.address(online::kVersionPath)),
                                                            web::clientUserAgent(), s_checkLimitMs);
    m_checking = false;
    QCoreApplication::processEvents();
    // No answer and an answer without a readable version are treated alike, as a network failure.
    const std::optional<int> version = answer ? online::parseVersion(*answer) : std::nullopt;
    if (!version) {
        plainMessage(this, online::kNetworkText);
        return;
    }
    // The comparison is strict: a version equal to the threshold counts as up to date.
    plainMessage(this, *version > online::kMenuThreshold ? online::kNewVersionText : online::kUpToDateText);
    openAddress(SiteSettings::current().homePage);
}

// Shared by all instances and read when a check starts, so setVersionCheckLimit() affects the next
// check, not a running one.
int Tfmmozhi::s_checkLimitMs = online::kMenuCheckLimitMs;

void Tfmmozhi::setVersionCheckLimit(int ms) { s_checkLimitMs = ms; }

// Created at first use and owned by the window. Both callers test online() first, so without a
// server no manager is made.
QNetworkAccessManager* Tfmmozhi::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}

// Fire and forget: the reply is discarded and a failure goes unnoticed. The date comes from the
// first-run steps in the constructor.
void Tfmmozhi::sendActivationPing()
{
    const SiteSettings& site = SiteSettings::current();
    if (site.online())
        web::ping(*network(), QUrl(site.address(online::kActivationPingPath + m_firstRunDate)), web::clientUserAgent());
}

// Closes the group first so that no dictionary window of it stays behind without the main window;
// the tray icon brings this one back.
void Tfmmozhi::hideToTray()
{
    closeall();
    hide();
}

void Tfmmozhi::closeEvent(QCloseEvent* event)
{
    // The window never closes itself: it asks, ends the program or hides to the tray.
    event->ignore();
    // Both values are read at each close, so a changed choice counts from the next one. With noask
    // 0 the dialog asks, whatever quit says; with noask 1, quit 1 ends the program and quit 0
    // hides the window.
    const int quit = ttsini::readInt(QStringLiteral("quren"), QStringLiteral("quit"), 0);
    const int noask = ttsini::readInt(QStringLiteral("quren"), QStringLiteral("noask"), 0);
    if (noask == 0) {
        if (auto* dialog = windows::get<QDialog>(WindowId::queren))
            dialog->exec();
        else
            hideToTray();
    } else if (quit != 0) {
        emit quitRequested();
    } else {
        hideToTray();
    }
}

// ActivationChange arrives on gaining and on losing activation; the isActiveWindow() test lets
// only the gain through, so each activation sends one ping and one signal.
void Tfmmozhi::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        sendActivationPing();
        emit activated();
    }
}

} // namespace mozhi
