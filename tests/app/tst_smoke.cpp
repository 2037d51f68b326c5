#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// What lies at a path: its bytes, or a marker for no file.
QByteArray state(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<no file>");
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// The README's smoke check: the real program, started with --smoke and no display, comes up,
// says so and leaves the user's settings as they were.
class TestSmoke : public QObject {
    Q_OBJECT

private slots:
    void smokeRunWithoutDisplayLeavesSettingsAlone() {
        installDoubles();
        ProgramFolder folder;
        folder.kit().allFiles().rows("chengyu.edt", "chengyu", "id|chengyu|py2", {"1|一心一意|yi"}).write();

        const QString exe = QStringLiteral(MOZHI_EXE);
        const QString tts = QDir(QFileInfo(exe).absolutePath()).filePath(QStringLiteral("tts.ini"));
        const QByteArray before = state(tts);

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // no display, no platform chosen
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder.path());
        program.start(exe, {QStringLiteral("--smoke"), QStringLiteral("--folder"), folder.path()});
        QVERIFY(program.waitForFinished(120000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(QString::fromUtf8(program.readAllStandardError())));
        QVERIFY2(out.startsWith(QStringLiteral("started: 墨知大辞典")), qPrintable(out));
        // The offscreen screen is narrow: the narrow-screen rule chose the small tool bar, but only
        // for this run.
        QCOMPARE(state(tts), before);
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("config/MoZhiKyt/mozhi/registry.ini"))));
    }
};

MOZHI_TEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
