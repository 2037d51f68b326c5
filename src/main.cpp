#include "app/Application.h"
#include "app/Program.h"
#include "common/SiteSettings.h"

#include <QCommandLineParser>
#include <QDir>

int main(int argc, char* argv[])
{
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

    mozhi::SiteSettings::setCurrent(mozhi::SiteSettings::load(mozhi::SiteSettings::defaultPath()));

    mozhi::ProgramOptions options;
    options.programFolder = parser.isSet(folder) ? QDir(parser.value(folder)).absolutePath() : QDir::currentPath();
    options.quitAfterStart = parser.isSet(smoke) || qEnvironmentVariableIsSet("MOZHI_SMOKE");
    return mozhi::runProgram(options);
}
