// A content run replaces a builder's files only when the builder and the checks of all its files
// succeeded: a stand-in idiom builder fails in each way a real one can, over files a good run
// left in place.

#include "TestMain.h"
#include "base/Build.h"
#include "store/Catalogue.h"
#include "store/Database.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

using namespace mozhi;
using namespace mozhi::contentgen;

namespace {

const QStringList idiomFiles = {"chengyu.edt", "chengyu.dbf"};

enum Fault {
    NoFault,
    ThrowsMidway,        // an input ends early while the first file is half written
    ThrowsBetweenFiles,  // the index is finished, the texts are not
    TextsFileEmpty,      // returns normally, but one file has no rows
    TextsFileNotWritten, // returns normally without writing one of its files
};

// Writes the idiom index and texts the way buildChengyu does, failing as told.
Builder idiomBuilder(const QStringList& idioms, Fault fault) {
    return {"chengyu", idiomFiles, [=](const Paths& paths, Report&) {
                ContentWriter edt(paths.out, "chengyu.edt");
                std::unique_ptr<ContentWriter> dbf;
                if (fault != TextsFileNotWritten)
                    dbf = std::make_unique<ContentWriter>(paths.out, "chengyu.dbf");
                auto& index = edt.table("chengyu", {"id", "chengyu"});
                int id = 0;
                for (const QString& idiom : idioms) {
                    index.add({++id, idiom});
                    if (fault == ThrowsMidway && id == 2)
                        throw std::runtime_error("idiom list ends in the middle of a row");
                    if (dbf && fault != TextsFileEmpty)
                        dbf->table("chengyu", {"id", "diangu"}).add({id, QStringLiteral("释义：") + idiom});
                }
                edt.finish();
                if (fault == ThrowsBetweenFiles)
                    throw std::runtime_error("explanations missing");
                if (dbf)
                    dbf->finish();
            }};
}

QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList idiomsIn(const QString& folder) {
    const CatalogueEntry& e = Catalogue::entry("chengyu.edt");
    Database db =
        Database::open(QDir(folder).filePath("chengyu.edt"), "chengyu.edt", Catalogue::keyFor(e, e.access), e.encoding);
    const RowTable t = db.query("select chengyu from chengyu order by id");
    QStringList out;
    for (int i = 0; i < t.rowCount(); ++i)
        out << t.valueAt(i, 0);
    return out;
}

int run(const QString& folder, const Builder& builder) {
    Report report;
    return runContent({builder}, {}, RunOptions{Paths{folder, folder, folder}, {}, false}, report);
}

// A builder that reads no open data: the jokes, or a failure halfway through them.
Builder jokesBuilder(bool fails) {
    return {"riched", {"riched.dll"}, [=](const Paths& paths, Report&) {
                ContentWriter riched(paths.out, "riched.dll");
                riched.table("xiaohua", {"id", "a", "b"})
                    .add({1, QStringLiteral("医官"), QStringLiteral("医人冠带而坐。")});
                if (fails)
                    throw std::runtime_error("joke book cut short");
                riched.finish();
            }};
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestBaseBuild : public QObject {
    Q_OBJECT

    const QStringList m_old = {"一心一意", "马到成功", "七上八下"};
    const QStringList m_new = {"人山人海", "卿卿我我", "念念不忘"};

private slots:
    void failedBuilderLeavesOldFiles_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("throws midway") << int(ThrowsMidway);
        QTest::newRow("throws between its files") << int(ThrowsBetweenFiles);
        QTest::newRow("a file without rows") << int(TextsFileEmpty);
        QTest::newRow("a file not written") << int(TextsFileNotWritten);
    }
    void failedBuilderLeavesOldFiles() {
        QFETCH(int, fault);
        QTemporaryDir dir;
        QCOMPARE(run(dir.path(), idiomBuilder(m_old, NoFault)), 0);
        const QByteArray edt = bytes(dir.filePath("chengyu.edt")), dbf = bytes(dir.filePath("chengyu.dbf"));
        QVERIFY(!edt.isEmpty() && !dbf.isEmpty());

        QVERIFY(run(dir.path(), idiomBuilder(m_new, Fault(fault))) != 0);
        QCOMPARE(bytes(dir.filePath("chengyu.edt")), edt);
        QCOMPARE(bytes(dir.filePath("chengyu.dbf")), dbf);
        QCOMPARE(filesIn(dir.path()),
                 (QStringList{"chengyu.dbf", "chengyu.edt", "content-counts.ini", "content-report.txt"}));
        QVERIFY(bytes(dir.filePath("content-report.txt")).contains("chengyu: FAILED"));
    }

    void successfulBuilderReplacesFiles() {
        QTemporaryDir dir;
        QCOMPARE(run(dir.path(), idiomBuilder(m_old, NoFault)), 0);
        QCOMPARE(idiomsIn(dir.path()), m_old);
        QCOMPARE(run(dir.path(), idiomBuilder(m_new, NoFault)), 0);
        QCOMPARE(idiomsIn(dir.path()), m_new);
        QCOMPARE(filesIn(dir.path()),
                 (QStringList{"chengyu.dbf", "chengyu.edt", "content-counts.ini", "content-report.txt"}));
    }

    // A run that was killed leaves its files under their temporary names; the next run clears
    // them, whether or not its own builders succeed.
    void leftoversOfKilledRunRemoved_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("next run succeeds") << int(NoFault);
        QTest::newRow("next run fails") << int(ThrowsMidway);
    }
    void leftoversOfKilledRunRemoved() {
        QFETCH(int, fault);
        QTemporaryDir dir;
        for (const QString& name :
             {temporaryName("chengyu.edt"), temporaryName("hanzi.dbf"), temporaryName("riched.dll") + "-journal"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("half a file");
        }
        run(dir.path(), idiomBuilder(m_new, Fault(fault)));
        for (const QString& name : filesIn(dir.path()))
            QVERIFY2(!name.contains(temporaryName("")), qPrintable(name));
    }

    // Builders whose open data is missing are left out, the others run; one line at the end of
    // the report says what is missing, where the sources are listed and what was not built.
    void withoutOpenData_data() {
        QTest::addColumn<bool>("folder");       // the data folder exists
        QTest::addColumn<QStringList>("files"); // what it holds
        QTest::addColumn<bool>("earlier");      // a good run left idiom files in place
        QTest::addColumn<bool>("jokesFail");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line"); // the report's last line, %1 for the data folder
        const QString notBuilt = QStringLiteral(" (content/SOURCES.md says what goes there): chengyu not built, their "
                                                "files in place kept");
        const QStringList both = {"idioms/bysk.txt", "idioms/solitaire.csv"};
        QTest::newRow("no folder") << false << QStringList() << true << false << kExitWithoutData
                                   << QStringLiteral("no open-data folder at %1") + notBuilt;
        QTest::newRow("no folder, nothing in place yet") << false << QStringList() << false << false << kExitWithoutData
                                                         << QStringLiteral("no open-data folder at %1") + notBuilt;
        QTest::newRow("a file missing") << true << QStringList{"idioms/bysk.txt"} << true << false << kExitWithoutData
                                        << QStringLiteral("the open-data folder %1 lacks idioms/solitaire.csv") +
                                               notBuilt;
        QTest::newRow("both missing") << true << QStringList{"README.md"} << true << false << kExitWithoutData
                                      << QStringLiteral("the open-data folder %1 lacks idioms/bysk.txt, "
                                                        "idioms/solitaire.csv") +
                                             notBuilt;
        QTest::newRow("a failure counts first")
            << false << QStringList() << true << true << 1 << QStringLiteral("no open-data folder at %1") + notBuilt;
        QTest::newRow("all there") << true << both << true << false << 0 << QString();
    }
    void withoutOpenData() {
        QFETCH(bool, folder);
        QFETCH(QStringList, files);
        QFETCH(bool, earlier);
        QFETCH(bool, jokesFail);
        QFETCH(int, status);
        QFETCH(QString, line);
        QTemporaryDir out, shared;
        const QString data = shared.filePath(folder ? "data" : "no-data");
        for (const QString& f : std::as_const(files)) {
            QVERIFY(QDir().mkpath(QFileInfo(QDir(data).filePath(f)).path()));
            QFile file(QDir(data).filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        if (earlier)
            QCOMPARE(run(out.path(), idiomBuilder(m_old, NoFault)), 0);
        const QByteArray edt = bytes(out.filePath("chengyu.edt"));

        Builder idioms = idiomBuilder(m_new, NoFault);
        idioms.data = {"idioms/bysk.txt", "idioms/solitaire.csv"};
        Report report;
        const RunOptions options{Paths{out.path(), data, out.path()}, {}, false};
        QCOMPARE(runContent({idioms, jokesBuilder(jokesFail)}, {}, options, report), status);

        QCOMPARE(QFile::exists(out.filePath("riched.dll")), !jokesFail);
        if (line.isEmpty()) {
            QCOMPARE(idiomsIn(out.path()), m_new);
        } else {
            QCOMPARE(bytes(out.filePath("chengyu.edt")), edt); // as it was, or still missing
            QCOMPARE(QFile::exists(out.filePath("chengyu.dbf")), earlier);
        }
        const QStringList lines = QString::fromUtf8(bytes(out.filePath("content-report.txt"))).trimmed().split('\n');
        if (!line.isEmpty())
            QCOMPARE(lines.last(), line.arg(QDir::cleanPath(data)));
        QCOMPARE(lines.filter("SOURCES.md").size(), line.isEmpty() ? 0 : 1);
        // The idiom files missing for want of data are no problem of their own.
        QVERIFY(lines.filter("chengyu.edt: missing").isEmpty());
        QCOMPARE(lines.contains("check: all files pass"), !jokesFail);
    }

    // Without a build, the run only checks what is in place and touches none of it.
    void checkOnlyReportsMissingFiles() {
        QTemporaryDir dir;
        Report report;
        const RunOptions check{Paths{{}, {}, dir.path()}, {}, true};
        QVERIFY(runContent({idiomBuilder(m_new, NoFault)}, {}, check, report) != 0);
        QVERIFY(!QFile::exists(dir.filePath("chengyu.edt")));
        QVERIFY(bytes(dir.filePath("content-report.txt")).contains("chengyu.edt: missing"));
    }
};

MOZHI_TEST_MAIN(TestBaseBuild)
#include "tst_base_build.moc"
