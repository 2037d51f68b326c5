#pragma once

#include "common/SuiteWindow.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace mozhi {

class WebView;

// Five small tools in tabs: the Wubi code dictionary on the character file, and four pages
// (character to pinyin, traditional and simplified, English and Chinese, classical text set
// vertically) whose work is done by the pages themselves.
class LanguageToolsWindow : public QWidget, public PagedWindow {
    Q_OBJECT
public:
    explicit LanguageToolsWindow(QWidget* parent = nullptr);

    void selectPage(int page) override;

    // "汉字查五笔编码", "五笔编码查汉字", "五笔一级简码表", "五笔二级简码表", a click on the keyboard.
    void codesOfCharacter();
    void charactersOfCode();
    void showFirstLevelCodes();
    void showSecondLevelCodes();
    void showKeyboard();

    WebView* page(int tab) const;

    // The tab pages in order, as the main window selects them.
    enum Tab { Wubi, Pinyin, Script, Translation, Vertical };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildWubiTab();
    WebView* addPage(const QString& caption, const QUrl& address);

    QTabWidget* m_tabs = nullptr;
    QPlainTextEdit* m_result = nullptr;
    QLabel* m_keyboard = nullptr;
    QList<WebView*> m_pages;
};

} // namespace mozhi
