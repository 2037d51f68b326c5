/*
 * Starts the program or a smoke check of it. The command line is read first, and help, version and
 * errors end the run before an Application object exists. A normal start then offers its request
 * to a running instance through the socket and ends if it is taken. Otherwise the site settings
 * are loaded from the program folder, the instance begins to listen, and runProgram gets the
 * options, with the request to carry out after the start. A smoke check skips both the hand-over
 * and the listening, and works on copies of the user's settings.
 */
#include "app/Application.h"
#include "app/OutsideLookup.h"
#include "app/Program.h"
#include "app/Registry.h"
#include "app/SingleInstance.h"
#include "common/Platform.h"
#include "common/Windows.h"
#include "settings/SiteSettings.h"
#include "settings/TtsIni.h"

#include <QClipboard>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// Without anyone to answer, a smoke check prints every box instead of waiting on it.
class PrintedMessages final : public mozhi::MessageBoxes {
public:
    QMessageBox::StandardButton show(mozhi::MessageKind, QWidget*, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        // The caller gets NoButton, so a question counts as neither accepted nor refused.
        return QMessageBox::NoButton;
    }
};

// A smoke check reads the user's settings but never writes them: tts.ini and the registry file
// are copied into a folder of the run's own, and the program writes there.
void keepSettingsAside(const QTemporaryDir& aside) {
    // The real path must be asked for before setPath replaces it, since path() returns the new
    // place from then on. The result of the copy is not looked at: with no file to copy, the path
    // still moves to the temporary folder.
    const QString tts = aside.filePath(QStringLiteral("tts.ini"));
    QFile::copy(mozhi::ttsini::path(), tts);
    mozhi::ttsini::setPath(tts);
    const QString registry = aside.filePath(QStringLiteral("registry.ini"));
    QFile::copy(mozhi::Registry::path(), registry);
    mozhi::Registry::setPath(registry);
}

// What the arguments asked for. An empty lookup means none was given, while search is optional so
// that a search for an empty text still differs from no search. When error is set, the other
// fields keep their defaults.
struct CommandLine {
    bool smoke = false;
    bool help = false;
    bool version = false;
    bool clipboard = false;
    bool noSplash = false;
    QString folder;
    QString lookup;
    std::optional<QString> search; // --search: the search over every dictionary
    QString error;
    QString helpText;
};

// Uses parse() and not process(), which would print and exit by itself. Help, version and errors
// come back as values, and main decides what to print and which exit code to give.
CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "墨知大辞典: characters, idioms, words, English, poetry and classical books.\n"
        "With TEXT, shows it in the dictionary it belongs to (in the running program, if there is one)."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption lookup(QStringLiteral("lookup"), QStringLiteral("Look TEXT up."), QStringLiteral("text"));
    const QCommandLineOption smoke(QStringLiteral("smoke"),
                                   QStringLiteral("Start without a display, show the main window and quit."));
    const QCommandLineOption folder(QStringLiteral("folder"),
                                    QStringLiteral("Program folder (default: the working directory)."),
                                    QStringLiteral("dir"));
    const QCommandLineOption clipboard(QStringLiteral("clipboard"),
                                       QStringLiteral("Look up the selected or copied text."));
    const QCommandLineOption noSplash(QStringLiteral("no-splash"), QStringLiteral("Start without the splash screen."));
    const QCommandLineOption search(
        QStringLiteral("search"), QStringLiteral("Search every dictionary for TEXT (查全部)."), QStringLiteral("text"));
    parser.addOptions({lookup, search, clipboard, smoke, folder, noSplash});
    parser.addPositionalArgument(QStringLiteral("text"), QStringLiteral("Text to look up."),
                                 QStringLiteral("[TEXT...]"));

    CommandLine c;
    if (!parser.parse(arguments)) {
        c.error = parser.errorText();
        return c;
    }
    c.help = parser.isSet(help);
    c.version = parser.isSet(version);
    // The variable only has to exist: MOZHI_SMOKE=0 or an empty value turns the check on too.
    c.smoke = parser.isSet(smoke) || qEnvironmentVariableIsSet("MOZHI_SMOKE");
    c.clipboard = parser.isSet(clipboard);
    c.noSplash = parser.isSet(noSplash);
    c.folder = parser.value(folder);
    // An explicit --lookup wins and the positional words are then ignored. Without it they are
    // joined by blanks, so the two arguments 画 蛇 become the one text "画 蛇".
    c.lookup = parser.isSet(lookup) ? parser.value(lookup) : parser.positionalArguments().join(QLatin1Char(' '));
    if (parser.isSet(search))
        c.search = parser.value(search);
    c.helpText = parser.helpText();
    return c;
}

} // namespace

