#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "app/Suite.h"
#include "settings/TtsIni.h"
#include "store/Catalogue.h"
#include "windows/idioms/IdiomPuzzlesWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// The content files and any file SQLite would leave beside them (journals). (The test's own
// tts.ini and registry file lie in the folder too; an installed program has them elsewhere.)
QByteArray folderState(const QString& folder) {
    QCryptographicHash all(QCryptographicHash::Sha256);
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (name == QLatin1String("tts.ini") || name == QLatin1String("registry.ini"))
            continue;
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        all.addData(name.toUtf8());
        all.addData(f.readAll());
    }
    return all.result();
}

void markInstalled(const QString& folder) {
    QFile marker(QDir(folder).filePath(QStringLiteral("installed")));
    QVERIFY(marker.open(QIODevice::WriteOnly));
}

} // namespace

// An installed program folder is nobody's to write: settings go to the user's configuration
// folder, the work tables live in memory, and every file stays as installed.
class TestInstalled : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramFolder> m_folder;

private slots:
    void init() {
        installDoubles();
        m_folder = std::make_unique<ProgramFolder>();
    }
    void cleanup() {
        Catalogue::closeDirect();
        m_folder.reset();
    }

    void settingsGoToTheConfigFolder() {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        QTemporaryDir program;
        QCOMPARE(ttsini::pathFor(program.path()), QDir(program.path()).filePath(QStringLiteral("tts.ini")));
        QVERIFY(!Catalogue::isShared(program.path()));
        markInstalled(program.path());
        QVERIFY(Catalogue::isShared(program.path()));
        QCOMPARE(ttsini::pathFor(program.path()),
                 QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                     .filePath(QStringLiteral("tts.ini")));
        QVERIFY(ttsini::pathFor(program.path()).startsWith(config.path()));
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The puzzles fill the work table yy and list it through the idiom dictionary, all in memory.
    void searchesWorkWithTheFilesUntouched() {
        m_folder->kit()
            .allFiles()
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2", {"1|七上八下|qi", "2|七手八脚|qi", "3|一心一意|yi"})
            .rows("ciyu.edt", "ciyu", "id|ci", {"1|辞典"})
            .write();
        markInstalled(m_folder->path());
        const QByteArray before = folderState(m_folder->path());
        {
            Suite suite;
            auto* tik = suite.get<IdiomPuzzlesWindow>(WindowId::IdiomPuzzles);
            child<QLineEdit>(tik, "e1")->setText(QStringLiteral("七"));
            child<QLineEdit>(tik, "e3")->setText(QStringLiteral("八"));
            QTest::mouseClick(child<QPushButton>(tik, "fillbtn"), Qt::LeftButton);
            const QTableView* list = child<QTableView>(suite.window(WindowId::IdiomDictionary), "DBGridEh1");
            QCOMPARE(list->model()->rowCount(), 2);
            QCOMPARE(
                Catalogue::query(QStringLiteral("chengyu.edt"), QStringLiteral("select count(*) from yy")).value(0),
                QStringLiteral("2"));
            // The bound path too: a work table of its own on each connection.
            Database words = Catalogue::openBound(QStringLiteral("ciyu.edt"));
            words.execute(QStringLiteral("replace INTO tmpid(id) VALUES (1);"));
            QCOMPARE(words.query(QStringLiteral("select count(*) from tmpid")).value(0), QStringLiteral("1"));
        }
        Catalogue::closeDirect();
        QCOMPARE(folderState(m_folder->path()), before);
        // The results lasted for the run only.
        QCOMPARE(Catalogue::query(QStringLiteral("chengyu.edt"), QStringLiteral("select count(*) from yy")).value(0),
                 QStringLiteral("0"));
    }
};

MOZHI_TEST_MAIN(TestInstalled)
#include "tst_installed.moc"
