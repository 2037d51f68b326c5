/*
 * Builds five tabs once, in the constructor, and from then on only answers clicks. The first tab
 * is made of native widgets: a prompt gives a text, the characters functions turn it into a
 * statement, Catalogue runs that on hanzi.edt, and the rows end up as lines in m_result. The other
 * tabs are web views kept in m_pages in the order they were added, and page() and selectPage()
 * both rely on that order. The picture tables go through showPicture and leave the result box as
 * it is.
 */
#include "windows/tools/LanguageToolsWindow.h"

#include "common/Action.h"
#include "common/Pictures.h"
#include "common/Platform.h"
#include "common/SearchText.h"
#include "common/WebView.h"
#include "common/Windows.h"
#include "lookup/CharacterSearch.h"
#include "settings/PageAddress.h"
#include "store/Catalogue.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mozhi {

namespace {

const QString kCaption = QStringLiteral("五笔字典");
const QString kNothingFound = QStringLiteral("请检查输入内容是否有误?");

// A picture's path inside the program's data and the size it is shown at. The keyboard's path is
// used twice: for the label on the first tab and for the picture a click on it opens.
struct Picture {
    const char* file;
    QSize size;
};
const Picture kKeyboard{"py/a.jpg", {835, 501}};
const Picture kFirstLevel{"py/b.jpg", {557, 419}};
const Picture kSecondLevel{"py/c.jpg", {471, 575}};

void showTable(const Picture& p) {
    showPicture(QString::fromLatin1(p.file), p.size);
}

// The confirmed, non-blank search text, trimmed.
std::optional<QString> askCode(const QString& prompt) {
    // A cancelled prompt becomes an empty string here, so cancelling and typing only spaces leave
    // by the same return.
    const QString text = askSearchText(kCaption, prompt).value_or(QString()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

LanguageToolsWindow::LanguageToolsWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fpywb"));
    setWindowTitle(QStringLiteral("五笔字典+汉字转拼音+繁体简体转换"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(m_tabs);

    // This tab has to be added before the pages: it takes index 0 without an entry in m_pages, and
    // page() subtracts one from the tab index on that account.
    m_tabs->addTab(buildWubiTab(), QStringLiteral(" 五笔字典  "));
    // The page reads with the language engine on the program's own site while that listens: the
    // page, a file of the program folder, may then ask that loopback address (and it asks no other).
    QUrl pinyinPage = programPage(QStringLiteral("py/pinyin.html"));
    // The address is read once, while the window is built. An empty one leaves the page without
    // its query and without the permission given below.
    const QString engine = localsite::base();
    // toPercentEncoding also encodes the delimiters, ":" to "%3A" and "/" to "%2F", so an "&" or
    // "#" in the address cannot end the value early.
    if (!engine.isEmpty())
        pinyinPage.setQuery(QStringLiteral("engine=") + QString::fromLatin1(QUrl::toPercentEncoding(engine)));
    WebView* pinyin = addPage(QStringLiteral("汉字转拼音"), pinyinPage);
    if (!engine.isEmpty())
        pinyin->allowFileToAskSite();
    addPage(QStringLiteral("繁简体转换"), programPage(QStringLiteral("py/fanti.html")));
    WebView* translation = addPage(QStringLiteral(" 英汉互译 "), sitePage(QStringLiteral("/fy/")));
    // This has to stay at index 4: the classical Chinese window opens it by that number, and the
    // Tab enum counts it as Vertical.
    addPage(QStringLiteral(" 古文竖排 "), programPage(QStringLiteral("py/gushu.html")));

    // The menu is built after the pages because its items act on the translation view, which must
    // exist by then.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("translationMenu"));
    addEditingItems(menu, translation, this, false);
    translation->replaceContextMenu(menu);

    setFixedSize(740, 560);
    windows::centreOnDesktop(this);
}

QWidget* LanguageToolsWindow::buildWubiTab() {
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    auto* frame = new QGroupBox(QStringLiteral("五笔编码"), tab);
    auto* frameLayout = new QHBoxLayout(frame);
    auto* buttons = new QVBoxLayout;
    // Buttons appear in the order of the calls below. The captions are Chinese and need fromUtf8,
    // while the object names are plain ASCII. Capturing by reference is fine because the lambda is
    // only called inside this function; the slot itself is passed on by value.
    auto button = [&](const char* caption, const char* name, void (LanguageToolsWindow::*slot)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), frame);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        onAction(b, &QPushButton::clicked, this, slot);
    };
    button("汉字查五笔编码", "codeButton", &LanguageToolsWindow::codesOfCharacter);
    button("五笔编码查汉字", "characterButton", &LanguageToolsWindow::charactersOfCode);
    button("五笔一级简码表", "firstLevelButton", &LanguageToolsWindow::showFirstLevelCodes);
    button("五笔二级简码表", "secondLevelButton", &LanguageToolsWindow::showSecondLevelCodes);
    buttons->addStretch(1);
    frameLayout->addLayout(buttons);
    m_result = new QPlainTextEdit(frame);
    m_result->setObjectName(QStringLiteral("Memo1"));
    m_result->setReadOnly(true);
    frameLayout->addWidget(m_result, 1);
    layout->addWidget(frame, 1);

    m_keyboard = new QLabel(tab);
    m_keyboard->setObjectName(QStringLiteral("Image1"));
    // The picture is stretched to fill the label, 300 high and as wide as the layout makes it,
    // without keeping its proportions; a click shows it at the size in kKeyboard.
    m_keyboard->setScaledContents(true);
    m_keyboard->setCursor(Qt::PointingHandCursor);
    m_keyboard->setFixedHeight(300);
    m_keyboard->setPixmap(QPixmap(QDir(Catalogue::folder()).absoluteFilePath(QString::fromLatin1(kKeyboard.file))));
    // QLabel has no clicked signal, so eventFilter picks the mouse release out of the label's
    // events.
    m_keyboard->installEventFilter(this);
    layout->addWidget(m_keyboard);
    return tab;
}

WebView* LanguageToolsWindow::addPage(const QString& caption, const QUrl& address) {
    auto* view = new WebView(this);
    // The size is read before the view is appended, so the first page is WebBrowser1 and the
    // number in the name equals the tab's index.
    view->setObjectName(QStringLiteral("WebBrowser%1").arg(m_pages.size() + 1));
    view->hideScrollBars();
    view->loadWhenShown(address); // when its tab is first shown
    m_pages << view;
    m_tabs->addTab(view, caption);
    return view;
}

WebView* LanguageToolsWindow::page(int tab) const {
    // Tabs 1 to 4 map to entries 0 to 3. Tab 0, which has no web view, and numbers outside the
    // range give null, so callers must check.
    return tab >= 1 && tab <= m_pages.size() ? m_pages.at(tab - 1) : nullptr;
}

void LanguageToolsWindow::selectPage(int page) {
    // Pages count from 0, in the order of the Tab enum.
    m_tabs->setCurrentIndex(page);
}

bool LanguageToolsWindow::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested before the cast, since only then is the event a QMouseEvent.
    // Releases of other buttons go on to the base class.
    if (watched == m_keyboard && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        runAction([this] { showKeyboard(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LanguageToolsWindow::codesOfCharacter() {
    const std::optional<QString> text = askCode(QStringLiteral("请输入一个汉字..."));
    if (!text)
        return;
    // Cleared only once there is a text to look up: a cancelled prompt keeps the earlier result,
    // while a search without hits leaves the box empty behind the warning.
    m_result->clear();
    const RowTable rows = Catalogue::query(QStringLiteral("hanzi.edt"), characters::wubiOfCharacter(*text));
    if (rows.isEmpty()) {
        warn(this, kNothingFound);
        return;
    }
    // One text can match several rows; appendPlainText puts each on a line of its own, so no
    // separator is needed.
    for (int r = 0; r < rows.rowCount(); ++r)
        m_result->appendPlainText(characters::wubiLine(rows.valueAt(r, QStringLiteral("zi")),
                                                       rows.valueAt(r, QStringLiteral("wu86")),
                                                       rows.valueAt(r, QStringLiteral("wu98"))));
}

void LanguageToolsWindow::charactersOfCode() {
    const std::optional<QString> text = askCode(QStringLiteral("请输入五笔编码..."));
    if (!text)
        return;
    m_result->clear();
    const RowTable rows = Catalogue::query(QStringLiteral("hanzi.edt"), characters::charactersOfWubi(*text));
    if (rows.isEmpty()) {
        warn(this, kNothingFound);
        return;
    }
    QString all;
    for (int r = 0; r < rows.rowCount(); ++r)
        all += characters::wubiLine(rows.valueAt(r, QStringLiteral("zi")), rows.valueAt(r, QStringLiteral("wu86")),
                                    rows.valueAt(r, QStringLiteral("wu98"))) +
               QStringLiteral("\r\n");
    // trimmed drops the line break after the last row, and the rest become single newlines:
    // "x\r\ny\r\n" is shown as "x\ny".
    m_result->setPlainText(all.trimmed().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void LanguageToolsWindow::showFirstLevelCodes() {
    showTable(kFirstLevel);
}
void LanguageToolsWindow::showSecondLevelCodes() {
    showTable(kSecondLevel);
}
void LanguageToolsWindow::showKeyboard() {
    showTable(kKeyboard);
}

} // namespace mozhi
