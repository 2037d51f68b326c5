// The counts the program states are counted from the content files as the program opens them,
// each as its window lists it, and a run keeps the counts of the files it did not find.

#include "FixtureKit.h"
#include "TestMain.h"
#include "base/Counts.h"
#include "store/CountClaims.h"
#include "store/IniFile.h"

#include <QTemporaryDir>

using namespace mozhi;
using namespace mozhi::contentgen;
using namespace mozhi::test;

namespace {

// Content with something each statement must leave out: a character with two records, a
// character without an animation, fanyi rows with only synonyms or only antonyms, catalogue
// categories beside books and volumes, poems with and without notes.
void writeContent(const QString& folder) {
    FixtureKit(folder)
        .rows("hanzi.edt", "azi", "id|zi|swf", {"1|一|1", "2|一|1", "3|丁|", "4|七|\\N", "5|万|1"})
        .rows("chengyu.edt", "chengyu", "id|chengyu", {"1|一心一意", "2|马到成功"})
        .rows("ciyu.edt", "ciyu", "id|ci", {"1|一", "2|二", "3|三", "4|四"})
        .rows("enci.dbf", "enci", "id|title|a", {"1|a|x", "2|b|x", "3|好|x"})
        .rows("sici.idb", "sici", "id|tm|zz", {"1|静夜思|李白", "2|春晓|孟浩然", "3|登高|杜甫"})
        .rows("sici.idb", "poet", "zz|nd", {"李白|唐", "杜甫|唐"})
        .rows("sici.dbf", "sici", "id|nr|yw|zs|jx",
              {"1|床前|||", "2|春眠||注|", "3|风急|||赏", "4|x|译||", "5|y|\\N|\\N|\\N"})
        .rows("kangxi.db", "kangxi", "id|zi|bs", {"1|一|一"})
        .rows("riched.dll", "guzi", "id|a|b", {"1|之|往"})
        .rows("riched.dll", "guci", "id|a|b", {"1|之乎|x", "2|者也|y"})
        .rows("riched.dll", "fanyi", "id|a|b|c", {"1|大|小|巨", "2|高||崇", "3|长|短|", "4|美|\\N|丽", "5|空||"})
        .rows("riched.dll", "my", "id|a|b", {"1|a|b", "2|a|b", "3|a|b"})
        .rows("riched.dll", "yanyu", "id|a|b", {"1|a|b"})
        .rows("riched.dll", "xhy", "id|a|b", {"1|a|b", "2|a|b"})
        .rows("riched.dll", "miyu", "id|a|b|c", {"1|a|b|c"})
        .rows("riched.dll", "naojin", "id|a|b", {"1|a|b", "2|a|b", "3|a|b", "4|a|b"})
        .rows("riched.dll", "rkouling", "id|a|b", {"1|a|b", "2|a|b"})
        .rows("riched.dll", "xiaohua", "id|a|b", {"1|a|b", "2|a|b", "3|a|b", "4|a|b", "5|a|b"})
        .rows("riched.dll", "meng", "id|a|b", {"1|a|b", "2|a|b", "3|a|b", "4|a|b", "5|a|b", "6|a|b"})
        .rows("zclb.db", "lb", "id|t|pid|yid",
              {"1|经部|0|1", "42|集部|0|42", "43|论语|1|43", "1449|孟子|1|1449", "1451|学而|43|1451",
               "1452|为政|43|1452", "1453|梁惠王|1449|1453"})
        .write();
}

QString countsFile(const QString& folder) {
    return QDir(folder).filePath(counts::kFileName);
}

std::optional<qint64> written(const QString& folder, const char* key) {
    const std::optional<QString> v = IniFile::load(countsFile(folder)).value(counts::kSection, QLatin1String(key));
    return v ? std::optional<qint64>(v->toLongLong()) : std::nullopt;
}

} // namespace

