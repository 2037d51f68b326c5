#include "windows/english/TranslationAidWindow.h"

#include "common/Action.h"
#include "common/Platform.h"
#include "common/TextReader.h"
#include "common/WebView.h"
#include "common/Windows.h"
#include "settings/SiteSettings.h"

#include <QAction>
#include <QMenu>
#include <QUrl>
#include <QVBoxLayout>

namespace mozhi {

TranslationAidWindow::TranslationAidWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ffanyi"));
    // Without a server the page comes from the program itself, and says so in the title.
    setWindowTitle(SiteSettings::current().online() ? QStringLiteral("英汉互译　需要联网")
                                                    : QStringLiteral("英汉互译　逐词释义（本机词典，无需联网）"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_web = new WebView(this);
    m_web->setObjectName(QStringLiteral("WebBrowser1"));
    root->addWidget(m_web);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("webMenu"));
    addEditingItems(menu, m_web, this, true);
    menu->addSeparator();
    // The selected text, cut into words with pinyin over them, in the reader.
    QAction* reader = menu->addAction(QStringLiteral("在阅读器中阅读所选"));
    reader->setObjectName(QStringLiteral("readSelectionInReader"));
    onAction(reader, &QAction::triggered, this, [this] {
        const QString text = m_web->selectedText().trimmed();
        if (text.isEmpty())
            inform(this, QStringLiteral("请先选中要阅读的文字。"));
        else
            readInReader(text, QStringLiteral("英汉互译中选中的文字"));
    });
    m_web->replaceContextMenu(menu);

    setFixedSize(716, 525);
    windows::centreOnDesktop(this);

    // The page is asked for when the window is first shown and stays loaded while it is hidden.
    m_web->loadWhenShown(sitePage(pagePath(QString())));
}

QString TranslationAidWindow::pagePath(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("/fy/");
    return QStringLiteral("/fy/?q=") + QString::fromLatin1(QUrl::toPercentEncoding(t));
}

void TranslationAidWindow::translate(const QString& text) {
    const QUrl page = sitePage(pagePath(text));
    if (isVisible())
        m_web->loadNow(page);
    else
        m_web->loadWhenShown(page);
}

TranslationAidWindow::~TranslationAidWindow() = default;

} // namespace mozhi
