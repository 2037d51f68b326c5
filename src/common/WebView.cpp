/*
 * Puts off making the web page until something needs it, then runs loads, document commands and
 * body changes on it. preparePage() applies the options collected so far and starts tracking which
 * address is fully loaded. showPage() relies on that tracking to choose between a load and a
 * script, and loadWhenShown() parks an address that showEvent() picks up. An option read only
 * while the page is made, such as the one allowFileToAskSite() sets, must therefore be set before
 * the first use.
 */
#include "common/WebView.h"

#include "common/Action.h"
#include "settings/PageAddress.h"
#include "settings/SiteSettings.h"
#include "store/Catalogue.h"

#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPointer>
#include <QWebEngineSettings>

namespace mozhi {

WebView::WebView(QWidget* parent) : QWebEngineView(parent) {}

void WebView::preparePage() {
    if (m_prepared)
        return;
    m_prepared = true;
    QWebEngineSettings* s = QWebEngineView::page()->settings();
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, true);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, m_scrollBars);
    if (m_fileAsksSite)
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    QWebEnginePage* p = QWebEngineView::page();
    // m_shown stays empty from the start of a load until it ends well, so showPage() does not put
    // a body into a page that is half loaded or failed.
    connect(p, &QWebEnginePage::loadStarted, this, [this] { m_shown.clear(); });
    connect(p, &QWebEnginePage::loadFinished, this, [this, p](bool ok) { m_shown = ok ? p->url() : QUrl(); });
}

QWebEnginePage* WebView::page() {
    preparePage();
    return QWebEngineView::page();
}

void WebView::load(const QUrl& address) {
    preparePage();
    QWebEngineView::load(address);
}

void WebView::setHtml(const QString& html, const QUrl& baseUrl) {
    preparePage();
    QWebEngineView::setHtml(html, baseUrl);
}

// Before the page is made the flag is enough, as preparePage() reads it; afterwards the live
// setting has to change too.
void WebView::hideScrollBars() {
    m_scrollBars = false;
    if (m_prepared)
        QWebEngineView::page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
}

QWebEngineView* WebView::createWindow(QWebEnginePage::WebWindowType) {
    // Null turns the request for a new window down.
    return nullptr;
}

void WebView::replaceContextMenu(QMenu* menu) {
    // The view's own request arrives as customContextMenuRequested; answering it is what tells
    // the view the request was handled.
    setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<QMenu> m(menu);
    // The position arrives in the view's coordinates, while popup() wants screen ones. The
    // QPointer reads null once the menu is destroyed.
    onAction(this, &QWidget::customContextMenuRequested, menu, [this, m](const QPoint& pos) {
        if (m)
            m->popup(mapToGlobal(pos));
    });
}

// QJsonDocument takes an array or object at its top level, hence the one-element array: Copy
// becomes ["Copy"], and the script's argument is ["Copy"][0]. The result comes back through done
// after this method has returned.
void WebView::runDocumentCommand(const QString& command, std::function<void(bool)> done) {
    // The name goes into the script as a JSON string literal, never as script text.
    const QString name = QString::fromUtf8(QJsonDocument(QJsonArray{command}).toJson(QJsonDocument::Compact));
    const QString script = QStringLiteral("(function(c){ if (!document.queryCommandEnabled(c)) return false;"
                                          " document.execCommand(c, false, null); return true; })(%1[0])")
                               .arg(name);
    page()->runJavaScript(script, [done = std::move(done)](const QVariant& ran) {
        if (done)
            done(ran.toBool());
    });
}

void WebView::selectAllAndCopy() {
    // One script, so that the copy sees the selection just made (the view's own actions need the
    // page focused, which a click on a tool button takes away).
    page()->runJavaScript(QStringLiteral("document.execCommand('selectAll'); document.execCommand('copy');"));
}

// While the view is hidden a later call replaces the waiting address, so only the last one is
// loaded.
void WebView::loadWhenShown(const QUrl& address) {
    if (address.isEmpty())
        return;
    if (isVisible()) {
        load(address);
        return;
    }
    m_whenShown = address;
}

void WebView::loadNow(const QUrl& address) {
    // Cleared first, or the next showEvent() would load the old address over this one.
    m_whenShown.clear();
    load(address);
}

void WebView::showPage(const QUrl& file, const QString& body) {
    // Drops the file name, so html/a.html and html/b.html compare equal. Relative links in the new
    // body then resolve as they would from its own file.
    const auto folder = [](const QUrl& u) { return u.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash); };
    // A waiting address would be loaded over a body set now, so in that case the file takes its
    // place instead.
    if (!m_whenShown.isEmpty() || m_shown.isEmpty() || folder(m_shown) != folder(file)) {
        loadWhenShown(file);
        return;
    }
    // The body goes into the script as a JSON string literal, never as script text.
    const QString text = QString::fromUtf8(QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact));
    // No navigation happens here, so the scroll position must be reset by hand. Script elements in
    // a body set through innerHTML do not run.
    page()->runJavaScript(QStringLiteral("document.body.innerHTML = %1[0]; window.scrollTo(0, 0);").arg(text));
}

void WebView::showEvent(QShowEvent* event) {
    preparePage();
    QWebEngineView::showEvent(event);
    // The exchange empties the slot before the load starts, so hiding and showing the view again
    // does not load the page a second time.
    if (!m_whenShown.isEmpty())
        load(std::exchange(m_whenShown, QUrl()));
}

QUrl sitePage(const QString& path) {
    const QString address = onlinePage(path);
    return address.isEmpty() ? QUrl() : QUrl(address);
}

QUrl programPage(const QString& relativePath) {
    return QUrl::fromLocalFile(QDir(Catalogue::folder()).absoluteFilePath(relativePath));
}

// The actions hold a plain pointer to the view, which must live as long as they can be triggered.
void addEditingItems(QMenu* menu, WebView* view, QObject* context, bool separated) {
    auto command = [&](const QString& text, const QString& name) {
        onAction(menu->addAction(text), &QAction::triggered, context, [view, name] { view->runDocumentCommand(name); });
    };
    auto separator = [&] {
        if (separated)
            menu->addSeparator();
    };
    command(QStringLiteral("复制"), QStringLiteral("Copy"));
    separator();
    command(QStringLiteral("粘贴"), QStringLiteral("PASTE"));
    command(QStringLiteral("剪切"), QStringLiteral("cut"));
    separator();
    onAction(menu->addAction(QStringLiteral("刷新")), &QAction::triggered, context, [view] { view->reload(); });
    separator();
    command(QStringLiteral("全选"), QStringLiteral("selectall"));
}

} // namespace mozhi
