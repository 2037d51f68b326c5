// A content run replaces a builder's files only when the builder and the checks of all its files
// succeeded: a stand-in idiom builder fails in each way a real one can, over files a good run
// left in place.

#include "TestMain.h"
#include "base/Build.h"
#include "store/Catalogue.h"
#include "store/Database.h"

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
