/*
 * Tests how counts travel from the bytes of an INI file into a CountTable and on into titles and
 * phrases. The first cases feed text or in-memory tables straight to the parser and formatters.
 * The folder case writes a real file, points the Catalogue at it and looks at what is cached
 * across reload() and a change of folder. The last case ties the claims list, the key names and
 * the enum together. A count that is absent or malformed is an empty optional throughout, which
 * keeps it apart from a real zero.
 */
#include "TestMain.h"
#include "settings/ContentCounts.h"
#include "store/Catalogue.h"
#include "store/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

using namespace mozhi;
using namespace mozhi::counts;

namespace {

// QVERIFY in a helper returns from the helper and not from the calling test, so a failed open is
// recorded while the test runs on. The QFile closes as it goes out of scope, so the bytes are on
// disk before the caller reads them.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

CountTable tableOf(const QByteArray& ini) {
    return CountTable::fromIni(IniFile::fromBytes(ini));
}

using Expected = std::optional<qint64>;

} // namespace

// QTest columns and QFETCH carry their values as QVariant, so the optional has to be a declared
// metatype, and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Expected)

// The program states a number only when content-counts.ini gives it one, exactly as given.
class TestContentCounts : public QObject {
    Q_OBJECT

private slots:
    void onlyDigitsAreACount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Expected>("count");
        QTest::newRow("a number") << "104862" << Expected(104862);
        QTest::newRow("blanks around it") << " 7 \t" << Expected(7);
        QTest::newRow("zero") << "0" << Expected(0);
        QTest::newRow("empty") << "" << Expected();
        QTest::newRow("negative") << "-3" << Expected();
        QTest::newRow("plus sign") << "+3" << Expected();
        QTest::newRow("exponent") << "1e5" << Expected();
        QTest::newRow("trailing letters") << "12a" << Expected();
        QTest::newRow("grouped") << "104,862" << Expected();
        QTest::newRow("decimal") << "8.5" << Expected();
        // Full-width digits are digits to Unicode, so this row holds the parser to ASCII 0 to 9.
        QTest::newRow("wide digits") << "１２" << Expected();
        QTest::newRow("ten thousands") << "8万" << Expected();
        QTest::newRow("eighteen digits") << "123456789012345678" << Expected(123456789012345678);
        // This value would still fit a qint64, so the limit is the number of digits: any eighteen
        // digits fit, while nineteen may overflow.
        QTest::newRow("nineteen digits") << "1234567890123456789" << Expected();
    }
    void onlyDigitsAreACount() {
        QFETCH(QString, text);
        QFETCH(Expected, count);
        QCOMPARE(parseCount(text), count);
    }

    // Titles and phrases from the table: a count it lacks is left out, never guessed.
    void titlesStateTheCountsTheTableHas_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("phrases");
        const QByteArray both = "[counts]\nsynonym_groups=37307\nantonym_groups=2935\n";
        QTest::newRow("both") << both << "近义词+反义词　(近义词37307组 反义词2935组)"
                              << "近义词37307组，反义词2935组";
        QTest::newRow("the first missing")
            << QByteArray("[counts]\nantonym_groups=2935\n") << "近义词+反义词　(反义词2935组)"
            << "反义词2935组";
        QTest::newRow("the second not a number")
            << QByteArray("[counts]\nsynonym_groups=37307\nantonym_groups=many\n") << "近义词+反义词　(近义词37307组)"
            << "近义词37307组";
        QTest::newRow("keys in any case, CR LF") << QByteArray("[Counts]\r\nSynonym_Groups=5\r\nANTONYM_GROUPS=0\r\n")
                                                 << "近义词+反义词　(近义词5组 反义词0组)"
                                                 << "近义词5组，反义词0组";
        // With no usable count the title loses its separator and brackets too, not just the
        // numbers.
        QTest::newRow("another section") << QByteArray("[other]\nsynonym_groups=5\n") << "近义词+反义词"
                                         << "";
        QTest::newRow("no file") << QByteArray() << "近义词+反义词"
                                 << "";
    }
    void titlesStateTheCountsTheTableHas() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, title);
        QFETCH(QString, phrases);
        const CountTable table = tableOf(ini);
        const QList<Counted> counted = {{Count::SynonymGroups, "近义词", "组"}, {Count::AntonymGroups, "反义词", "组"}};
        QCOMPARE(counts::title(QStringLiteral("近义词+反义词"), QStringLiteral("　"), counted, table), title);
        QCOMPARE(counts::phrases(counted, QStringLiteral("，"), table), phrases);
    }

    void numbersAreWrittenExactly_data() {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("small") << qint64(235) << "235";
        QTest::newRow("over ten thousand") << qint64(104862) << "104862";
        QTest::newRow("round") << qint64(80000) << "80000";
        QTest::newRow("zero") << qint64(0) << "0";
    }
    void numbersAreWrittenExactly() {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(number(n), text);
        // The written number goes back through the parser: 104862 becomes "poems=104862" and must
        // return in the phrase without grouping or rounding.
        const CountTable table = tableOf("[counts]\npoems=" + text.toLatin1() + "\n");
        QCOMPARE(phrase({Count::Poems, "诗词", "首"}, table), QStringLiteral("诗词") + text + QStringLiteral("首"));
    }

    // The program folder's file is read once and kept while the folder stays; another folder
    // has its own counts, or none.
    void theProgramFolderGivesTheCounts() {
        QTemporaryDir a, b;
        writeFile(a.filePath(kFileName), "[counts]\npoems=110766\njokes=235\n");
        Catalogue::setFolder(a.path());
        QCOMPARE(contentCount(Count::Poems), Expected(110766));
        QCOMPARE(contentCount(QStringLiteral("jokes")), Expected(235));
        QCOMPARE(contentCount(Count::Idioms), Expected());

        // The new contents stay unseen until reload() drops the cached table. After that jokes is
        // gone as well, so the new table replaces the old one and is not merged into it.
        writeFile(a.filePath(kFileName), "[counts]\npoems=1\n");
        QCOMPARE(contentCount(Count::Poems), Expected(110766)); // read once
        reload();
        QCOMPARE(contentCount(Count::Poems), Expected(1));
        QCOMPARE(contentCount(QStringLiteral("jokes")), Expected());

        Catalogue::setFolder(b.path());
        QCOMPARE(contentCount(Count::Poems), Expected());
        QCOMPARE(current().size(), 0);
        Catalogue::setFolder(a.path());
        QCOMPARE(contentCount(Count::Poems), Expected(1));
        // The folder is a static setting that outlives this function, while both temporary folders
        // are deleted at its end.
        Catalogue::setFolder(QString());
    }

    // Every claim has its own key, and the program asks for it by the name the builder writes.
    void everyCountHasItsOwnKey() {
        QStringList keys;
        for (const Claim& c : claims()) {
            QCOMPARE(key(c.count), QString::fromLatin1(c.key));
            QVERIFY2(!keys.contains(key(c.count)), c.key);
            keys << key(c.count);
        }
        QByteArray ini = "[counts]\n";
        // Values follow the order of claims(), starting at 1, so two mixed-up keys would give a
        // wrong number.
        for (int i = 0; i < keys.size(); ++i)
            ini += keys.at(i).toLatin1() + '=' + QByteArray::number(i + 1) + '\n';
        const CountTable table = tableOf(ini);
        // This holds only if claims() lists the counts in enum order from 0: the claim at index 4
        // was given 5, so its enum value must be 4.
        for (const Claim& c : claims())
            QCOMPARE(table.value(c.count), Expected(qint64(c.count) + 1));
    }
};

MOZHI_TEST_MAIN(TestContentCounts)
#include "tst_contentcounts.moc"