int main(int argc, char* argv[]) {
    // Stays ahead of everything else, as the name and version printed below are read without an
    // Application object.
    mozhi::Application::prepare();
    // Built from argv by hand, since QCoreApplication::arguments() needs an application object.
    // The program name stays in front because the parser skips the first entry.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine command = parseCommandLine(arguments);
    if (!command.error.isEmpty()) {
        std::fprintf(stderr, "mozhi: %s\n", qPrintable(command.error));
        return 2;
    }
    if (command.help) {
        std::printf("%s", qPrintable(command.helpText));
        return 0;
    }
    if (command.version) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }

    // The text selected in another program, or else the one copied: the desktop entry's action.
    std::unique_ptr<mozhi::Application> app;
    // The clipboard can only be read through a GUI application, so here the object is made before
    // the hand-over. Other starts put it off, and one that only hands its request over never makes
    // it.
    if (command.clipboard) {
        app = std::make_unique<mozhi::Application>(argc, argv);
        const QClipboard* clipboard = QGuiApplication::clipboard();
        // Replaces a text given by --lookup or as arguments. Where the platform has no selection
        // this is empty, and the copied text is taken.
        command.lookup = clipboard->text(QClipboard::Selection).trimmed();
        if (command.lookup.isEmpty())
            command.lookup = clipboard->text(QClipboard::Clipboard).trimmed();
    }

    // A program already running takes the request, and this start ends there.
    const QString socketPath = mozhi::SingleInstance::defaultSocketPath();
    if (!command.smoke) {
        // A search goes before a lookup, and a lookup of nothing but blanks only brings the
        // running program forward. The same order is used for afterStart below.
        const QByteArray request = command.search ? mozhi::SingleInstance::searchRequest(*command.search)
                                   : command.lookup.trimmed().isEmpty()
                                       ? mozhi::SingleInstance::activateRequest()
                                       : mozhi::SingleInstance::lookupRequest(command.lookup);
        if (mozhi::SingleInstance::handOver(socketPath, request))
            return 0;
    }

    // Qt reads the platform's name while the application object is constructed, so these variables
    // have to be set ahead of that. A value the user has already set is kept.
    if (command.smoke) {
        // The check runs without a display, as CI and a fresh machine have none.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Chromium does not start as root with its sandbox on.
        if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // With --clipboard the object is already there, and a process may have only one.
    if (!app)
        app = std::make_unique<mozhi::Application>(argc, argv);

    mozhi::ProgramOptions options;
    options.programFolder = command.folder.isEmpty() ? QDir::currentPath() : QDir(command.folder).absolutePath();
    // The site settings travel with the content they hold the keys of.
    mozhi::SiteSettings::setCurrent(mozhi::SiteSettings::load(mozhi::SiteSettings::pathIn(options.programFolder)));
    options.quitAfterStart = command.smoke;
    options.splash = !command.noSplash;
    // The folder is deleted with this object, so it has to outlive runProgram, which writes there
    // during a smoke check.
    QTemporaryDir aside;
    mozhi::SingleInstance instance(socketPath);
    if (options.quitAfterStart) {
        keepSettingsAside(aside);
        mozhi::platform::setMessages(std::make_unique<PrintedMessages>());
    } else {
        instance.listen(); // without it the program still runs; later starts then run on their own
        // A request that comes while there is no main window is dropped.
        QObject::connect(&instance, &mozhi::SingleInstance::activateRequested, app.get(), [] {
            if (QWidget* main = mozhi::windows::find(mozhi::WindowId::Main))
                mozhi::windows::restoreAndShow(main);
        });
        QObject::connect(&instance, &mozhi::SingleInstance::lookupRequested, app.get(), &mozhi::lookupFromOutside);
        QObject::connect(&instance, &mozhi::SingleInstance::searchRequested, app.get(), &mozhi::searchEverywhere);
        if (command.search)
            options.afterStart = [text = *command.search] { mozhi::searchEverywhere(text); };
        else if (!command.lookup.trimmed().isEmpty())
            options.afterStart = [text = command.lookup] { mozhi::lookupFromOutside(text); };
    }
    return mozhi::runProgram(options);
}
