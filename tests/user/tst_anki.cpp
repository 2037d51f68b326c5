// The notebook's words as an Anki package, checked with readers of our own making nowhere in it:
// the zip opened by the unzip program, the collection by the SQLite library and its JSON by Qt's.
#include "TestMain.h"
#include "store/Database.h"
#include "user/AnkiPackage.h"
#include "user/WordList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace mozhi;

namespace {

// Separates the fields inside a note's flds column.
const QChar kUnit(0x1f);

// What a package holds, as read back.
struct Package {
    QStringList entries; // names in the zip
    QJsonObject model;   // the one note type
    QJsonObject decks;
    QJsonObject media;
    // The folder the package was unpacked into; a recording stored as entry "0" is read back from
    // "0" in here.
    QString mediaDir;
    // The tests pick columns by number, so this order must match the SELECT in open(): at(3) is
    // flds and at(6) is the note's id.
    QList<QStringList> notes; // guid, mid, tags, flds, sfld, csum, id
    QList<QStringList> cards; // nid, did, ord, type, queue, due
};

// A file that cannot be opened gives an empty array, the same as an empty file, so callers compare
// the result with content they expect.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Opens path with unzip and SQLite. Fails the test when either cannot.
Package open(const QString& apkg, const QString& into) {
    Package p;
    QProcess list;
    // -Z1 prints the bare entry names, one to a line, in the order the archive lists them. The
    // tests compare that order too.
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), apkg});
    if (!list.waitForFinished(30000) || list.exitCode() != 0) {
        // qFail() records the failure but does not leave the function, hence the return. The
        // caller then goes on with a partly filled Package.
        QTest::qFail("unzip -Z1 failed", __FILE__, __LINE__);
        return p;
    }
    p.entries = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Extracting checks every entry's CRC: unzip ends with an error on a wrong one.
    QProcess unzip;
    // -o overwrites without asking; a prompt would leave unzip waiting for input until the
    // timeout.
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-q"), QStringLiteral("-o"), apkg, QStringLiteral("-d"), into});
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0) {
        QTest::qFail(
            qPrintable(QStringLiteral("unzip failed: ") + QString::fromLocal8Bit(unzip.readAllStandardError())),
            __FILE__, __LINE__);
        return p;
    }
    p.mediaDir = into;
    p.media = QJsonDocument::fromJson(readFile(into + QStringLiteral("/media"))).object();

    Database db = Database::open(into + QStringLiteral("/collection.anki2"), QStringLiteral("collection.anki2"),
                                 QByteArray(), TextEncoding::Utf8, Database::Mode::ReadOnly);
    const RowTable col = db.query(QStringLiteral("SELECT models, decks, ver FROM col"));
    if (col.rowCount() != 1 || col.value(2) != QLatin1String("11")) {
        QTest::qFail("not one col row of version 11", __FILE__, __LINE__);
        return p;
    }
    const QJsonObject models = QJsonDocument::fromJson(col.value(0).toUtf8()).object();
    // With no note type, or with several, model stays empty and the name check in structure()
    // fails.
    if (models.size() == 1)
        p.model = models.begin()->toObject();
    p.decks = QJsonDocument::fromJson(col.value(1).toUtf8()).object();
    // Ordering by id gives the tests a fixed order to index by; they expect it to follow the order
    // in which the words were handed over.
    const RowTable notes =
        db.query(QStringLiteral("SELECT guid, mid, tags, flds, sfld, csum, id FROM notes ORDER BY id"));
    for (int r = 0; r < notes.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < 7; ++c)
            row << notes.valueAt(r, c);
        p.notes << row;
    }
    // Sorting by note and then by ord keeps a note's cards together, which the index arithmetic in
    // structure() depends on.
    const RowTable cards =
        db.query(QStringLiteral("SELECT nid, did, ord, type, queue, due FROM cards ORDER BY nid, ord"));
    for (int r = 0; r < cards.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < 6; ++c)
            row << cards.valueAt(r, c);
        p.cards << row;
    }
    return p;
}

QStringList names(const QJsonArray& array) {
    QStringList n;
    for (const QJsonValue& v : array)
        n << v.toObject().value(QLatin1String("name")).toString();
    return n;
}

// The samples differ on purpose: a meaning with a line break, a word without an example but with a
// space in a tag, and a word without tags. Each has a meaning, so exporting both ways gives two
// cards for each.
QList<anki::Note> threeWords() {
    return {
        {"中国", "zhōng guó", "国家名。\n位于亚洲东部", "我爱中国。", {}, {"常用词"}},
        {"一帆风顺", "yī fān fēng shùn", "比喻非常顺利", "", {}, {"成语", "HSK 六级"}},
        {"的", "de", "助词", "我的书", {}, {}},
    };
}

} // namespace

