// The user's own database: opening (new, reopened, migrated, damaged, unwritable, newer), the
// history's rules, the way back and forward, the notebook with its lists, and what survives a
// kill.
#include "TestMain.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "user/History.h"
#include "user/Notebook.h"
#include "user/UserDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>

using namespace mozhi;
using namespace mozhi::user;

namespace {

// The tests pass times in themselves, counted from here, so no rule about elapsed time depends on
// the clock or on how fast the test runs.
constexpr qint64 kT0 = 1'800'000'000'000; // a fixed "now", in ms

// Opens the file through the store layer alone, so none of the checks or upgrades of
// UserDatabase::open() run. The tests use it to prepare a file beforehand or to look at one
// afterwards.
Database plain(const QString& path) {
    return Database::open(path, QStringLiteral("test.db"), {}, TextEncoding::Utf8, Database::Mode::Create);
}

// Writes each row as "dictionary:headword", such as "words:天下", in the order given. Glosses and
// stars are left out of the comparison.
QStringList headwords(const QList<HistoryRow>& rows) {
    QStringList out;
    for (const HistoryRow& r : rows)
        out << r.lookup.dictionary + QLatin1Char(':') + r.lookup.headword;
    return out;
}

QStringList headwords(const QList<NotebookWord>& words) {
    QStringList out;
    for (const NotebookWord& w : words)
        out << w.headword;
    return out;
}

// The child of the kill test: records lookups one by one, says each on stdout once it is
// recorded, then waits to be killed.
int recordUntilKilled(const QString& path, int count) {
    UserDatabase::Opened opened = UserDatabase::open(path);
    // Without a database nothing is printed, and the parent fails on the missing lines.
    if (!opened.database)
        return 2;
    History history(opened.database->db());
    for (int i = 0; i < count; ++i) {
        // Each in its own dictionary and a second apart: none folds into another.
        history.record({QStringLiteral("d%1").arg(i % 3), QStringLiteral("词%1").arg(i), QStringLiteral("释义")},
                       kT0 + i * 2000);
        // Printed after record() has returned, so a line on stdout means the lookup must survive.
        // Stdout into a pipe is buffered, and without the flush the parent would not see the lines
        // in time.
        std::printf("recorded %d\n", i);
        std::fflush(stdout);
    }
    // Never returning keeps the database open, so the kill hits a process that has had no chance
    // to close it.
    for (;;)
        QThread::sleep(1);
}

} // namespace

// Each test works on a user.db in a temporary folder of its own. UserDatabase::open() hands back a
// database, a problem text or both, and History and Notebook work on that database, while Trail
// needs none. Rows are written with times counted from kT0 and then read back for comparison.
class TestUserData : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    // The data folder does not exist at first. Tests that put a file there make the folder
    // themselves; createdThenReopened() leaves that to UserDatabase::open().
    QString path() const { return m_dir->filePath(QStringLiteral("data/user.db")); }

