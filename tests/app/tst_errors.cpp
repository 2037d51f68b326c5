#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"

#include "store/Catalogue.h"

#include <QPushButton>

#include <memory>

using namespace mozhi;
using namespace mozhi::test;

// A database error raised inside a user action ends that action and reaches the user as the
// store's message in an error box; the program goes on.
class TestErrors : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    Doubles* m_doubles = nullptr;

private slots:
    void init()
    {
        m_doubles = &installDoubles();
        m_folder = std::make_unique<ProgramFolder>();
    }
    void cleanup() { m_folder.reset(); }

    void errorBoxThroughEventDispatch_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "none" << "select * from chengyu"
                                      << "Failed to open database \"chengyu.edt\" : unable to open database file";
        QTest::newRow("wrong key") << "wrongkey" << "select * from chengyu"
                                   << "Failed to open database \"chengyu.edt\" : file is encrypted or is not a database";
        QTest::newRow("missing table") << "good" << "select * from nosuch" << "no such table: nosuch";
    }
    void errorBoxThroughEventDispatch()
    {
        QFETCH(QString, setup);
        QFETCH(QString, statement);
        QFETCH(QString, message);
        if (setup == "wrongkey")
            m_folder->kit().withKey("chengyu.edt", "abcd").write();
        else if (setup == "good")
            m_folder->kit().rows("chengyu.edt", "chengyu", "id|chengyu", {"1|一心一意"}).write();

        QPushButton button(QStringLiteral("查找"));
        bool finished = false;
        connect(&button, &QPushButton::clicked, this, [&] {
            Catalogue::query(QStringLiteral("chengyu.edt"), statement);
            finished = true; // never reached: the error ends the action
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);

        QVERIFY(!finished);
        QCOMPARE(m_doubles->messages->shown.size(), 1);
        QCOMPARE(m_doubles->messages->shown.first().kind, MessageKind::Error);
        QCOMPARE(m_doubles->messages->shown.first().text, message);

        // The program keeps running: the next action works once the file is there.
        m_folder->kit().rows("chengyu.edt", "chengyu", "id|chengyu", {"1|一心一意"}).write();
        QString found;
        disconnect(&button, nullptr, this, nullptr);
        connect(&button, &QPushButton::clicked, this, [&] {
            found = Catalogue::query(QStringLiteral("chengyu.edt"), QStringLiteral("select chengyu from chengyu")).value(0);
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(found, QStringLiteral("一心一意"));
        QCOMPARE(m_doubles->messages->shown.size(), 1);
    }
};

MOZHI_TEST_MAIN(TestErrors)
#include "tst_errors.moc"
