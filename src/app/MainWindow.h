#pragma once

#include "app/Suite.h"

#include <QList>
#include <QMainWindow>

class QAction;
class QLineEdit;
class QMenu;
class QNetworkAccessManager;
class QSystemTrayIcon;
class QToolButton;

namespace mozhi {

class SelectionWatcher;

struct SiteSettings;

// The main window: a narrow strip at the top of the screen with the menu bar and one of two tool
// bars, the tray icon and the settings pop-up. Its buttons and items open the reference windows.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int BigButtonWidth = 58;
    static constexpr int BigButtonHeight = 55;
    static constexpr int BigButtonStep = 56;
    static constexpr int SmallButtonSize = 35;
    static constexpr int SmallButtonStep = 40;
    static constexpr int NarrowScreen = 980;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens a window as its buttons and items do (its row of the window table says how); page >= 0
    // then selects that page of it.
    void run(WindowId window, int page = -1);
    // The settings button: the settings pop-up under the mouse.
    void popUpSettings();
    // Hides the reference windows of the group, each only if it exists.
    void closeall();
    // Hides the group and the main window; the tray icon brings it back.
    void hideToTray();
    // 1: the big tool bar; anything else: the small one. A choice of the user's is stored in
    // tts.ini for the next start; one made for this screen only is not.
    void showbar(int kind, bool remember = true);
    int toolKind() const { return m_kind; }
    // Centred at the top of the desktop's work area (the start does it).
    void placeOnScreen();
    int barHeight() const { return m_barHeight; }
    // Stores the skin choice and checks its items in both menus.
    void cpifu(int number);
    // "退出程序" of the main menu and the settings pop-up.
    void exitWithConfirmation();
    void showContact();
    // The contact box's text: the contact lines this installation has.
    static QString contactText(const SiteSettings& settings);
    // Buttons and items whose window is not part of the program are disabled rather than silent.
    void updateAvailable();
    // "检查更新" of the menus and the intro window: asks the maker's server for its version number
    // and waits for the answer (at most the limit), then says whether a newer one exists.
    void checkVersion();
    static void setVersionCheckLimit(int ms); // tests wait less than a user would
    // The first-run date from the registry, sent with the activation ping.
    QString firstRunDate() const { return m_firstRunDate; }

    QMenu* settingsMenu() const { return m_settingsMenu; }
    QMenu* trayMenu() const { return m_trayMenu; }
    // 取词: its settings as a menu (in the tray's menu and under 软件设置), and its watcher.
    QMenu* popupMenu();
    SelectionWatcher* selectionWatcher();
    QSystemTrayIcon* trayIcon() const { return m_tray; }

signals:
    // The program is to end (the exit items, the tray's "退出程序", the close rule).
    void quitRequested();
    // Each activation of the window; the online services send their usage ping from here.
    void activated();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBars();
    void buildMenus();
    // 查全部 at the right of the menu bar: what is typed there shows in the search window below.
    void buildSearchBox();
    void searchFromBox(const QString& text);
    void buildSettingsMenu();
    void buildTray();
    void addSkinItems(QMenu* menu);
    // Ticks the items of skin `number` in both menus, and only those.
    void checkSkinItems(int number);
    void setClientSize(int width, int height);
    void sendActivationPing();
    QNetworkAccessManager* network();

    static int s_checkLimitMs;
    QNetworkAccessManager* m_network = nullptr;
    bool m_checking = false;
    QString m_firstRunDate;

    int m_kind = 1;
    int m_barHeight = BigButtonHeight;
    QWidget* m_p1 = nullptr; // small tool bar
    QWidget* m_p2 = nullptr; // big tool bar
    QList<QToolButton*> m_bigButtons;
    QList<QToolButton*> m_smallButtons;
    QList<QAction*> m_bigBarItems;   // main menu and pop-up
    QList<QAction*> m_smallBarItems; // main menu and pop-up
    QList<QAction*> m_skinItems;     // main menu first, then pop-up; 8 each
    QMenu* m_settingsMenu = nullptr;
    QMenu* m_trayMenu = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QLineEdit* m_searchBox = nullptr;
    QMenu* m_popupMenu = nullptr;
    SelectionWatcher* m_watcher = nullptr;
    QList<std::pair<QObject*, WindowId>> m_openers; // buttons and items that open a window
};

} // namespace mozhi
