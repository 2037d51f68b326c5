#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineView>
#include <functional>

class QMenu;

namespace mozhi {

// The embedded web view of the windows that show pages. A page never opens a window of its own
// (no Ctrl+N, no target="_blank"): the program's windows are fixed at start. Scripts may use the
// clipboard, so that the document commands below copy and paste as the menus promise.
class WebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);

    // The page is made on first use (a load, the first show, a script): making the first page
    // starts the web engine, which takes a good part of a second and helper processes, and most
    // windows are never shown in a run. These hide the view's own members so that every use
    // through this class prepares the page first.
    QWebEnginePage* page();
    void load(const QUrl& address);
    void setHtml(const QString& html, const QUrl& baseUrl = QUrl());
    // No scroll bars of the page's own (set before or after the page is made).
    void hideScrollBars();

    // Replaces the view's own context menu by a window's menu, opened at the mouse position.
    void replaceContextMenu(QMenu* menu);
    // Runs a document command ("Copy", "PASTE", "cut", "selectall") on the loaded page, without a
    // value or a dialog, and only if the page reports it enabled at that moment. The page answers
    // asynchronously; done, when given, learns whether the command ran.
    void runDocumentCommand(const QString& command, std::function<void(bool)> done = {});

    // Selects the whole page and copies it, text and markup, to the clipboard.
    void selectAllAndCopy();

    // Loads the page when the view is first shown (at once when it shows already): the windows
    // are all made at start, and a page nobody looks at should cost no engine process. An empty
    // address loads nothing.
    void loadWhenShown(const QUrl& address);
    // Loads a page now, in place of one waiting for the first show.
    void loadNow(const QUrl& address);
    // Lets a page of the program folder (a file) ask other addresses, as the 汉字转拼音 page asks
    // the program's own site on the loopback address; taken when the page is made, so that the
    // engine starts no sooner. Web pages never need it.
    void allowFileToAskSite() { m_fileAsksSite = true; }
    // Shows a page file whose body is also given. The first page, and any page while a load is
    // under way or after a failed one, is loaded from its file (when shown, as loadWhenShown);
    // once a page of the same folder is on show, its body is replaced in place by a script: a
    // fresh load costs the engine a round of tens of milliseconds, a new body one frame. The
    // pages so shown share their head (the style sheets); the address stays the loaded file's.
    void showPage(const QUrl& file, const QString& body);

protected:
    void showEvent(QShowEvent* event) override;
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType type) override;

private:
    void preparePage();

    QUrl m_whenShown;
    QUrl m_shown; // the page file loaded completely, empty while a load is under way
    bool m_prepared = false;
    bool m_scrollBars = true;
    bool m_fileAsksSite = false;
};

// The address a web view shows for a path of the maker's site, as onlinePage() decides it; an
// empty address loads nothing.
QUrl sitePage(const QString& path);
// A page file of the program folder ("html/nozi.html"), as a file address.
QUrl programPage(const QString& relativePath);

// The editing items of the translation page's menus, in this order: "复制", "粘贴", "剪切" (document
// commands "Copy", "PASTE", "cut"), "刷新" (reload), "全选" ("selectall"); with separators
// between copy, paste and cut, reload, select all when separated.
void addEditingItems(QMenu* menu, WebView* view, QObject* context, bool separated);

} // namespace mozhi
