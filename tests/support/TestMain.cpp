/*
 * Gives the tests their environment and helpers that drive widgets as a user would.
 * prepareEnvironment() must run before the application object exists, because Qt reads these
 * variables while starting up. The other helpers need live widgets, and runScript() also keeps the
 * event loop turning while it waits.
 */
#include "TestMain.h"

#include <QList>
#include <QTableView>
#include <QTextCursor>
#include <QWebEngineView>
#include <memory>

namespace mozhi::test {

void prepareEnvironment() {
    // A platform already chosen in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("LC_ALL", "C.UTF-8");
}

QAction* findAction(QWidget* root, const QString& text, int occurrence) {
    int seen = 0;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren() leaves out the root itself.
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        for (QAction* a : w->actions()) {
            // The counter moves on a text match alone: occurrence 1 passes over the first match
            // and returns the second. An action held by two widgets counts twice.
            if (a->text() == text && seen++ == occurrence)
                return a;
        }
    }
    return nullptr;
}

void trigger(QAction* action) {
    // QVERIFY leaves this helper on failure, not the calling test.
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    action->trigger();
}

namespace {

template <typename View> void selectIn(View* view, const QString& text) {
    const int at = int(view->toPlainText().indexOf(text));
    QVERIFY(at >= 0);
    QTextCursor c = view->textCursor();
    c.setPosition(at);
    // Moving with the anchor kept is what makes the selection.
    c.setPosition(at + int(text.size()), QTextCursor::KeepAnchor);
    view->setTextCursor(c);
}

} // namespace

void selectText(QPlainTextEdit* view, const QString& text) {
    selectIn(view, text);
}

void selectText(QTextEdit* view, const QString& text) {
    selectIn(view, text);
}

QStringList column(QTableView* view, int col) {
    QStringList values;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        values << view->model()->index(r, col).data().toString();
    return values;
}

QVariant runScript(QWebEngineView* view, const QString& script) {
    // The answer may come after the wait gave up (or never, when the page goes away first): it
    // lands in state that outlives this call.
    struct Answer {
        QVariant value;
        bool done = false;
    };
    auto answer = std::make_shared<Answer>();
    view->page()->runJavaScript(script, [answer](const QVariant& v) {
        answer->value = v;
        answer->done = true;
    });
    if (!QTest::qWaitFor([&] { return answer->done; }, 20000))
        qWarning("no answer to: %s", qPrintable(script));
    return answer->value;
}

} // namespace mozhi::test
