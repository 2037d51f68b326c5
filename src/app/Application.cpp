#include "app/Application.h"

#include "common/Action.h"
#include "common/Fonts.h"
#include "common/Platform.h"
#include "speech/SpeechHost.h"
#include "store/DatabaseError.h"
#include "store/IniFile.h"

#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QQuickWindow>
#include <QSet>
#include <QTranslator>

namespace mozhi {

namespace {

bool g_glIntegrationSet = false; // prepare() chose no GL for the X platform

// A settings file that cannot be read or written is named once per run, when the program gets
// back to its event loop (a setting is often read or written in the middle of building a window).
void reportSettingsProblem(IniFile::Problem problem, const QString& path, const QString& reason) {
    QMetaObject::invokeMethod(
        qApp,
        [problem, path, reason] {
            static QSet<QString> told;
            const QString key = QString::number(int(problem)) + path;
            if (told.contains(key))
                return;
            told.insert(key);
            const QString name = QDir::toNativeSeparators(path);
            warn(nullptr, problem == IniFile::Problem::CannotRead
                              ? QStringLiteral("无法读取设置文件“%1”（%2）。\n本次运行使用默认设置，"
                                               "该文件保持原样，不会被改写。")
                                    .arg(name, reason)
                              : QStringLiteral("无法保存设置文件“%1”（%2）。\n本次运行中更改的设置，"
                                               "下次启动时不会保留。")
                                    .arg(name, reason));
        },
        Qt::QueuedConnection);
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    if (g_glIntegrationSet)
        qunsetenv("QT_XCB_GL_INTEGRATION");
    setDatabaseErrorSink(&reportActionError);
    IniFile::setProblemSink(&reportSettingsProblem);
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
    IniFile::setProblemSink(nullptr);
}

void Application::prepare() {
    // Every page the program shows comes from its own site or its own files: one renderer process
    // serves all the windows' pages instead of one each.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--process-per-site")) {
        flags += flags.isEmpty() ? "--process-per-site" : " --process-per-site";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    // The pages are text and pictures: drawn in software they reach the screen sooner than through
    // a GL context, which composes the whole window again for every change (milliseconds each
    // without a graphics card). With no GL anywhere, the X platform loads no GL driver either
    // (without a graphics card the software rasteriser: some 35 MB). A backend the user chose
    // stands. Both are the program's own: the renderer is set through the API, and the platform
    // variable is gone again once the application object has read it, so that a program started
    // from here (a browser for an online page) keeps its own.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) {
            qputenv("QT_XCB_GL_INTEGRATION", "none");
            g_glIntegrationSet = true;
        }
    } else {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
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
