#include "app/Application.h"

#include "common/Platform.h"
#include "store/DatabaseError.h"


namespace mozhi {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::prepare()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("MoZhiKyt"));
    QCoreApplication::setApplicationName(QStringLiteral("mozhi"));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DatabaseError& e) {
        showError(nullptr, e.message());
        return false;
    }
}

} // namespace mozhi
