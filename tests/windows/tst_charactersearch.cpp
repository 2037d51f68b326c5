/*
 * Checks the SQL, texts, grid cells and desktop launchers that a Chinese character dictionary
 * builds, by comparing strings and rectangles exactly. The statements are compared as text and are
 * not run, so a change of spacing, column order or limit fails a test even when the query means
 * the same. Qt Test runs each private slot, and a slot with a partner ending in _data runs once
 * per row of that partner. QFETCH finds a column by name and type, so both functions must agree on
 * them. The facts and the text block at the top describe one character and are shared by the copy
 * and entry text tests.
 */
#include "TestMain.h"
#include "common/DesktopShortcut.h"
#include "lookup/CharacterSearch.h"
#include "windows/characters/PickerGrid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace mozhi;
using namespace mozhi::characters;

namespace {

// The fields are filled by position, so the order here must follow the struct. The first value
// already carries its label, while the others are bare and get theirs when the block is built.
CharacterFacts mo() {
    return {QStringLiteral("汉字: 墨"), QStringLiteral("土"),   QStringLiteral("mò"), QStringLiteral("LFOF"),
            QStringLiteral("LFOF"),     QStringLiteral("58A8"), QStringLiteral("15"), QStringLiteral("2511")};
}

// The block that the facts above must produce, with CRLF between lines and none at the end. It
// stops before the stroke names, because the entry text uses it as it stands and the copies add
// the names in brackets.
const QString kBlock =
    QStringLiteral("汉字: 墨\r\n部首:土\r\n拼音:mò\r\n86版五笔:LFOF\r\n98版五笔:LFOF\r\nUnicode:58A8\r\n"
                   "总笔画数:15\r\n书写笔顺:2511");

} // namespace

// Lets a ListSearch be stored in a test data column. The macro has to stand outside any namespace
// and before the first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(mozhi::characters::ListSearch)

