#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "app/Suite.h"
#include "common/Action.h"
#include "store/BoundQuery.h"
#include "store/Catalogue.h"
#include "store/ContentCheck.h"
#include "windows/idioms/IdiomDictionaryWindow.h"
#include "windows/literature/LiteratureLibraryWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <memory>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// A receiver with a slot that takes fewer arguments than the signal gives.
class Counter : public QObject {
public:
    void bump() { ++count; }
    void fail() { Catalogue::query(QStringLiteral("chengyu.edt"), QStringLiteral("select * from nosuch")); }
    int count = 0;
};

// 600 rows of which the 300th raises an error as it is stepped to.
const QString kFailsAtRow300 =
    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                   "SELECT i AS id, CASE WHEN i < 300 THEN i ELSE abs(-9223372036854775807 - 1) END AS v FROM n");

enum class Damage { Missing, Empty, CutShort, Random, OtherKey, OtherFile };

// Damages one content file of a complete fixture folder the way a disk or a user may.
void damage(FixtureKit& kit, const QString& folder, const QString& file, Damage how) {
    const QString path = folder + QLatin1Char('/') + file;
    const auto rewrite = [&](const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    switch (how) {
    case Damage::Missing:
        QVERIFY(QFile::remove(path));
        break;
    case Damage::Empty:
        rewrite({});
        break;
    case Damage::CutShort:
        rewrite(whole.left(whole.size() / 2));
        break;
    case Damage::Random: {
        QByteArray noise(16384, Qt::Uninitialized);
        QRandomGenerator gen(7);
        for (char& c : noise)
            c = char(gen.bounded(256));
        rewrite(noise);
        break;
    }
    case Damage::OtherKey:
        kit.withKey(file, "not-the-key").write();
        break;
    case Damage::OtherFile: // a good database of another content file
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::copy(folder + (file == QLatin1String("kangxi.db") ? "/riched.dll" : "/kangxi.db"), path));
        break;
    }
}

} // namespace

// A database error raised inside a user action ends that action and reaches the user as the
// store's message in an error box; the program goes on. The error never unwinds through Qt.
class TestErrors : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    Doubles* m_doubles = nullptr;

    QStringList errors() const {
        QStringList out;
        for (const RecordedMessage& m : std::as_const(m_doubles->messages->shown))
            if (m.kind == MessageKind::Error)
                out << m.text;
        return out;
    }

