/*
 * Follows a text from outside the program to the dictionary window that opens for it. First comes
 * the choice of dictionary by itself, then the idiom table that choice depends on, then the
 * windows of a real suite. The later tests start the built program as a separate process and watch
 * its exit code, its output and what it sends over a socket. For the handover the test process
 * plays the running program, so it must listen before the second one starts.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "app/OutsideLookup.h"
#include "app/SingleInstance.h"
#include "app/Suite.h"
#include "store/Catalogue.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

using namespace mozhi;
using namespace mozhi::test;

// The macro has to stand outside any namespace and needs the enum's full name.
Q_DECLARE_METATYPE(mozhi::LookupDictionary)

namespace {

// The real program, run as a second start would run it, in an environment whose runtime folder
// is the test's own.
struct SecondStart {
    // Belongs to the struct: a process still running when the struct goes out of scope is killed
    // by QProcess's destructor.
    QProcess process;
    explicit SecondStart(const QString& runtimeFolder, const QStringList& arguments) {
        // A process environment set by hand replaces the inherited one, so it starts as a full
        // copy with one variable changed.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
        process.setProcessEnvironment(env);
        // Returns without waiting for the program to end, so the test's event loop is free to
        // receive the request.
        process.start(QStringLiteral(MOZHI_EXE), arguments);
    }
    // Whether it has ended (it may have ended already while the test waited for its request).
    bool ended() {
        // waitForFinished() returns false for a process that is already over, so the state is
        // asked first and the result is read from state and exit status. A crash gives false.
        if (process.state() != QProcess::NotRunning)
            process.waitForFinished(30000);
        return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit;
    }
};

} // namespace

// Lookups that come from outside the program: the command line and a second start.
class TestOutside : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramFolder> m_folder;
    Doubles* m_doubles = nullptr;

private slots:
    void init() {
        m_doubles = &installDoubles();
        m_folder = std::make_unique<ProgramFolder>();
    }
    void cleanup() {
        // Comes before the folder is removed, since the tables that were read lie in it.
        Catalogue::closeDirect();
        m_folder.reset();
    }

    void routing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("dictionary"); // -1: no route
        QTest::addColumn<QString>("handed");
        using D = LookupDictionary;
        QTest::newRow("one character") << "墨" << int(D::Character) << "墨";
        QTest::newRow("character with blanks") << "  墨\n" << int(D::Character) << "墨";
        // One character but two UTF-16 units: counting units would send it to the word dictionary.
        QTest::newRow("rare character") << "𠀀" << int(D::Character) << "𠀀";
        QTest::newRow("idiom") << "一心一意" << int(D::Idiom) << "一心一意";
        // Differs from the row above only in what the idiom test answers; four characters alone do
        // not make an idiom.
        QTest::newRow("four characters, no idiom") << "一心二意" << int(D::Word) << "一心二意";
        QTest::newRow("two-character word") << "辞典" << int(D::Word) << "辞典";
        QTest::newRow("long Chinese text") << "学而时习之，不亦说乎" << int(D::Word) << "学而时习之，不亦说乎";
        // One Chinese character among Latin letters is enough for the word dictionary.
        QTest::newRow("mixed") << "T恤" << int(D::Word) << "T恤";
        QTest::newRow("English") << "dictionary" << int(D::English) << "dictionary";
        // Blanks at the ends go and a run of blanks inside becomes one.
        QTest::newRow("English phrase") << " look  up " << int(D::English) << "look up";
        QTest::newRow("quotes") << "don't" << int(D::English) << "don't";
        // The literal is cut in two because "b" is a hexadecimal digit and would otherwise be read
        // as part of the escape. The control character is handed on as a blank.
        QTest::newRow("control characters") << QStringLiteral("a\x01"
                                                              "b")
                                            << int(D::English) << "a b";
        QTest::newRow("empty") << "" << -1 << "";
        QTest::newRow("blanks only") << " \t " << -1 << "";
        // Cut to MaxLookupLength, which has to be below 500 for this row to test anything.
        QTest::newRow("very long") << QString(500, QLatin1Char('x')) << int(D::English)
                                   << QString(MaxLookupLength, QLatin1Char('x'));
    }
    void routing() {
        QFETCH(QString, text);
        QFETCH(int, dictionary);
        QFETCH(QString, handed);
        // Takes the place of the idiom table, so routing is tested without a database.
        const auto idioms = [](const QString& t) { return t == QStringLiteral("一心一意"); };
        const std::optional<LookupRoute> route = routeLookup(text, idioms);
        // A dictionary of -1 in the table means that no route may come back.
        QCOMPARE(route.has_value(), dictionary >= 0);
        if (route) {
            QCOMPARE(int(route->dictionary), dictionary);
            QCOMPARE(route->text, handed);
        }
    }

    void idiomsComeFromTheIdiomTable() {
        m_folder->kit().rows("chengyu.edt", "chengyu", "id|chengyu", {"1|一心一意", "2|一马当先"}).write();
        QVERIFY(isIdiom(QStringLiteral("一马当先")));
        // The beginning of an idiom is not an idiom; the whole headword has to match.
        QVERIFY(!isIdiom(QStringLiteral("一马")));
        // A quote has a meaning in SQL, so this text must simply be not found.
        QVERIFY(!isIdiom(QStringLiteral("一'马")));
    }

    // The text reaches the dictionary it belongs to.
    void lookupReachesItsDictionary() {
        m_folder->kit().allFiles().rows("chengyu.edt", "chengyu", "id|chengyu|py2", {"1|一心一意|yi"}).write();
        // lookupFromOutside() is not handed a suite, so one has to exist before the first call.
        Suite suite;
        QWidget* words = suite.window(WindowId::WordDictionary);
        lookupFromOutside(QStringLiteral("辞典"));
        QVERIFY(words->isVisible());
        QCOMPARE(child<QLineEdit>(words, "Edit1")->text(), QStringLiteral("辞典"));

        QWidget* idioms = suite.window(WindowId::IdiomDictionary);
        lookupFromOutside(QStringLiteral("一心一意"));
        QVERIFY(idioms->isVisible());
        QCOMPARE(child<QLineEdit>(idioms, "Edit1")->text(), QStringLiteral("一心一意"));

        lookupFromOutside(QStringLiteral("墨"));
        QVERIFY(suite.window(WindowId::CharacterDictionary)->isVisible());
        // The word window still holds its old text, so the single character did not pass through
        // it.
        QCOMPARE(child<QLineEdit>(words, "Edit1")->text(), QStringLiteral("辞典"));

        lookupFromOutside(QStringLiteral("hello"));
        QWidget* english = suite.window(WindowId::EnglishDictionary);
        QVERIFY(english->isVisible());
        QCOMPARE(child<QLineEdit>(english, "Edit1")->text(), QStringLiteral("hello"));
        QVERIFY(m_doubles->messages->shown.isEmpty());
    }

    // A second start hands its text to the running program and ends with 0.
    void secondStartHandsOver() {
        QTemporaryDir runtime;
        // The second start has to arrive at the same path from its XDG_RUNTIME_DIR, so folder and
        // file name must agree with the program's.
        const QString path = runtime.filePath(QStringLiteral("mozhi.socket"));
        SingleInstance running(path);
        // Without a listener the started program would find nobody to hand its text to.
        QVERIFY(running.listen());
        QSignalSpy lookups(&running, &SingleInstance::lookupRequested);
        QSignalSpy activations(&running, &SingleInstance::activateRequested);

        SecondStart lookup(runtime.path(), {QStringLiteral("一心一意")});
        // Polling runs the event loop, which lets the listener take the request. ended() may block
        // that loop, so it is called after the request has arrived.
        QTRY_COMPARE_WITH_TIMEOUT(lookups.size(), 1, 30000);
        QCOMPARE(lookups.first().first().toString(), QStringLiteral("一心一意"));
        QVERIFY(lookup.ended());
        QCOMPARE(lookup.process.exitCode(), 0);

        // With no text the second start asks the running program to come forward.
        SecondStart plain(runtime.path(), {});
        QTRY_COMPARE_WITH_TIMEOUT(activations.size(), 1, 30000);
        QVERIFY(plain.ended());
        QCOMPARE(plain.process.exitCode(), 0);

        // The option form must deliver the blank and the quote unchanged. The spy was not cleared,
        // so this is lookup number 2.
        SecondStart option(runtime.path(), {QStringLiteral("--lookup"), QStringLiteral("don't stop")});
        QTRY_COMPARE_WITH_TIMEOUT(lookups.size(), 2, 30000);
        QCOMPARE(lookups.last().first().toString(), QStringLiteral("don't stop"));
        QVERIFY(option.ended());
    }

    // A socket left by a program that crashed is no obstacle; a live one is.
    void staleSocketIsReplaced() {
        QTemporaryDir runtime;
        const QString path = runtime.filePath(QStringLiteral("mozhi.socket"));
        {
            // A plain file takes the place of the leftover socket. The block closes it before the
            // path is used.
            QFile stale(path);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        SingleInstance first(path);
        QVERIFY(first.listen());
        SingleInstance second(path);
        // The first instance is still alive here, so its socket must not be taken over.
        QVERIFY(!second.listen());
        // With nobody at this path the handover must report failure, which tells the caller that
        // no other program is running.
        QVERIFY(!SingleInstance::handOver(runtime.filePath(QStringLiteral("none.socket")),
                                          SingleInstance::activateRequest(), 500));
    }

    void helpAndVersion() {
        QProcess version;
        version.start(QStringLiteral(MOZHI_EXE), {QStringLiteral("--version")});
        QVERIFY(version.waitForFinished(30000));
        QCOMPARE(version.exitCode(), 0);
        // The output ends in a line break, which trimmed() removes before the comparison.
        QCOMPARE(QString::fromUtf8(version.readAllStandardOutput()).trimmed(), QStringLiteral("mozhi " MOZHI_VERSION));
        QProcess help;
        help.start(QStringLiteral(MOZHI_EXE), {QStringLiteral("--help")});
        QVERIFY(help.waitForFinished(30000));
        QCOMPARE(help.exitCode(), 0);
        const QString text = QString::fromUtf8(help.readAllStandardOutput());
        QVERIFY(text.contains(QStringLiteral("--lookup")) && text.contains(QStringLiteral("[TEXT...]")));
        QProcess wrong;
        wrong.start(QStringLiteral(MOZHI_EXE), {QStringLiteral("--no-such-option")});
        QVERIFY(wrong.waitForFinished(30000));
        // A wrong option has an exit code of its own, apart from the 0 for help and version.
        QCOMPARE(wrong.exitCode(), 2);
    }
};

MOZHI_TEST_MAIN(TestOutside)
#include "tst_outside.moc"
