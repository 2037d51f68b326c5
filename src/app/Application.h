#pragma once

#include <QApplication>

namespace mozhi {

// The program's application object. Database errors end user actions inside runAction()
// (common/Action.h); notify() only logs one that escaped, as a last net.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;
    bool notify(QObject* receiver, QEvent* event) override;

    // Qt WebEngine wants its attributes set before the application object exists.
    static void prepare();
};

} // namespace mozhi