// Each test writes packages or text from notes, then reads the result back and compares it with
// what went in. Most files go into one temporary folder shared by the whole run, so tests and data
// rows need file names of their own; failures() makes a fresh folder for each row because it
// checks the complete listing.
class TestAnki : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString file(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The note type, the deck and one card per word and template.
    void structure_data() {
        // The enum travels as an int and is cast back in structure(). The number also goes into
        // the file name, which keeps the two rows' packages apart.
        QTest::addColumn<int>("cards");
        QTest::addColumn<QStringList>("templates");
        QTest::newRow("forward") << int(anki::Cards::Forward) << QStringList{"汉字→释义"};
        QTest::newRow("both ways") << int(anki::Cards::Both) << QStringList{"汉字→释义", "释义→汉字"};
    }
    void structure() {
        QFETCH(int, cards);
        QFETCH(QStringList, templates);
        const QString apkg = file(QStringLiteral("structure-%1.apkg").arg(cards));
        // writePackage() returns an error message, so an empty string means success.
        QCOMPARE(anki::writePackage(apkg, QStringLiteral("我的生词::HSK"), threeWords(), anki::Cards(cards)),
                 QString());
        const Package p = open(apkg, file(QStringLiteral("structure-%1").arg(cards)));
        // The media map is in the package even when there are no recordings to list.
        QCOMPARE(p.entries, (QStringList{"collection.anki2", "media"}));

        QCOMPARE(p.model.value("name").toString(), QStringLiteral("墨知生词"));
        QCOMPARE(p.model.value("type").toInt(), 0);
        // Field 0 is 词语/汉字, the word itself.
        QCOMPARE(p.model.value("sortf").toInt(), 0);
        QCOMPARE(names(p.model.value("flds").toArray()), (QStringList{"词语/汉字", "拼音", "释义", "例句", "发音"}));
        const QJsonArray tmpls = p.model.value("tmpls").toArray();
        QCOMPARE(names(tmpls), templates);
        for (int ord = 0; ord < tmpls.size(); ++ord) {
            const QJsonObject t = tmpls.at(ord).toObject();
            QCOMPARE(t.value("ord").toInt(), ord);
            // The front asks with one field, the back answers with the others.
            const QString front = ord == 0 ? "{{词语/汉字}}" : "{{释义}}";
            QVERIFY2(t.value("qfmt").toString().contains(front), qPrintable(t.value("qfmt").toString()));
            const QString back = t.value("afmt").toString();
            // The last entry changes with the direction: the first template must reveal the
            // meaning, the second the word.
            for (const QString& f :
                 {"{{FrontSide}}", "{{拼音}}", "{{发音}}", "{{例句}}", ord == 0 ? "{{释义}}" : "{{词语/汉字}}"})
                QVERIFY2(back.contains(f), qPrintable(f + " not in " + back));
        }
        QCOMPARE(p.model.value("req").toArray().size(), templates.size());
        QVERIFY(p.model.contains("css") && p.model.contains("latexPre") && p.model.contains("latexPost"));

        // One note per word, five fields each; each note's cards, one per template.
        QCOMPARE(p.notes.size(), 3);
        for (const QStringList& n : p.notes) {
            // Splitting keeps empty parts, so a note without an example or a recording still has
            // to give five.
            QCOMPARE(n.at(3).split(kUnit).size(), 5);
            QCOMPARE(n.at(1), QString::number(anki::kNoteTypeId));
        }
        // Three words make 3 cards with one template and 6 with two.
        QCOMPARE(p.cards.size(), 3 * templates.size());
        QString deckId;
        for (int i = 0; i < p.cards.size(); ++i) {
            const QStringList& c = p.cards.at(i);
            // With two templates, card 3 belongs to note 3 / 2 = 1 and has ord 3 % 2 = 1, the
            // second card of the second word.
            QCOMPARE(c.at(0), p.notes.at(i / templates.size()).at(6));
            QCOMPARE(c.at(2), QString::number(i % templates.size()));
            QCOMPARE(c.at(3), QStringLiteral("0")); // new
            QCOMPARE(c.at(4), QStringLiteral("0"));
            deckId = c.at(1);
            QCOMPARE(c.at(1), p.cards.first().at(1));
        }
        // The decks are keyed by id. The loop has shown that the cards share one deck, so the id
        // left over from the last card will do.
        QCOMPARE(p.decks.value(deckId).toObject().value("name").toString(), QStringLiteral("我的生词::HSK"));
    }

    // A note's fields as HTML, its tags, its checksum and its recording.
    void fields() {
        const QString recording = file(QStringLiteral("cmn-中国.mp3"));
        // The length is given because the data holds zero bytes; without it the array would end at
        // the first one.
        QByteArray sound("ID3\x03\x00\x00\x00\x00\x00\x0a", 10);
        sound += QByteArray(4000, '\xfb') + QByteArray("\x00\x01\xff\x7f", 4);
        {
            // The block closes the file, so its bytes are on disk before writePackage() reads
            // them.
            QFile f(recording);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(sound);
        }
        // The first note has spaces around its word and a tag, both kinds of line ending, and
        // characters that mean something in HTML. The second shares its recording, and the third
        // has none.
        const QList<anki::Note> notes{
            {" 中国 ",
             "zhōng guó",
             "a < b & c > d\r\n第二行\n第三行",
             "“我”<爱>中国",
             recording,
             {"常用词", " HSK 一级 "}},
            {"国家", "guó jiā", "", "", recording, {}},
            {"的", "de", "", "", {}, {}},
        };
        const QString apkg = file(QStringLiteral("fields.apkg"));
        QCOMPARE(anki::writePackage(apkg, QStringLiteral("生词"), notes, anki::Cards::Both), QString());
        const Package p = open(apkg, file(QStringLiteral("fields")));

        QCOMPARE(p.notes.size(), 3);
        const QStringList china = p.notes.at(0);
        // The word is trimmed, "\r\n" and "\n" both become one <br>, and the markup characters are
        // escaped. The recording appears by its file name, without the folder.
        QCOMPARE(china.at(3).split(kUnit),
                 (QStringList{"中国", "zhōng guó", "a &lt; b &amp; c &gt; d<br>第二行<br>第三行", "“我”&lt;爱&gt;中国",
                              "[sound:cmn-中国.mp3]"}));
        // Tags are parted by spaces, so the space inside "HSK 一级" becomes an underscore. The list
        // also has a space at either end.
        QCOMPARE(china.at(2), QStringLiteral(" 常用词 HSK_一级 "));
        QCOMPARE(china.at(4), QStringLiteral("中国"));
        const QByteArray sha = QCryptographicHash::hash(QByteArray("中国"), QCryptographicHash::Sha1).toHex();
        // The checksum is the first 8 hex digits of the SHA-1 read as a number. It can reach
        // 4294967295, too large for an int, hence toLongLong().
        QCOMPARE(china.at(5).toLongLong(), sha.left(8).toLongLong(nullptr, 16));
        // The guid comes from the trimmed word: the note was given as " 中国 ".
        QCOMPARE(china.at(0), anki::guidFor(QStringLiteral("中国")));
        QVERIFY(anki::guidFor(QStringLiteral("中国")) != anki::guidFor(QStringLiteral("国家")));

        // One recording for both notes that name it, stored once.
        QCOMPARE(p.notes.at(1).at(3).split(kUnit).at(4), QStringLiteral("[sound:cmn-中国.mp3]"));
        QCOMPARE(p.notes.at(2).at(3).split(kUnit).at(4), QString());
        // Without tags the column is empty, with no spaces around nothing.
        QCOMPARE(p.notes.at(2).at(2), QString());
        // The map leads from the entry's name in the zip to the file name that the sound field
        // uses.
        QCOMPARE(p.media, (QJsonObject{{"0", "cmn-中国.mp3"}}));
        QCOMPARE(p.entries, (QStringList{"collection.anki2", "media", "0"}));
        QCOMPARE(readFile(p.mediaDir + QStringLiteral("/0")), sound);

        // Without a meaning no card asks for it: 中国 has two cards, the others one each.
        QCOMPARE(p.cards.size(), 4);
    }

    // The same words exported again keep their guids, note type and deck; a word twice is one note.
    void stableIds() {
        QList<anki::Note> notes = threeWords();
        // A second 中国 with one new tag and one it already has. Four notes go in and three must
        // come out, the tags joined without a repeat.
        notes.append({"中国", "", "", "", {}, {"地名", "常用词"}});
        const QString first = file(QStringLiteral("first.apkg"));
        const QString second = file(QStringLiteral("second.apkg"));
        QCOMPARE(anki::writePackage(first, QStringLiteral("生词"), notes, anki::Cards::Forward), QString());
        // Taking out 一帆风顺 moves 的 from the third place to the second. Its guid must stay the same,
        // so it cannot depend on the position.
        notes.removeAt(1);
        QCOMPARE(anki::writePackage(second, QStringLiteral("生词"), notes, anki::Cards::Forward), QString());
        const Package a = open(first, file(QStringLiteral("first")));
        const Package b = open(second, file(QStringLiteral("second")));
        QCOMPARE(a.notes.size(), 3);
        QCOMPARE(a.notes.at(0).at(2), QStringLiteral(" 常用词 地名 "));
        QCOMPARE(b.notes.size(), 2);
        QCOMPARE(b.notes.at(0).at(0), a.notes.at(0).at(0)); // 中国
        QCOMPARE(b.notes.at(1).at(0), a.notes.at(2).at(0)); // 的
        QCOMPARE(b.cards.first().at(1), a.cards.first().at(1));
        QCOMPARE(b.model.value("id").toVariant().toLongLong(), a.model.value("id").toVariant().toLongLong());
    }

    // The text file names the columns and reads back, through the word list reader, as the words.
    void tabSeparated() {
        QList<anki::Note> notes = threeWords();
        // Quotes in the word, a line break and a tab in the meaning, and a recording in nested
        // folders. That recording is never created, so the text export has to manage with its name
        // alone.
        notes.append({"\"引号\"", "yǐn hào", "第一行\n第二行\t", "", file(QStringLiteral("a/b/cmn-引号.mp3")), {}});
        const QByteArray tsv = anki::tabSeparated(notes);
        const QStringList lines = QString::fromUtf8(tsv).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.mid(0, 4), (QStringList{"#separator:tab", "#html:false",
                                               "#columns:词语/汉字\t拼音\t释义\t例句\t发音\t标签", "#tags column:6"}));
        QCOMPARE(lines.size(), 4 + notes.size());
        // Five tabs make six columns, empty ones included. A tab left inside a field would raise
        // the count.
        for (const QString& line : lines.mid(4))
            QCOMPARE(line.count(u'\t'), 5);
        QCOMPARE(lines.at(4), QStringLiteral("中国\tzhōng guó\t国家名。 位于亚洲东部\t我爱中国。\t\t常用词"));
        // Section 5 is the sixth column, the tags, as the header line says.
        QCOMPARE(lines.at(5).section(u'\t', 5), QStringLiteral("成语 HSK_六级"));
        // A field with quotes is wrapped in quotes and its own are doubled, so "引号" starts and
        // ends with three. The tab that ended the meaning is gone, and the tab at the end of the
        // line stands before the empty tags.
        QCOMPARE(lines.at(7), QStringLiteral("\"\"\"引号\"\"\"\tyǐn hào\t第一行 第二行\t\t[sound:cmn-引号.mp3]\t"));

        const wordlist::Parsed back = wordlist::parse(tsv);
        QCOMPARE(back.words, (QStringList{"中国", "一帆风顺", "的", "\"引号\""}));
        // The reader must take the four header lines neither for words nor for mistakes.
        QCOMPARE(back.problems, QStringList());
    }

    // What cannot be written is said, and leaves nothing behind; a file there before stays.
    void failures_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QList<anki::Note>>("notes");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << QStringLiteral("missing/folder/x.apkg") << threeWords()
                                        << QStringLiteral("无法写入");
        QTest::newRow("a folder in the way")
            << QStringLiteral("in-the-way") << threeWords() << QStringLiteral("无法写入");
        // The target already exists here, so this row also shows that a failed export leaves the
        // earlier package alone.
        QTest::newRow("recording missing")
            << QStringLiteral("kept.apkg")
            << QList<anki::Note>{{"中国", "", "", "", QStringLiteral("/nonexistent/cmn-中国.mp3"), {}}}
            << QStringLiteral("找不到录音文件");
        // The word is a single space, which counts as no word although the note has other fields.
        QTest::newRow("no words") << QStringLiteral("kept.apkg") << QList<anki::Note>{{" ", "x", "y", "", {}, {}}}
                                  << QStringLiteral("没有可以导出的词语");
    }
    void failures() {
        QFETCH(QString, target);
        QFETCH(QList<anki::Note>, notes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("in-the-way")));
        const QString kept = dir.filePath(QStringLiteral("kept.apkg"));
        QCOMPARE(anki::writePackage(kept, QStringLiteral("生词"), threeWords(), anki::Cards::Forward), QString());
        const QByteArray before = readFile(kept);

        const QString path = dir.filePath(target);
        const QString error = anki::writePackage(path, QStringLiteral("生词"), notes, anki::Cards::Both);
        // The text is searched for rather than compared whole, so the message may carry more, such
        // as a path.
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(readFile(kept), before);
        // Hidden files are listed too, so a temporary file left behind would show up, and so would
        // a "missing" folder made on the way.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{"in-the-way", "kept.apkg"}));
        QVERIFY(QDir(dir.filePath(QStringLiteral("in-the-way"))).isEmpty());
    }
};

MOZHI_TEST_MAIN(TestAnki)
#include "tst_anki.moc"
