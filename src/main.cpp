#include "app/Application.h"
#include "app/Program.h"
#include "common/Platform.h"
#include "common/SiteSettings.h"

#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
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

} // namespace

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

    mozhi::ProgramOptions options;
    options.programFolder = parser.isSet(folder) ? QDir(parser.value(folder)).absolutePath() : QDir::currentPath();
    // The site settings travel with the content they hold the keys of.
    mozhi::SiteSettings::setCurrent(mozhi::SiteSettings::load(mozhi::SiteSettings::pathIn(options.programFolder)));
    options.quitAfterStart = parser.isSet(smoke) || qEnvironmentVariableIsSet("MOZHI_SMOKE");
    if (options.quitAfterStart)
        mozhi::platform::setMessages(std::make_unique<PrintedMessages>());
    return mozhi::runProgram(options);
}
