#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "app/Suite.h"
#include "common/Action.h"
#include "store/BoundQuery.h"
#include "store/Catalogue.h"
#include "windows/idioms/IdiomDictionaryWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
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
