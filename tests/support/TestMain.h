#pragma once

#include "app/Application.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

class QTableView;
class QWebEngineView;

namespace mozhi::test {

// The environment every test runs in: offscreen, a fixed UTF-8 locale, web views without the
// sandbox (tests run as root in CI).
void prepareEnvironment();

// The action with this text among a widget's menus (searching sub-menus), or null.
QAction* findAction(QWidget* root, const QString& text, int occurrence = 0);
// A named child widget; a missing one ends the test run at once with its name.
template <typename T> T* child(QWidget* parent, const char* name) {
    T* c = parent->findChild<T*>(QString::fromUtf8(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// Runs a script in a view's page and waits for its value (invalid after 20 s without one).
QVariant runScript(QWebEngineView* view, const QString& script);

// Checks the action is enabled, then triggers it.
void trigger(QAction* action);

// Selects the first occurrence of text in an entry view, as a user's drag would.
void selectText(QPlainTextEdit* view, const QString& text);
void selectText(QTextEdit* view, const QString& text);

// The display values of one column of a list, top to bottom (the rows the list has fetched).
QStringList column(QTableView* view, int col);

} // namespace mozhi::test

// Like QTEST_MAIN, with our application class so that database errors reach the error box.
#define MOZHI_TEST_MAIN(TestObject)                                                                                    \
    int main(int argc, char** argv) {                                                                                  \
        mozhi::test::prepareEnvironment();                                                                             \
        mozhi::Application::prepare();                                                                                 \
        mozhi::Application app(argc, argv);                                                                            \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
