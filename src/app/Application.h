#pragma once

#include <QApplication>

namespace mozhi {

// The one place where database errors are caught: an error raised while an event is handled ends
// that user action, and its message is shown in an error box. Windows do not catch them.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Qt WebEngine wants its attributes set before the application object exists.
    static void prepare();
};

} // namespace mozhi
