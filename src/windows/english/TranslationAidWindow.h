#pragma once

#include <QWidget>

namespace mozhi {

class WebView;

// The translation window: the maker's translation page in a web view, with a menu of editing
// commands. The translating happens on that page and its server; with no server set, the
// program's own site glosses the text word by word from the dictionaries.
class TranslationAidWindow : public QWidget {
    Q_OBJECT
public:
    explicit TranslationAidWindow(QWidget* parent = nullptr);
    ~TranslationAidWindow() override;

    WebView* view() const { return m_web; }
    // The page for a text: the text is put into the page's box and glossed at once. An empty text
    // gives the empty page.
    void translate(const QString& text);
    static QString pagePath(const QString& text);

private:
    WebView* m_web = nullptr;
};

} // namespace mozhi
