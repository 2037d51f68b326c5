#include "windows/english/TranslationAidWindow.h"

#include "common/Action.h"
#include "common/WebView.h"
#include "common/Windows.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace mozhi {

TranslationAidWindow::TranslationAidWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ffanyi"));
    setWindowTitle(QStringLiteral("英汉互译　需要联网"));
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
    m_web->replaceContextMenu(menu);

    setFixedSize(716, 525);
    windows::centreOnDesktop(this);

    // The page is asked for when the window is first shown and stays loaded while it is hidden.
    m_web->loadWhenShown(sitePage(QStringLiteral("/fy/")));
}

TranslationAidWindow::~TranslationAidWindow() = default;

} // namespace mozhi
