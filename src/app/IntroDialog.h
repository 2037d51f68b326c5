#pragma once

#include <QDialog>

class QPlainTextEdit;
class QWebEngineView;

namespace mozhi {

// The intro window: the product description, a banner, a web area with the maker's page (when a
// server is set), and the links "官方主页" and "检查更新".
class IntroDialog : public QDialog {
    Q_OBJECT
public:
    explicit IntroDialog(QWidget* parent = nullptr);
    ~IntroDialog() override;

    static QString description();
    QWidget* webArea() const { return m_web; }

signals:
    // "检查更新": the main window's version check.
    void checkUpdate();

private:
    QPlainTextEdit* m_text = nullptr;
    QWidget* m_web = nullptr;
};

// Swallows the right mouse button (down, up, double click) and the context menu aimed at one
// widget or anything inside it, looking at every event of the application.
class RightButtonFilter : public QObject {
public:
    RightButtonFilter(QWidget* area, QObject* parent);
    bool swallows(QObject* receiver, QEvent* event) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_area;
};

} // namespace mozhi
