#include "app/Application.h"
#include "app/Program.h"
#include "app/Registry.h"
#include "common/Platform.h"
#include "common/SiteSettings.h"
#include "common/TtsIni.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Without anyone to answer, a smoke check prints every box instead of waiting on it.
class PrintedMessages final : public mozhi::MessageBoxes {
public:
    QMessageBox::StandardButton show(mozhi::MessageKind, QWidget*, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return QMessageBox::NoButton;
    }
};

bool smokeRequested(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--smoke") == 0 || std::strcmp(argv[i], "-smoke") == 0)
            return true;
    return qEnvironmentVariableIsSet("MOZHI_SMOKE");
}

// A smoke check reads the user's settings but never writes them: tts.ini and the registry file
// are copied into a folder of the run's own, and the program writes there.
void keepSettingsAside(const QTemporaryDir& aside)
{
    const QString tts = aside.filePath(QStringLiteral("tts.ini"));
    QFile::copy(mozhi::ttsini::path(), tts);
    mozhi::ttsini::setPath(tts);
    const QString registry = aside.filePath(QStringLiteral("registry.ini"));
    QFile::copy(mozhi::Registry::path(), registry);
    mozhi::Registry::setPath(registry);
}

} // namespace

int main(int argc, char* argv[])
{
    const bool smokeRun = smokeRequested(argc, argv);
    if (smokeRun) {
        // The check runs without a display, as CI and a fresh machine have none.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    mozhi::Application::prepare();
    mozhi::Application app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption smoke(QStringLiteral("smoke"), QStringLiteral("Start, show the main window and quit."));
    QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Program folder (default: the working directory)."),
                              QStringLiteral("dir"));
    parser.addOption(smoke);
    parser.addOption(folder);
    parser.process(app);

    mozhi::ProgramOptions options;
    options.programFolder = parser.isSet(folder) ? QDir(parser.value(folder)).absolutePath() : QDir::currentPath();
    // The site settings travel with the content they hold the keys of.
    mozhi::SiteSettings::setCurrent(mozhi::SiteSettings::load(mozhi::SiteSettings::pathIn(options.programFolder)));
    options.quitAfterStart = smokeRun || parser.isSet(smoke);
    QTemporaryDir aside;
    if (options.quitAfterStart) {
        keepSettingsAside(aside);
        mozhi::platform::setMessages(std::make_unique<PrintedMessages>());
    }
    return mozhi::runProgram(options);
}
