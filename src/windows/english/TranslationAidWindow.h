#pragma once

#include <QWidget>

namespace mozhi {

class WebView;

// The translation window: the maker's translation page in a web view, with a menu of editing
// commands. The translating happens on that page and its server.
class TranslationAidWindow : public QWidget {
    Q_OBJECT
public:
    explicit TranslationAidWindow(QWidget* parent = nullptr);
    ~TranslationAidWindow() override;

    WebView* view() const { return m_web; }

private:
    WebView* m_web = nullptr;
};

} // namespace mozhi
