#include "app/Application.h"

#include "common/Action.h"
#include "common/Fonts.h"
#include "speech/SpeechHost.h"
#include "store/DatabaseError.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace mozhi {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setDatabaseErrorSink(&reportActionError);
    QFont ui = font();
    ui.setFamilies({ui.family(), chineseUiFamily()});
    setFont(ui);
    // The program speaks Chinese whatever the user's locale: Qt's own buttons and menus too
    // (message boxes, the standard context menus of text boxes and views).
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : {"qtbase", "qtmultimedia", "qtwebengine"}) {
        auto* translator = new QTranslator(this);
        if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QString::fromLatin1(catalogue),
                             QStringLiteral("_"), folder))
            installTranslator(translator);
        else
            delete translator;
    }
}

Application::~Application() {
    // The speech thread is joined while the application object still exists.
    SpeechHost::shutdownShared();
    setDatabaseErrorSink(nullptr);
}

void Application::prepare() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("MoZhiKyt"));
    QCoreApplication::setApplicationName(QStringLiteral("mozhi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MOZHI_VERSION));
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const DatabaseError& e) {
        // A connection that bypassed onAction()/runAction(): by now the error has unwound through
        // Qt's frames, so this is a fault to mend, not a way to report errors.
        qCritical("database error outside a user action: %s", qPrintable(e.message()));
        return false;
    }
}

} // namespace mozhi