class TestBaseCounts : public QObject {
    Q_OBJECT

private slots:
    void everyClaimCountsWhatItsWindowLists_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("expected");
        using counts::Count;
        const std::pair<Count, qint64> cases[] = {
            {Count::Characters, 4},
            {Count::Animations, 2},
            {Count::Idioms, 2},
            {Count::Words, 4},
            {Count::EnglishEntries, 3},
            {Count::Poems, 3},
            {Count::Poets, 2},
            {Count::AnnotatedPoems, 3},
            {Count::KangxiCharacters, 1},
            {Count::ClassicalCharacters, 1},
            {Count::ClassicalWords, 2},
            {Count::SynonymGroups, 3},
            {Count::AntonymGroups, 2},
            {Count::Sayings, 3},
            {Count::Proverbs, 1},
            {Count::TwoPartSayings, 2},
            {Count::Riddles, 1},
            {Count::BrainTeasers, 4},
            {Count::TongueTwisters, 2},
            {Count::Jokes, 5},
            {Count::Dreams, 6},
            {Count::Books, 2},
            {Count::Volumes, 3},
        };
        QCOMPARE(std::size(cases), counts::claims().size());
        for (const auto& [count, n] : cases)
            QTest::newRow(counts::claim(count).key) << int(count) << n;
    }
    void everyClaimCountsWhatItsWindowLists() {
        QFETCH(int, count);
        QFETCH(qint64, expected);
        QTemporaryDir dir;
        writeContent(dir.path());
        QCOMPARE(writeCounts(dir.path()), QStringList());
        QCOMPARE(written(dir.path(), counts::claim(counts::Count(count)).key), std::optional<qint64>(expected));
    }

    // Only the idiom files in the folder: their key is written, the others an earlier run
    // wrote stay, and so do the file's comments and unknown keys.
    void aPartialRunKeepsTheOtherCounts() {
        QTemporaryDir dir;
        QFile old(countsFile(dir.path()));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("; kept\n[counts]\nidioms=99\npoems=7\nextra=abc\n");
        old.close();
        FixtureKit(dir.path()).rows("chengyu.edt", "chengyu", "id|chengyu", {"1|一心一意", "2|马到成功"}).write();

        QStringList lines;
        QCOMPARE(writeCounts(dir.path(), &lines), QStringList());
        QCOMPARE(lines, QStringList{"idioms 2"});
        QCOMPARE(written(dir.path(), "idioms"), std::optional<qint64>(2));
        QCOMPARE(written(dir.path(), "poems"), std::optional<qint64>(7));
        QCOMPARE(written(dir.path(), "characters"), std::nullopt);
        QFile now(countsFile(dir.path()));
        QVERIFY(now.open(QIODevice::ReadOnly));
        const QByteArray text = now.readAll();
        QVERIFY(text.startsWith("; kept\n"));
        QVERIFY(text.contains("extra=abc"));
    }

    // A file that cannot be opened as the program opens it is a problem, and its keys stay.
    void aFileThatCannotBeCountedKeepsItsKeys() {
        QTemporaryDir dir;
        QFile old(countsFile(dir.path()));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("[counts]\nidioms=99\n");
        old.close();
        FixtureKit(dir.path()).withKey("chengyu.edt", "not the key").write();

        const QStringList problems = writeCounts(dir.path());
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().startsWith("chengyu.edt: not counted"), qPrintable(problems.first()));
        QCOMPARE(written(dir.path(), "idioms"), std::optional<qint64>(99));
    }

    // With no content at all the file still says what it is, and holds no count.
    void noContentNoCounts() {
        QTemporaryDir dir;
        QCOMPARE(writeCounts(dir.path()), QStringList());
        const IniFile ini = IniFile::load(countsFile(dir.path()));
        QCOMPARE(ini.keys(counts::kSection), QStringList());
        QVERIFY(QFile::exists(countsFile(dir.path())));
    }
};

MOZHI_TEST_MAIN(TestBaseCounts)
#include "tst_base_counts.moc"