class TestCharacterSearch : public QObject {
    Q_OBJECT
private slots:
    // The opening text states the number of characters only when the content gives one.
    void introStatesTheCountItIsGiven_data() {
        QTest::addColumn<qint64>("characters"); // -1: no count
        QTest::addColumn<QString>("opening");
        // Qt Test turns a plain literal into a QString read as UTF-8, so it fits a QString column.
        QTest::newRow("a count") << qint64(20924) << "墨知新华字典\r\n\r\n收录汉字20924个，每个汉字给出部首、";
        QTest::newRow("a small count") << qint64(9) << "墨知新华字典\r\n\r\n收录汉字9个，每个汉字给出部首、";
        QTest::newRow("none") << qint64(-1) << "墨知新华字典\r\n\r\n每个汉字给出部首、";
    }
    void introStatesTheCountItIsGiven() {
        QFETCH(qint64, characters);
        QFETCH(QString, opening);
        // The data column holds a plain number, so a negative value is turned into an empty
        // optional here.
        const QString text = intro(characters < 0 ? std::nullopt : std::optional<qint64>(characters));
        QVERIFY2(text.startsWith(opening), qPrintable(text.left(40)));
        // Without a count the whole clause has to go, not just the number, so its first word must
        // not occur at all.
        QCOMPARE(text.count(QStringLiteral("收录")), characters < 0 ? 0 : 1);
        QVERIFY(!text.contains(QStringLiteral("21000")));
    }
    // The first character left after trimming picks the search: a letter gives a pinyin prefix, a
    // digit a stroke count, and anything else a radical. The rest of the text does not change that
    // choice.
    void quickSearchByFirstByte_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("columnMode");
        QTest::addColumn<int>("notFound");
        QTest::newRow("letter: pinyin prefix, trimmed")
            << " y "
            << "select * from zipy where py like 'y%' order by py asc ,bhs asc" << 1 << 1;
        // The case of the input is kept in the statement; nothing folds it to lower case.
        QTest::newRow("upper-case letter")
            << "Mo"
            << "select * from zipy where py like 'Mo%' order by py asc ,bhs asc" << 1 << 1;
        QTest::newRow("digit: stroke count")
            << "12"
            << "select zi,py,bhs,bs,ucode from azi where bhs = '12' order by bhs asc" << 3 << 1;
        QTest::newRow("radical") << "土"
                                 << "select * from zibs where bs='土' order by bhs asc" << 2 << 5;
        // The leading minus is not a digit, so this does not become a stroke count.
        QTest::newRow("punctuation counts as a radical")
            << "-x"
            << "select * from zibs where bs='-x' order by bhs asc" << 2 << 5;
        // A quote inside the text is doubled, as SQL needs within a literal: a'b becomes a''b, and
        // the % is added after it.
        QTest::newRow("quote after a letter")
            << "a'b"
            << "select * from zipy where py like 'a''b%' order by py asc ,bhs asc" << 1 << 1;
        // Of the three quotes in a row, the first opens the literal and the next two stand for the
        // typed one. The rest of the input stays inside the same literal.
        QTest::newRow("quote first: not a digit, so a radical")
            << "' or 1=1 --"
            << "select * from zibs where bs=''' or 1=1 --' order by bhs asc" << 2 << 5;
        // Only the first character has to be a digit. The count is compared as quoted text, so the
        // typed quote is doubled here as well.
        QTest::newRow("quote after a digit")
            << "1'"
            << "select zi,py,bhs,bs,ucode from azi where bhs = '1''' order by bhs asc" << 3 << 1;
    }
    void quickSearchByFirstByte() {
        QFETCH(QString, text);
        QFETCH(QString, statement);
        QFETCH(int, columnMode);
        QFETCH(int, notFound);
        const std::optional<ListSearch> s = quickSearch(text);
        // QVERIFY leaves the function when it fails, so the optional is not dereferenced below
        // when it is empty.
        QVERIFY(s);
        QCOMPARE(s->statement, statement);
        QCOMPARE(s->columnMode, columnMode);
        // The column stores the enum as a plain int, hence the cast.
        QCOMPARE(int(s->notFound), notFound);
    }

    void quickSearchOfBlankTextDoesNothing() {
        // Text that is empty, or becomes empty after trimming, gives an empty optional instead of
        // a statement that would match on nothing.
        QVERIFY(!quickSearch(QString()));
        QVERIFY(!quickSearch(QStringLiteral("  \t")));
    }

    void retryLooksUpTheCharacter() {
        // The text is trimmed and its quote doubled, so 墨' ends up as 墨'' inside the literal. The
        // match is exact, and the result is marked Quiet, unlike the lists of the main search.
        QCOMPARE(
            characterRetry(QStringLiteral(" 墨'")),
            (ListSearch{QStringLiteral("select * from azi where zi='墨''' order by bhs asc"), 2, NotFound::Quiet}));
    }

    // Only a text of one character (one code point, outside the basic plane too) is asked for.
    void formLookup_data() {
        QTest::addColumn<QString>("text");
        // An empty statement in a row means that no lookup is expected.
        QTest::addColumn<QString>("statement");
        QTest::newRow("a form, trimmed") << " 㱿 "
                                         << "select zi from ziti where ti='㱿' limit 1";
        // This character takes two UTF-16 units, so QString::size() is 2. Counting units instead
        // of code points would reject it like the two-character row below.
        QTest::newRow("beyond the basic plane") << "𠁆"
                                                << "select zi from ziti where ti='𠁆' limit 1";
        // One quote is a text of one character, so it is looked up. It gives four quotes: the
        // outer pair and the doubled one between them.
        QTest::newRow("a quote is escaped") << "'"
                                            << "select zi from ziti where ti='''' limit 1";
        QTest::newRow("two characters") << "墨水"
                                        << "";
        QTest::newRow("blank") << "  "
                               << "";
    }
    void formLookup() {
        QFETCH(QString, text);
        // QTEST compares with the named column directly. An empty optional becomes an empty
        // string, which is how the rows write no lookup.
        QTEST(formStatement(text).value_or(QString()), "statement");
    }

    // Each row expects either an entry statement or a list, with the other left empty. The field
    // travels as an int and is cast back in the test.
    void mainSearches_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<ListSearch>("list");
        // The selected columns and their order are part of the expected text, so a new column must
        // be added here and in pickerStatements too.
        const QString azi = QStringLiteral("select id,py,bs,wu86,bhs,zi,ucode from azi where ");
        QTest::newRow("character: an entry, no list") << int(Field::Character) << "墨"
                                                      << "SELECT * FROM azi where zi='墨' limit 1" << ListSearch{};
        QTest::newRow("pinyin") << int(Field::Pinyin) << "mo"
                                << ""
                                << ListSearch{"select * from zipy where py like 'mo%' order by py asc ,bhs asc", 1,
                                              NotFound::Warn};
        // Codes are matched as a prefix on the wu86 column, and the list is cut at 1000 rows.
        QTest::newRow("wubi") << int(Field::Wubi) << "LFO"
                              << ""
                              << ListSearch{azi + "wu86 like 'LFO%' order by bhs asc limit 1000", 4, NotFound::Warn};
        QTest::newRow("strokes") << int(Field::StrokeSequence) << "251"
                                 << ""
                                 << ListSearch{azi + "bishun like '251%' order by bhs asc limit 1000", 4,
                                               NotFound::Warn};
        // The columns selected are the same as for wubi and strokes, but the column mode is 1, as
        // for pinyin, instead of 4.
        QTest::newRow("unicode: the pinyin column")
            << int(Field::Unicode) << "58A"
            << "" << ListSearch{azi + "ucode like '58A%' order by bhs asc limit 1000", 1, NotFound::Warn};
        QTest::newRow("quotes doubled") << int(Field::Character) << "a'"
                                        << "SELECT * FROM azi where zi='a''' limit 1" << ListSearch{};
        // The doubled quote comes first and the wildcard after it, so '' and % both sit inside the
        // literal.
        QTest::newRow("quotes doubled in a list")
            << int(Field::Wubi) << "'"
            << "" << ListSearch{azi + "wu86 like '''%' order by bhs asc limit 1000", 4, NotFound::Warn};
    }
    void mainSearches() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, entry);
        QFETCH(ListSearch, list);
        const MainSearch s = mainSearch(Field(field), text);
        QCOMPARE(s.entryStatement, entry);
        QCOMPARE(s.list.statement, list.statement);
        // Where no list is expected, only its empty statement matters; the mode and the not-found
        // setting are left unchecked.
        if (!list.statement.isEmpty()) {
            QCOMPARE(s.list.columnMode, list.columnMode);
            QCOMPARE(s.list.notFound, list.notFound);
        }
    }

    void pickerStatements() {
        const QString azi = QStringLiteral("select id,py,bs,wu86,bhs,zi,ucode from azi where ");
        // The picker asks for the exact syllable with =, so mo does not bring in mou, while the
        // main search uses a prefix. The picker's lists are Quiet where the main search has Warn.
        QCOMPARE(pinyinSyllable(QStringLiteral("mo")),
                 (ListSearch{QStringLiteral("select * from zipy where py = 'mo' order by py asc ,bhs asc"), 1,
                             NotFound::Quiet}));
        // The pattern goes in as given: _ and % keep their SQL meaning and no further % is added.
        // It has to arrive complete, as wubiKeysPattern builds it.
        QCOMPARE(
            wubiPattern(QStringLiteral("G_H%")),
            (ListSearch{azi + QStringLiteral("wu86 like 'G_H%' order by bhs asc limit 1000"), 4, NotFound::Quiet}));
        // Here the caller passes plain digits and the % is added: 25 becomes 25%.
        QCOMPARE(
            strokeSequence(QStringLiteral("25")),
            (ListSearch{azi + QStringLiteral("bishun like '25%' order by bhs asc limit 1000"), 4, NotFound::Quiet}));
        QCOMPARE(entryByCode(QStringLiteral("58A8")), QStringLiteral("SELECT * FROM azi where ucode='58A8' limit 1"));
        // The id is put in quotes and escaped as text, even though it may look like a number.
        QCOMPARE(explanationById(QStringLiteral("7'")), QStringLiteral("SELECT * FROM bzi where id='7''' limit 1"));
    }

    void strokeNames_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("names");
        QTest::newRow("2511") << "2511"
                              << "竖折横横";
        // Fixes the whole mapping: 1 横, 2 竖, 3 撇, 4 捺, 5 折.
        QTest::newRow("every stroke") << "12345"
                                      << "横竖撇捺折";
        QTest::newRow("empty") << ""
                               << "";
        // A character outside 1 to 5 is copied unchanged, digits such as 6 included.
        QTest::newRow("other characters stay") << "1x6"
                                               << "横x6";
    }
    void strokeNames() {
        QFETCH(QString, digits);
        QFETCH(QString, names);
        QCOMPARE(zhuanbishun(digits), names);
    }

    // Z stands for an unknown key. A run of Z at the end shrinks to one %, and a Z before a known
    // key becomes _, which holds its position. Since % also matches nothing, G% finds codes
    // shorter than four keys as well.
    void wubiKeys_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("G Z Z Z") << "GZZZ"
                                 << "G%";
        // Both rules in one row: the Z between G and H becomes _, and the last Z becomes %, giving
        // G_H%.
        QTest::newRow("G Z H Z") << "GZHZ"
                                 << "G_H%";
        QTest::newRow("G H Z K") << "GHZK"
                                 << "GH_K";
        QTest::newRow("G H Z Z") << "GHZZ"
                                 << "GH%";
        QTest::newRow("G H J Z") << "GHJZ"
                                 << "GHJ%";
        // Leading unknown keys each need their own _, otherwise G would no longer be tied to the
        // fourth place.
        QTest::newRow("Z Z Z G") << "ZZZG"
                                 << "___G";
        QTest::newRow("Z H Z Z") << "ZHZZ"
                                 << "_H%";
        // With four known keys there is no wildcard, so just the full code matches.
        QTest::newRow("no Z") << "GHJK"
                              << "GHJK";
    }
    void wubiKeys() {
        QFETCH(QString, keys);
        QFETCH(QString, pattern);
        const auto k = [&](int i) { return keys.mid(i, 1); };
        // The expected value is wrapped in an optional, so an empty result fails the comparison
        // too.
        QCOMPARE(wubiKeysPattern(k(0), k(1), k(2), k(3)), std::optional<QString>(pattern));
    }
    void wubiAllZIsNoSearch() {
        const QString z = QStringLiteral("Z");
        // Four unknown keys would shrink to a bare %, which matches every code, so no pattern is
        // returned.
        QVERIFY(!wubiKeysPattern(z, z, z, z));
    }

    void copies() {
        // The stroke names follow the digits directly in brackets, 2511 giving 竖折横横, and the
        // source line comes last without a line break after it.
        QCOMPARE(basicCopy(mo()), kBlock + QStringLiteral("(竖折横横)\r\n数据来源：墨知新华字典"));
        // The shown entry text goes between the block and the source line, with its own line
        // breaks kept.
        QCOMPARE(entryCopy(mo(), QStringLiteral("墨\r\nmò")),
                 kBlock + QStringLiteral("(竖折横横)\r\n墨\r\nmò\r\n数据来源：墨知新华字典"));
    }

    void entryTexts_data() {
        QTest::addColumn<QString>("jbjs");
        QTest::addColumn<QString>("xxjs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("basic only") << "写字用的黑色颜料。"
                                    << ""
                                    << "写字用的黑色颜料。";
        // A detail of nothing but white space must not leave a heading with no text under it.
        QTest::newRow("blank detail counts as none") << "黑色。"
                                                     << " \r\n "
                                                     << "黑色。";
        QTest::newRow("with the detail") << "黑色。"
                                         << "〈名〉墨汁。"
                                         << "黑色。\r\n\r\n≡字义详解≡\r\n〈名〉墨汁。";
        // Curly quotes become straight ones, and a pair of dashes becomes two hyphens with a space
        // on either side. The cleaning applies to both the basic and the detailed text.
        QTest::newRow("quotes and dash pairs cleaned") << "“墨”——黑"
                                                       << "如“墨守成规”——守旧"
                                                       << "\"墨\" -- 黑\r\n\r\n≡字义详解≡\r\n如\"墨守成规\" -- 守旧";
        // Only a pair of dashes is replaced; a lone one is part of the text.
        QTest::newRow("a single dash stays") << "一—二"
                                             << ""
                                             << "一—二";
        // With no text to show, the block is built from the facts, here without the stroke names
        // that the copies add.
        QTest::newRow("empty texts: the basic-information block") << ""
                                                                  << "" << kBlock;
        QTest::newRow("blank basic text: the block too") << "  "
                                                         << "" << kBlock;
        QTest::newRow("English gloss shown as stored") << "[English] ink; black"
                                                       << ""
                                                       << "[English] ink; black";
    }
    void entryTexts() {
        QFETCH(QString, jbjs);
        QFETCH(QString, xxjs);
        QFETCH(QString, expected);
        QCOMPARE(entryText(jbjs, xxjs, mo()), expected);
    }

    // ---- grids --------------------------------------------------------------------------------

    void pinyinGroupsStackBelowEachOther() {
        // Each row pairs a group with a button caption. A group yields one header cell followed by
        // its buttons, so the index of a cell depends on the sizes of the groups before it.
        QList<QPair<QString, QString>> rows;
        for (int i = 0; i < 25; ++i) // 25 syllables under "a": two rows
            rows.append({QStringLiteral("a"), QStringLiteral("a%1").arg(i)});
        rows.append({QStringLiteral("b"), QStringLiteral("ba")});
        rows.append({QStringLiteral("c"), QStringLiteral("ca")});
        const QList<pickergrid::Cell> cells = pickergrid::layout(rows, pickergrid::kPinyin, pickergrid::pinyinHeader);
        // 25 buttons under a, one each under b and c, and three headers make 30 cells.
        QCOMPARE(cells.size(), 25 + 2 + 3);
        // The first group: header at 10,5; buttons from 50, 40 apart, 20 a row, rows 21 apart.
        QCOMPARE(cells[0].rect, QRect(10, 5, 40, 20));
        QVERIFY(cells[0].header);
        QCOMPARE(cells[0].caption, QStringLiteral("A"));
        QCOMPARE(cells[1].rect, QRect(50, 5, 40, 20));
        // Cell 0 is the header, so cell 20 is the 20th button and the last in its row, at x = 50 +
        // 760 = 810.
        QCOMPARE(cells[20].rect, QRect(50 + 40 * 19, 5, 40, 20));
        QCOMPARE(cells[21].rect, QRect(50, 26, 40, 20)); // the 21st syllable opens row 2
        // The second group: 5 + 21 x 2 - 1; the third: that + 21 x 1 - 1.
        QCOMPARE(cells[26].rect, QRect(10, 46, 40, 20));
        QCOMPARE(cells[26].caption, QStringLiteral("B"));
        QCOMPARE(cells[27].rect, QRect(50, 46, 40, 20));
        QCOMPARE(cells[28].rect, QRect(10, 66, 40, 20));
        // The height is the lower edge of the last row: its top at 66 plus 20 for the cell.
        QCOMPARE(pickergrid::height(cells), 86);
    }

    void radicalHeadersFrom13On() {
        // The fifteen groups hold one radical each, so headers and buttons alternate in the cells.
        QList<QPair<QString, QString>> rows;
        for (int shu = 1; shu <= 15; ++shu)
            rows.append({QString::number(shu), QStringLiteral("r%1").arg(shu)});
        const QList<pickergrid::Cell> cells = pickergrid::layout(rows, pickergrid::kRadical, pickergrid::radicalHeader);
        QStringList headers;
        for (const auto& c : cells)
            if (c.header)
                headers << c.caption;
        // Groups 13, 14 and 15 share a caption but are not merged; each keeps its own header.
        QCOMPARE(headers,
                 (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13+", "13+", "13+"}));
        QCOMPARE(cells[0].rect, QRect(10, 5, 30, 24));
        QCOMPARE(cells[1].rect, QRect(42, 5, 30, 24));
        // The second group starts 23 below the first, one less than the row step of 24, so
        // neighbouring groups overlap by one pixel line.
        QCOMPARE(cells[2].rect, QRect(10, 28, 30, 24)); // 5 + 24 x 1 - 1
        QCOMPARE(cells[3].rect, QRect(42, 28, 30, 24));
    }

    void emptyTableBuildsNothing() {
        QVERIFY(pickergrid::layout({}, pickergrid::kPinyin, pickergrid::pinyinHeader).isEmpty());
    }

    void strokeCountButtons() {
        const QList<pickergrid::Cell> cells = pickergrid::strokeCountCells();
        // The counts 1 to 36 give 36 buttons, and 39 and 51 add two more after the gaps.
        QCOMPARE(cells.size(), 38);
        QCOMPARE(cells[0].rect, QRect(10, 10, 40, 26));
        QCOMPARE(cells[0].caption, QStringLiteral("1"));
        // Eight buttons fill a row, so index 8 opens the second one, 30 further down.
        QCOMPARE(cells[8].rect, QRect(10, 40, 40, 26));
        QCOMPARE(cells[35].caption, QStringLiteral("36"));
        QCOMPARE(cells[36].caption, QStringLiteral("39"));
        QCOMPARE(cells[37].caption, QStringLiteral("51"));
        // Index 37 is 4 x 8 + 5, so it sits in column 5 of row 4, both counted from 0, at 220,130.
        QCOMPARE(cells[37].rect, QRect(10 + 42 * 5, 10 + 30 * 4, 40, 26));
    }

    // ---- the desktop launcher -------------------------------------------------------------------

    void launcherFolders_data() {
        // The number and the folder together choose the place: 0 is the desktop whatever the
        // folder, a negative number uses the given folder, and 26 is the quick launch folder.
        // Without a folder, -1 falls back to the desktop but -2 gives nothing.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected"); // "" for none; DIR is the test's existing folder
        QTest::newRow("-1 without folder: the desktop") << "墨知大辞典" << -1 << ""
                                                        << "/desk/墨知大辞典.desktop";
        QTest::newRow("0: the desktop, the folder ignored") << "m" << 0 << "DIR"
                                                            << "/desk/m.desktop";
        QTest::newRow("negative with a folder: that folder") << "m" << -1 << "DIR"
                                                             << "DIR/m.desktop";
        QTest::newRow("trailing delimiter dropped") << "m" << -2 << "DIR/"
                                                    << "DIR/m.desktop";
        QTest::newRow("folder must exist") << "m" << -1 << "DIR/missing"
                                           << "";
        QTest::newRow("-2 without folder") << "m" << -2 << ""
                                           << "";
        QTest::newRow("26: quick launch") << "m" << 26 << ""
                                          << "/data/Microsoft/Internet Explorer/Quick Launch/m.desktop";
        // The lookup of special folders returns an empty string for 7, and that has to end in no
        // file rather than in a path starting at the root.
        QTest::newRow("a number without a folder") << "m" << 7 << ""
                                                   << "";
    }
    void launcherFolders() {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // Replaces the system's folders, so the results do not depend on the machine. It knows the
        // desktop just under 0, so a number of -1 without a folder has to be looked up as 0.
        const auto special = [](int n) {
            return n == 0 ? QStringLiteral("/desk") : n == 26 ? QStringLiteral("/data") : QString();
        };
        // The rows are built before the temporary folder exists, so its real path is put in here,
        // in the input and the expected path alike.
        folder.replace(QStringLiteral("DIR"), dir.path());
        expected.replace(QStringLiteral("DIR"), dir.path());
        const std::optional<QString> file = shortcut::launcherFile(name, number, folder, special);
        QCOMPARE(file.value_or(QString()), expected);
    }

    void launcherIsWrittenExecutable() {
        QTemporaryDir dir;
        // The space in the folder name shows which lines of the launcher need quotes: Exec has
        // them, while Path and Icon carry the path bare.
        const QString target = dir.filePath(QStringLiteral("my app/mozhi"));
        QDir().mkpath(dir.filePath(QStringLiteral("my app")));
        // The target has to exist, or create refuses, so an empty file stands in for the program.
        QFile exe(target);
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.close();
        QDir().mkpath(dir.filePath(QStringLiteral("links")));
        // No special folder is known here, so the launcher can be written only through the folder
        // passed in.
        const auto none = [](int) { return QString(); };
        // An empty link name is the target's name without extension.
        QVERIFY(shortcut::create(target, QString(), -1, dir.filePath(QStringLiteral("links")), none));
        QFile link(dir.filePath(QStringLiteral("links/mozhi.desktop")));
        QVERIFY(link.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(link.readAll());
        // These lines must come first and in this order, separated by a plain line feed instead of
        // CRLF.
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\nName=mozhi\n")));
        QVERIFY2(text.contains(QStringLiteral("\nExec=\"") + target + QStringLiteral("\"\n")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\nPath=") + dir.filePath(QStringLiteral("my app")) + u'\n'));
        // The icon is expected beside the target, under the target's name with .png added; the
        // file itself is not created here.
        QVERIFY(text.contains(QStringLiteral("\nIcon=") + dir.filePath(QStringLiteral("my app/mozhi.png")) + u'\n'));
        // Some Linux desktops do not start a launcher file without the executable bit, so create
        // has to set it.
        QVERIFY(link.permissions() & QFile::ExeOwner);

        // The links folder exists, so it is the missing target alone that makes this fail.
        QVERIFY(!shortcut::create(dir.filePath(QStringLiteral("nothing")), QStringLiteral("x"), -1,
                                  dir.filePath(QStringLiteral("links")), none));
        QVERIFY(!shortcut::create(target, QStringLiteral("x"), 0, QString(), none)); // no desktop folder
    }

    void execQuotesReservedCharacters() {
        // Two layers of escaping meet in Exec. Quoting puts a backslash before $ and the double
        // quote, and the string rules of the desktop entry format then double that backslash. A %
        // is doubled because a single one would start a field code. In the file, a$b therefore
        // reads a\\$b, and 100% reads 100%%.
        const QString text = shortcut::launcherText(QStringLiteral("/opt/a$b \"c\"/100%/prog"), QStringLiteral("n"));
        QVERIFY2(text.contains(QStringLiteral("\nExec=\"/opt/a\\\\$b \\\\\"c\\\\\"/100%%/prog\"\n")), qPrintable(text));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it, as the next line does; without it the meta-object code would be missing at link time.
MOZHI_TEST_MAIN(TestCharacterSearch)
#include "tst_charactersearch.moc"
