#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "app/Registry.h"
#include "app/Suite.h"
#include "common/Memory.h"
#include "settings/TtsIni.h"
#include "settings/UserFolders.h"
#include "store/Catalogue.h"
#include "store/IniFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <grp.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// Every file below a folder with its bytes, in one hash.
QByteArray treeState(const QString& folder) {
    QCryptographicHash all(QCryptographicHash::Sha256);
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString& name : std::as_const(files)) {
        QFile f(name);
        all.addData(name.toUtf8());
        if (f.open(QIODevice::ReadOnly))
            all.addData(f.readAll());
    }
    return all.result();
}

void setMode(const QString& path, mode_t mode) {
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
}

} // namespace

// An installed copy as an ordinary user runs it: the program folder belongs to someone else and
// may not be written. Every window is opened and every search box and button used; nothing may
// fail for want of writing the folder, the folder stays as installed, and what the program writes
// lands in the user's own folders. Run as root, the test hands itself to an ordinary user first
// (the folder is made before, as an installation would be, with modes that forbid writing).
class TestInstalledUser : public QObject {
    Q_OBJECT
    QTemporaryDir m_base;
    QString m_program;
    QString m_portable; // a portable folder this user may write, whose page folder is another's
    std::unique_ptr<QTemporaryDir> m_home;

private slots:
    void initTestCase() {
        installDoubles();
        m_program = m_base.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(m_program + QStringLiteral("/html")));
        FixtureKit(m_program)
            .allFiles()
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"4|墨|mò|土|LFOF|LFOF|15|58A8|254312111213444|1", "1|一|yī|一|GGLL|GGLL|1|4E00|1|1"})
            .rows("hanzi.dbf", "bzi", "id|jbjs|xxjs", {"4|写字绘画用的黑色颜料。|书画用的颜料。", "1|数目。|"})
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2|pingyin|sp", {"7|一心一意|yi|yī xīn yī yì|yxyy"})
            .rows("chengyu.dbf", "chengyu", "id|diangu|chuchu|lizi|jinyi|fanyi|oth",
                  {"7|形容做事专心。|《三国志》|他一心一意地读书。|专心致志|三心二意|\\N"})
            .rows("ciyu.edt", "ciyu", "id|ci", {"5|一心一意"})
            .rows("ciyu.dbf", "ciyu", "id|py|py1|nr", {"5|yī xīn yī yì|yixinyiyi|心思专一。"})
            .rows("sici.idb", "sici", "id|tm|zz|nd|tc|lb", {"3|静夜思|李白|唐代|五言绝句|思乡"})
            .rows("sici.dbf", "sici", "id|nr|yw|zs|jx", {"3|床前明月光，疑是地上霜。一|||"})
            .rows("enci.edt", "enci", "id|title", {"1|hello", "2|one"})
            .rows("enci.dbf", "enci", "id|title|a", {"1|hello|<S C=\"trans\">喂</S>", "2|one|<S C=\"trans\">一</S>"})
            .rows("enci.dbf", "enci2", "id|title", {"1|hello", "2|one"})
            .rows("kangxi.db", "kangxi", "id|zi|bs", {"1|一|一"})
            .write();
        for (const char* file : {"installed", "html/encd.css"}) {
            QFile f(QDir(m_program).filePath(QString::fromLatin1(file)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // As installed: owned by root, readable by all, writable by nobody else.
        QDirIterator files(m_program, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            setMode(files.next(), 0444);
        setMode(m_program + QStringLiteral("/html"), 0555);
        setMode(m_program, 0555);
        m_portable = m_base.filePath(QStringLiteral("portable"));
        QVERIFY(QDir().mkpath(m_portable + QStringLiteral("/html")));
        setMode(m_portable + QStringLiteral("/html"), 0555);
        setMode(m_portable, 0777);
        setMode(m_base.path(), 0755);
        if (geteuid() == 0) {
            // Handed to the ordinary user (its modes still forbid writing), so that the test can
            // give itself write access back at the end and leave nothing behind.
            QDirIterator all(m_base.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            QStringList owned{m_base.path()};
            while (all.hasNext())
                owned << all.next();
            for (const QString& path : std::as_const(owned))
                QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
            QVERIFY(::setgroups(0, nullptr) == 0);
            QVERIFY(::setgid(65534) == 0);
            QVERIFY(::setuid(65534) == 0);
            // Changing users makes the process undumpable, which would stop the leak checker of
            // the sanitizer build from inspecting its own threads at exit.
            QVERIFY(::prctl(PR_SET_DUMPABLE, 1) == 0);
        }
        QVERIFY(!QFileInfo(m_program).isWritable());

        m_home = std::make_unique<QTemporaryDir>();
        for (const auto& [name, below] :
             {std::pair{"HOME", ""}, std::pair{"XDG_CONFIG_HOME", "/.config"}, std::pair{"XDG_CACHE_HOME", "/.cache"},
              std::pair{"XDG_DATA_HOME", "/.local"}, std::pair{"XDG_RUNTIME_DIR", "/run"}}) {
            const QString path = m_home->path() + QLatin1String(below);
            QVERIFY(QDir().mkpath(path));
            setMode(path, 0700);
            qputenv(name, QFile::encodeName(path));
        }
        Catalogue::setFolder(m_program);
        ttsini::setPath(ttsini::pathFor(m_program));
        Registry::setPath(QString());
    }

    void cleanupTestCase() {
        QDirIterator all(m_base.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (all.hasNext()) {
            const QString path = all.next();
            setMode(path, QFileInfo(path).isDir() ? 0755 : 0644);
        }
    }

    void pagesGoWhereTheUserMayWrite() {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QCOMPARE(userfolders::writtenPages(m_program, {QStringLiteral("html/encd.css")}), cache);
        QCOMPARE(userfolders::writtenPages(m_portable, {QStringLiteral("html/encd.css")}), cache);
        QCOMPARE(userfolders::writtenPages(m_home->path(), {QStringLiteral("html/encd.css")}),
                 QDir(m_home->path()).absolutePath());
    }

    void everyWindowWorksWithoutWritingTheFolder() {
        Doubles& doubles = installDoubles();
        const QByteArray before = treeState(m_program);
        QTimer closer; // a dialog an action opens is closed again
        connect(&closer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closer.start(20);
        // The user's own database, as a run opens it: in the user's data folder.
        const QString memoryProblem = memory::open();
        QVERIFY2(memoryProblem.isEmpty(), qPrintable(memoryProblem));
        {
            Suite suite;
            for (const WindowEntry& entry : windowTable()) {
                QWidget* window = suite.window(entry.id);
                QVERIFY2(window, entry.role);
                if (entry.id == WindowId::Exit || entry.id == WindowId::Ticker)
                    continue;
                window->show();
                QCoreApplication::processEvents();
                for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
                    if (!box->isVisible() || box->isReadOnly())
                        continue;
                    box->setText(QStringLiteral("一"));
                    QTest::keyClick(box, Qt::Key_Return);
                }
                for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
                    if (button->isVisible() && button->isEnabled() && window->isVisible())
                        button->click();
                QCoreApplication::processEvents();
                window->hide();
            }
            QTest::qWait(200); // the worker searches come back
        }
        memory::close();
        Catalogue::closeDirect();
        for (const RecordedMessage& m : std::as_const(doubles.messages->shown))
            QVERIFY2(m.kind != MessageKind::Error && !m.text.contains(QStringLiteral("无法")), qPrintable(m.text));
        QCOMPARE(treeState(m_program), before);
        // What the program wrote is the user's: the English entry pages and the settings.
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QStringList written;
        for (QDirIterator it(m_home->path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            written << it.next();
        QVERIFY2(QFile::exists(QDir(cache).filePath(QStringLiteral("html/1.html"))), qPrintable(written.join(" ")));
        QVERIFY(ttsini::path().startsWith(m_home->path()));
        QVERIFY(QFile::exists(ttsini::path()));
        QVERIFY(IniFile::load(ttsini::path()).readable());
    }
};

MOZHI_TEST_MAIN(TestInstalledUser)
#include "tst_installed_user.moc"