private slots:
    void init() {
        m_doubles = &installDoubles();
        m_folder = std::make_unique<ProgramFolder>();
    }
    void cleanup() {
        Catalogue::closeDirect();
        m_folder.reset();
    }

    void errorEndsTheAction_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "none"
                                      << "select * from chengyu"
                                      << "Failed to open database \"chengyu.edt\" : unable to open database file";
        QTest::newRow("wrong key")
            << "wrongkey"
            << "select * from chengyu"
            << "Failed to open database \"chengyu.edt\" : file is encrypted or is not a database";
        QTest::newRow("missing table") << "good"
                                       << "select * from nosuch"
                                       << "no such table: nosuch";
        QTest::newRow("empty key")
            << "emptykey"
            << "select * from chengyu"
            << "Failed to open database \"chengyu.edt\" : its key is empty (site.ini, [content] key)";
    }
    void errorEndsTheAction() {
        QFETCH(QString, setup);
        QFETCH(QString, statement);
        QFETCH(QString, message);
        if (setup == "wrongkey")
            m_folder->kit().withKey("chengyu.edt", "abcd").write();
        else if (setup == "good" || setup == "emptykey")
            m_folder->kit().rows("chengyu.edt", "chengyu", "id|chengyu", {"1|一心一意"}).write();
        const ContentKeys saved = Catalogue::keys();
        if (setup == "emptykey") {
            ContentKeys keys = saved;
            keys.database.clear();
            Catalogue::setKeys(keys);
        }

        QPushButton button(QStringLiteral("查找"));
        bool finished = false;
        onAction(&button, &QPushButton::clicked, this, [&] {
            Catalogue::query(QStringLiteral("chengyu.edt"), statement);
            finished = true; // never reached: the error ends the action
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        Catalogue::setKeys(saved);

        QVERIFY(!finished);
        QCOMPARE(errors(), QStringList{message});

        // The program keeps running: the next action works once the file is there.
        m_folder->kit().rows("chengyu.edt", "chengyu", "id|chengyu", {"1|一心一意"}).write();
        Catalogue::closeDirect();
        QString found;
        QObject::disconnect(&button, nullptr, this, nullptr);
        onAction(&button, &QPushButton::clicked, this, [&] {
            found =
                Catalogue::query(QStringLiteral("chengyu.edt"), QStringLiteral("select chengyu from chengyu")).value(0);
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(found, QStringLiteral("一心一意"));
        QCOMPARE(errors().size(), 1);
    }

    // The slot forms Qt's connect takes: a member function that ignores the signal's arguments, a
    // callable that takes them.
    void slotsTakeTheLeadingArguments() {
        m_folder->kit().file("chengyu.edt").write();
        QLineEdit box;
        Counter counter;
        QStringList texts;
        onAction(&box, &QLineEdit::textChanged, &counter, &Counter::bump);
        onAction(&box, &QLineEdit::textChanged, &counter, [&](const QString& text) { texts << text; });
        onAction(&box, &QLineEdit::textChanged, &counter, &Counter::fail);
        box.setText(QStringLiteral("一"));
        box.setText(QStringLiteral("一心"));
        QCOMPARE(counter.count, 2);
        QCOMPARE(texts, (QStringList{"一", "一心"}));
        QCOMPARE(errors(), (QStringList{"no such table: nosuch", "no such table: nosuch"}));
    }

    // A real window: a search whose work table has gone ends with the box, and the window answers
    // the next search.
    void windowSearchEndsWithTheBox() {
        m_folder->kit()
            .allFiles()
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2", {"1|一心一意|yi", "2|自食其力|zi"})
            .rows("chengyu.dbf", "chengyu", "id|diangu", {"2|凭自己的劳动养活自己。"})
            .write();
        Suite suite;
        auto* w = suite.get<IdiomDictionaryWindow>(WindowId::IdiomDictionary);
        w->show();
        Catalogue::execute(QStringLiteral("chengyu.edt"), QStringLiteral("DROP TABLE yy"));

        auto* box = child<QLineEdit>(w, "soedit");
        box->setText(QStringLiteral("自己"));
        child<QComboBox>(w, "somode")->setCurrentIndex(5); // the explanation search fills yy
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(errors(), QStringList{"no such table: yy"});

        box->setText(QStringLiteral("心"));
        child<QComboBox>(w, "somode")->setCurrentIndex(0);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(errors().size(), 1);
        QCOMPARE(child<QTableView>(w, "DBGridEh1")->model()->index(0, 1).data().toString(), QStringLiteral("一心一意"));
    }

    // One bad content file leaves out the windows that need it, says what is wrong with which file,
    // and every other window works. The main window's buttons of the windows left out are greyed,
    // with the reason as their hint.
    void aBadFileLeavesOutOnlyItsWindows_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QList<WindowId>>("leftOut");
        using enum WindowId;
        const QList<WindowId> collections{Riddles,          ClassicalChinese,    Jokes,  BrainTeasers, TwoPartSayings,
                                          SynonymsAntonyms, DreamInterpretation, Sayings};
        const struct {
            const char* file;
            bool keyed;
            QList<WindowId> leftOut;
        } files[] = {
            {"kangxi.db", false, {KangxiDictionary, KangxiRadicalIndex}},
            {"enci.edt", true, {EnglishDictionary}},
            {"enci.dbf", false, {EnglishDictionary}},
            {"sici.idb", true, {Poetry}},
            {"sici.dbf", false, {Poetry}},
            {"riched.dll", false, collections},
            {"zclb.db", true, {LiteratureLibrary}},
            {"gdwx.dbf", false, {LiteratureLibrary}},
            {"hanzi.edt",
             true,
             {CharacterDictionary, StrokeCountIndex, StrokeSequenceSearch, PinyinIndex, WubiSearch, StrokeOrder,
              RadicalIndex}},
        };
        for (const auto& f : files) {
            const auto row = [&](const char* name, Damage how, const QString& said) {
                QTest::addRow("%s %s", f.file, name) << f.file << int(how) << said << f.leftOut;
            };
            const QString file = QString::fromLatin1(f.file);
            row("missing", Damage::Missing, QStringLiteral("找不到内容文件“%1”。").arg(file));
            row("empty", Damage::Empty, QStringLiteral("内容文件“%1”是空的（0 字节）。").arg(file));
            if (!f.keyed) // a keyed file's header is ciphered: cut short, it reads as a wrong key
                row("cut short", Damage::CutShort, QStringLiteral("内容文件“%1”不完整：应有").arg(file));
            row("random", Damage::Random,
                f.keyed ? QStringLiteral("内容文件“%1”的密钥不对，或文件已损坏：file is encrypted or is not a database")
                              .arg(file)
                        : QStringLiteral("“%1”不是本程序的内容文件：file is encrypted or is not a database").arg(file));
            row("another key", Damage::OtherKey,
                f.keyed ? QStringLiteral("内容文件“%1”的密钥不对，或文件已损坏：").arg(file)
                        : QStringLiteral("“%1”不是本程序的内容文件：").arg(file));
            row("another file", Damage::OtherFile,
                QStringLiteral("“%1”不是本程序的内容文件：%2").arg(file, f.keyed ? "" : "no such table: "));
        }
    }
    void aBadFileLeavesOutOnlyItsWindows() {
        QFETCH(QString, file);
        QFETCH(int, how);
        QFETCH(QString, said);
        QFETCH(QList<WindowId>, leftOut);
        m_folder->kit().allFiles().write();
        damage(m_folder->kit(), Catalogue::folder(), file, Damage(how));
        content::forget();

        Suite suite;
        QCOMPARE(suite.contentProblems().size(), 1);
        const QString problem = suite.contentProblems().first();
        QVERIFY2(problem.startsWith(said), qPrintable(problem));
        for (const WindowEntry& entry : windowTable()) {
            const bool out = leftOut.contains(entry.id);
            QVERIFY2((suite.window(entry.id) == nullptr) == out, entry.role);
            QCOMPARE(suite.unavailable(entry.id).isEmpty(), !out);
            if (out)
                QVERIFY2(problem.contains(QString::fromUtf8(contentNeeds(entry.id).name)), entry.role);
        }
        // Both bar buttons of a window left out are greyed and say why.
        const QString key = QString::fromLatin1(windowEntry(leftOut.first()).button.key);
        const auto buttons =
            suite.window(WindowId::Main)
                ->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^p[12]_%1$").arg(key)));
        QCOMPARE(buttons.size(), key.isEmpty() ? 0 : 2);
        for (QToolButton* button : buttons) {
            QVERIFY(!button->isEnabled());
            QVERIFY(button->toolTip().startsWith(QStringLiteral("暂不能使用：")));
            QVERIFY(button->toolTip().contains(file));
        }
        QVERIFY(errors().isEmpty()); // no box from the making of the windows
    }

    // Tables added to a file after its first files (kangxi.db's facts, text, links and forms,
    // hanzi.edt's forms) may be missing: such a file is still the program's and its windows are made; a table
    // of the first files missing is not.
    void anOlderFileIsUsable_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("window");
        const int kangxi = int(WindowId::KangxiDictionary), characters = int(WindowId::CharacterDictionary);
        QTest::newRow("Kangxi from before the facts")
            << "kangxi.db" << QStringList{"kxzi", "kxwen", "kxzw", "kxty"} << "" << kangxi;
        QTest::newRow("Kangxi from before the text")
            << "kangxi.db" << QStringList{"kxwen", "kxzw", "kxty"} << "" << kangxi;
        QTest::newRow("Kangxi without the radicals")
            << "kangxi.db" << QStringList{"kxwen", "kxbs"} << "no such table: kxbs" << kangxi;
        QTest::newRow("characters from before the forms") << "hanzi.edt" << QStringList{"ziti"} << "" << characters;
        QTest::newRow("characters without the radical picker")
            << "hanzi.edt" << QStringList{"ziti", "bs"} << "no such table: bs" << characters;
    }
    void anOlderFileIsUsable() {
        QFETCH(QString, file);
        QFETCH(QStringList, dropped);
        QFETCH(QString, detail);
        QFETCH(int, window);
        m_folder->kit().allFiles().rows("kangxi.db", "kangxi", "id|zi|bs", {"1|一|一"}).write();
        for (const QString& table : dropped)
            Catalogue::execute(file, QStringLiteral("DROP TABLE ") + table);
        content::forget();
        const content::FileState& state = content::checked(file);
        QCOMPARE(state.detail, detail);
        QCOMPARE(state.usable(), detail.isEmpty());
        Suite suite;
        QCOMPARE(suite.window(WindowId(window)) != nullptr, detail.isEmpty());
        QVERIFY(errors().isEmpty());
    }

    // A window that reloads whenever it is activated and fails doing so shows the error once:
    // closing the box activates the window again, and that must not bring the next box.
    void anActivationErrorIsShownOnce() {
        m_folder->kit().allFiles().write();
        {
            Database db = Catalogue::openBound(QStringLiteral("zclb.db"));
            db.execute(QStringLiteral("DROP TABLE lb"));
            db.execute(QStringLiteral("CREATE TABLE lb (x INTEGER)")); // there, without its columns
        }
        content::forget();
        Suite suite;
        auto* w = suite.get<LiteratureLibraryWindow>(WindowId::LiteratureLibrary);
        QVERIFY(w);
        QWidget other;
        w->show();
        other.show();
        for (int i = 0; i < 5; ++i) {
            QApplication::setActiveWindow(w);
            QApplication::setActiveWindow(&other);
        }
        QCOMPARE(errors().size(), 1);
        QVERIFY(errors().first().contains(QStringLiteral("no such column")));
    }

    // A list view fetches its next rows on its own, outside any action: an error there ends the
    // list where it is and shows the box.
    void listFetchErrorShowsTheBox() {
        m_folder->kit().file("ciyu.edt").write();
        Database db = Catalogue::openBound(QStringLiteral("ciyu.edt"));
        BoundQuery rows(db);
        rows.setStatement(kFailsAtRow300);
        QCOMPARE(rows.rowCount(), BoundQuery::BatchSize);

        QTableView view;
        view.setModel(&rows);
        view.resize(200, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum()); // the view asks for more

        QCOMPARE(errors(), QStringList{"integer overflow"});
        QVERIFY(!rows.canFetchMore({}));
        QCOMPARE(rows.rowCount(), BoundQuery::BatchSize);

        // Inside an action the same error ends the action instead.
        rows.setStatement(kFailsAtRow300);
        bool finished = false;
        runAction([&] {
            rows.totalRowCount();
            finished = true;
        });
        QVERIFY(!finished);
        QCOMPARE(errors().size(), 2);
    }
};

MOZHI_TEST_MAIN(TestErrors)
#include "tst_errors.moc"