private slots:
    // Runs before each test function; emplace() deletes the previous folder along with its files.
    void init() { m_dir.emplace(); }

    void createdThenReopened() {
        {
            // The block closes this database before the second open, so the row is read back from
            // the file.
            UserDatabase::Opened o = UserDatabase::open(path());
            QVERIFY2(o.database, qPrintable(o.problem));
            QVERIFY(o.problem.isEmpty());
            QCOMPARE(schemaVersion(o.database->db()), UserDatabase::kVersion);
            QCOMPARE(o.database->db().query(QStringLiteral("PRAGMA journal_mode")).value(0), QStringLiteral("wal"));
            History(o.database->db()).record({"words", "天下", "指全国。"}, kT0);
        }
        UserDatabase::Opened again = UserDatabase::open(path());
        QVERIFY(again.database && again.problem.isEmpty());
        QCOMPARE(headwords(History(again.database->db()).rows()), QStringList{"words:天下"});
    }

    // A version-0 file (one the program never wrote, with a table of its own) is brought up to
    // date and keeps what it had.
    void migratedFromVersionZero() {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        {
            // Closed at the end of the block, before UserDatabase opens the same file.
            Database db = plain(path());
            db.executeScript(QStringLiteral("CREATE TABLE keep(x TEXT); INSERT INTO keep VALUES ('留');"));
            // SQLite starts a new file at user_version 0, so nothing needs setting here.
            QCOMPARE(schemaVersion(db), 0);
        }
        UserDatabase::Opened o = UserDatabase::open(path());
        QVERIFY2(o.database, qPrintable(o.problem));
        Database& db = o.database->db();
        // The number is written out, unlike the kVersion check above, so a new schema version has
        // to be entered here as well.
        QCOMPARE(schemaVersion(db), 1);
        QCOMPARE(db.query(QStringLiteral("SELECT x FROM keep")).value(0), QStringLiteral("留"));
        for (const char* table : {"history", "notebook", "lists", "notebook_lists"})
            QVERIFY2(
                !db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE name = ?"), {QString::fromLatin1(table)})
                     .isEmpty(),
                table);
    }

    // A damaged file is moved aside as it was, never deleted, and a new one started.
    void damagedFileMovedAside() {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        // 22 bytes repeated 300 times make 6600 bytes that do not begin with SQLite's file header.
        const QByteArray garbage = QByteArray("not a database at all ").repeated(300);
        {
            QFile f(path());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(garbage);
        }
        UserDatabase::Opened o = UserDatabase::open(path());
        QVERIFY(o.database);
        // A damaged file is the case that gives both a working database and a problem text.
        QVERIFY2(o.problem.contains(QStringLiteral("已损坏")), qPrintable(o.problem));
        // The end of the name varies, so the file is found by pattern; the message must then name
        // that very file.
        const QStringList aside =
            QDir(QFileInfo(path()).absolutePath()).entryList({QStringLiteral("user.db.damaged-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY(o.problem.contains(aside.first()));
        QFile kept(QFileInfo(path()).absolutePath() + QLatin1Char('/') + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);
        History h(o.database->db());
        h.record({"words", "人", ""}, kT0);
        // One row shows that the new database takes writes and started out empty.
        QCOMPARE(h.count(), 1);
    }

    // Where nothing can be written the program goes on without a database and says why; a file
    // from a newer program is left as it is.
    void unusable_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("folder under a file") << "file"
                                             << "无法建立用户数据文件夹";
        QTest::newRow("the file is a folder") << "folder"
                                              << "无法写入用户数据文件";
        QTest::newRow("newer program") << "newer"
                                       << "更新版本";
    }
    void unusable() {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        QString target = path();
        QDir().mkpath(QFileInfo(path()).absolutePath());
        if (kind == "file") {
            // "plain" is an ordinary file, so no folder "plain/sub" can be made under it. Unlike a
            // missing write permission, this stops root too, and the tests run as root in CI.
            QFile f(m_dir->filePath(QStringLiteral("plain")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            target = m_dir->filePath(QStringLiteral("plain/sub/user.db"));
        } else if (kind == "folder") {
            // A folder takes the place of user.db itself.
            QVERIFY(QDir().mkpath(path()));
        } else {
            // The file gets version 99 and is closed again at the end of this branch, before the
            // real open.
            Database db = plain(path());
            db.execute(QStringLiteral("PRAGMA user_version = 99"));
        }
        UserDatabase::Opened o = UserDatabase::open(target);
        QVERIFY(!o.database);
        QVERIFY2(o.problem.contains(says), qPrintable(o.problem));
        if (kind == "newer") {
            Database db = plain(path());
            QCOMPARE(schemaVersion(db), 99);
            // Neither the version nor the tables may have changed: no history table was added.
            QVERIFY(db.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'history'")).isEmpty());
        }
    }

    // The history's rules, lookup by lookup: "d:headword@seconds" recorded in turn, then the
    // rows newest first.
    void historyRules_data() {
        QTest::addColumn<QStringList>("lookups");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("in turn") << QStringList{"words:天@0", "idioms:一心一意@10", "words:人@20"}
                                 << QStringList{"words:人", "idioms:一心一意", "words:天"};
        // Each headword begins with the one before, one second later and in the same dictionary,
        // so the last one alone remains.
        QTest::newRow("typing steps give way")
            << QStringList{"words:天@0", "words:天下@1", "words:天下大乱@2"} << QStringList{"words:天下大乱"};
        QTest::newRow("another dictionary is no typing step")
            << QStringList{"words:天@0", "idioms:天下为公@1"} << QStringList{"idioms:天下为公", "words:天"};
        // Twenty seconds on, the first row is moved to the top instead of being added again.
        QTest::newRow("a repeat moves up")
            << QStringList{"words:天@0", "words:人@10", "words:天@20"} << QStringList{"words:天", "words:人"};
        // After 700 seconds the same word gets a second row, and the old one keeps its place.
        QTest::newRow("a repeat much later is new") << QStringList{"words:天@0", "words:人@10", "words:天@700"}
                                                    << QStringList{"words:天", "words:人", "words:天"};
        // 天下 comes one second after 天 was moved up, yet 天 stays: that row stands for an earlier
        // lookup, not for a step in typing.
        QTest::newRow("a typing step does not take a row only moved up")
            << QStringList{"words:天@0", "words:人@10", "words:天@20", "words:天下@21"}
            << QStringList{"words:天下", "words:天", "words:人"};
        QTest::newRow("same entry twice at once") << QStringList{"words:天@0", "words:天@0"} << QStringList{"words:天"};
        // The headword is a space, and it leaves no row.
        QTest::newRow("empty headword") << QStringList{"words: @0"} << QStringList{};
    }
    void historyRules() {
        QFETCH(QStringList, lookups);
        QFETCH(QStringList, rows);
        UserDatabase::Opened o = UserDatabase::open(path());
        History h(o.database->db());
        for (const QString& l : lookups) {
            const QString d = l.section(QLatin1Char(':'), 0, 0);
            // "words:天下@1" gives the dictionary "words", the headword "天下" and the time kT0 +
            // 1000.
            const QString w = l.section(QLatin1Char(':'), 1).section(QLatin1Char('@'), 0, 0);
            h.record({d, w, QString()}, kT0 + l.section(QLatin1Char('@'), 1).toLongLong() * 1000);
        }
        QCOMPARE(headwords(h.rows()), rows);
    }

    void historySearchLimitStarsAndClear() {
        UserDatabase::Opened o = UserDatabase::open(path());
        History h(o.database->db());
        h.record({"words", "百分之百", "100%"}, kT0);
        h.record({"words", "天下", "指全国。"}, kT0 + 10'000);
        h.record({"english", "under_score", "下划线"}, kT0 + 20'000);
        // Taken as a wildcard, % would match all three rows.
        QCOMPARE(headwords(h.rows(QStringLiteral("%"))), QStringList{"words:百分之百"}); // % is a character
        QCOMPARE(headwords(h.rows(QStringLiteral("_"))), QStringList{"english:under_score"});
        QCOMPARE(headwords(h.rows(QStringLiteral("全国"))), QStringList{"words:天下"}); // in the gloss
        // The second argument caps the number of rows returned.
        QCOMPARE(h.rows({}, 1).size(), 1);

        // Rows come newest first, so the last one is 百分之百, recorded at kT0.
        const qint64 oldest = h.rows().last().id;
        h.setStarred(oldest, true);
        // Of three rows two remain: 天下 is neither the newest nor starred and goes.
        h.setLimit(1); // the newest stays, and the starred one
        QCOMPARE(headwords(h.rows()), (QStringList{"english:under_score", "words:百分之百"}));
        QVERIFY(h.rows().last().starred);
        // Clearing spares starred rows too; remove() below takes one away in spite of its star.
        h.clear();
        QCOMPARE(headwords(h.rows()), QStringList{"words:百分之百"});
        h.remove(oldest);
        QCOMPARE(h.count(), 0);
    }

    // Three dictionaries, back twice, forward once; a new lookup drops what lay ahead.
    void trail() {
        Trail t;
        QVERIFY(!t.back());
        t.visit({"characters", "天", ""}, kT0);
        t.visit({"words", "天", ""}, kT0 + 1000); // another dictionary: a step of its own
        // Four seconds after 天 this is a step of its own, while the half second before the next
        // visit counts as typing on.
        t.visit({"words", "天下", ""}, kT0 + 5000);
        t.visit({"words", "天下大乱", ""}, kT0 + 5500); // typing on: takes 天下's place
        t.visit({"english", "sky", ""}, kT0 + 9000);
        QCOMPARE(t.back()->headword, QStringLiteral("天下大乱"));
        // Every back() moves, also inside a comparison. This second call goes from 天下大乱 to 天 in
        // "words", which current() then confirms.
        QCOMPARE(t.back()->dictionary, QStringLiteral("words"));
        QCOMPARE(t.current()->headword, QStringLiteral("天"));
        QCOMPARE(t.forward()->headword, QStringLiteral("天下大乱"));
        QVERIFY(t.canGoForward());
        // The trail stood on 天下大乱 with "sky" ahead. The new lookup takes the place of "sky",
        // leaving four steps.
        t.visit({"idioms", "天下为公", ""}, kT0 + 20'000);
        QVERIFY(!t.canGoForward());
        QCOMPARE(t.back()->headword, QStringLiteral("天下大乱"));
        QCOMPARE(t.back()->headword, QStringLiteral("天"));
        QCOMPARE(t.back()->dictionary, QStringLiteral("characters"));
        // At the first step back() gives nothing and stays there, so the way forward remains open.
        QVERIFY(!t.back());
        QVERIFY(t.canGoForward());
    }

    void notebook() {
        UserDatabase::Opened o = UserDatabase::open(path());
        Notebook n(o.database->db());
        const qint64 tian = n.add({0, "天下", "words", "tiān xià", "指全国。"}, kT0);
        QVERIFY(tian > 0);
        // Adding a word again returns the id it already has.
        QCOMPARE(n.add({0, "天下", "idioms", "", ""}, kT0 + 1), tian); // one word, whichever dictionary
        n.add({0, "一心一意", "idioms", "yī xīn yī yì", "专心。"}, kT0 + 2);
        n.add({0, "sky", "english", "", "天空"}, kT0 + 3);
        // A blank headword is not added, and 0 stands for no id.
        QCOMPARE(n.add({0, "  ", "words", "", ""}, kT0), 0);
        QVERIFY(n.contains(QStringLiteral("天下")));
        QCOMPARE(headwords(n.words()), (QStringList{"sky", "一心一意", "天下"}));
        QCOMPARE(headwords(n.words({}, {}, Notebook::Sort::Oldest)), (QStringList{"天下", "一心一意", "sky"}));
        // tiān comes before yī, and "sky", which has no pinyin, goes last. 天下 can lead only
        // because the second add, with empty pinyin, left the first reading in place.
        QCOMPARE(headwords(n.words({}, {}, Notebook::Sort::Pinyin)), (QStringList{"天下", "一心一意", "sky"}));
        QCOMPARE(headwords(n.words(QStringLiteral("天空"))), QStringList{"sky"});

        // Part of a headword is enough to find it.
        const qint64 yi = n.words(QStringLiteral("一心")).first().id;
        n.putOnList(tian, QStringLiteral("HSK 四级"));
        n.putOnList(yi, QStringLiteral("HSK 四级"));
        n.putOnList(yi, QStringLiteral("成语"));
        n.putOnList(yi, QStringLiteral("成语")); // once
        n.setNote(yi, QStringLiteral("常用"));
        QCOMPARE(n.lists(), (QStringList{"HSK 四级", "成语"}));
        QCOMPARE(headwords(n.words({}, QStringLiteral("HSK 四级"), Notebook::Sort::Oldest)),
                 (QStringList{"天下", "一心一意"}));
        // The search reaches the user's note as well: 常用 is in neither the headword nor the gloss.
        const NotebookWord w = n.words(QStringLiteral("常用")).first();
        QCOMPARE(w.lists, (QStringList{"HSK 四级", "成语"}));
        QCOMPARE(w.note, QStringLiteral("常用"));

        n.takeOffList(yi, QStringLiteral("HSK 四级"));
        QCOMPARE(headwords(n.words({}, QStringLiteral("HSK 四级"))), QStringList{"天下"});
        n.remove(QStringLiteral("天下")); // its place on the list goes with it
        QVERIFY(n.words({}, QStringLiteral("HSK 四级")).isEmpty());
        n.removeList(QStringLiteral("成语")); // the word stays
        // "HSK 四级" has no words left by now but is still a list; lists go when removeList() is
        // called.
        QCOMPARE(n.lists(), QStringList{"HSK 四级"});
        QVERIFY(n.contains(QStringLiteral("一心一意")));
        QCOMPARE(n.count(), 2);
    }

    // Every lookup the child said it recorded is there after SIGKILL.
    void survivesKill() {
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QProcess child;
        // Starts this same program again; main() sees the three arguments and runs
        // recordUntilKilled() instead of the tests.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--record-until-killed"), path(), QStringLiteral("40")});
        QVERIFY(child.waitForStarted());
        // The highest number reported so far, -1 for none.
        int said = -1;
        QElapsedTimer t;
        t.start();
        // The child has 40 lookups to record and is killed once 25 or later is reported, so it may
        // still be writing. The time limit ends the wait if it stalls.
        while (said < 25 && t.elapsed() < 20'000) {
            child.waitForReadyRead(500);
            // Reading whole lines alone keeps a number that is still arriving from being cut
            // short.
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line.startsWith("recorded "))
                    said = line.mid(9).toInt();
            }
        }
        QVERIFY2(said >= 25, "the child did not record");
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        while (child.canReadLine()) // what it said before the kill landed
            if (const QByteArray line = child.readLine().trimmed(); line.startsWith("recorded "))
                said = line.mid(9).toInt();

        UserDatabase::Opened o = UserDatabase::open(path());
        QVERIFY2(o.database && o.problem.isEmpty(), qPrintable(o.problem));
        // More rows than were reported are fine: the child may be killed after recording a lookup
        // and before printing it. Just the reported ones are checked, such as d1:词25 for 25.
        const QStringList kept = headwords(History(o.database->db()).rows());
        for (int i = 0; i <= said; ++i)
            QVERIFY2(kept.contains(QStringLiteral("d%1:词%2").arg(i % 3).arg(i)), qPrintable(QString::number(i)));
    }
};

int main(int argc, char** argv) {
    // Checked before anything else, so the child of survivesKill() never starts the test run.
    if (argc == 4 && qstrcmp(argv[1], "--record-until-killed") == 0) {
        QCoreApplication app(argc, argv);
        return recordUntilKilled(QString::fromLocal8Bit(argv[2]), atoi(argv[3]));
    }
    mozhi::test::prepareEnvironment();
    // No windows are needed here, so the core application is enough. It must exist before
    // survivesKill() asks for applicationFilePath().
    QCoreApplication app(argc, argv);
    TestUserData tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_userdata.moc"
