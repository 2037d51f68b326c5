/*
 * Drives the synonym and antonym window through its real widgets and compares its two lists, the
 * entry memo, the title and the recorded messages with known data. A fresh fixture writes a small
 * set of files before each test, so the row numbers and texts used in the tests refer to the rows
 * in init(). Clicking a row fills the memo, while searching and refreshing change the lists. Two
 * tests go on to other windows of the same suite, to see which tab or which word arrives there.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/Suite.h"
#include "windows/words/SynonymsAntonymsWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

namespace {
// Fifty-six characters, ending in a blank. The line stands before each dictionary block of an
// entry, and the texts are compared exactly, so the last blank counts.
const QString kLine = QStringLiteral("- ").repeated(28);
}

class TestJinyi : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    // Taken from m_fx and not deleted here. cleanup() drops the fixture without clearing this
    // pointer, so it may be used only between init() and cleanup().
    SynonymsAntonymsWindow* m_w = nullptr;

    QTableView* synonyms() { return child<QTableView>(m_w, "DBGridEh1"); }
    QTableView* antonyms() { return child<QTableView>(m_w, "DBGridEh2"); }
    QTabWidget* tabs() { return child<QTabWidget>(m_w, "PageControl1"); }
    QPlainTextEdit* memo() { return child<QPlainTextEdit>(m_w, "Memo1"); }
    // Leaves out the hidden column 0 and takes column 2 raw: 吵闹,,喧哗 keeps its commas here, while
    // the memo shows blanks.
    QStringList rows(QTableView* view) {
        QStringList values;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            values << view->model()->index(r, 1).data().toString() + QLatin1Char('|') +
                          view->model()->index(r, 2).data().toString();
        return values;
    }
    // The view has to be the current tab page, or its rows are not on screen to be clicked. Column
    // 1 gives the click point because the hidden column 0 has no visible rectangle.
    void clickRow(QTableView* view, int row) {
        tabs()->setCurrentWidget(view);
        const QModelIndex index = view->model()->index(row, 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    // Clicks a button that asks for a search text, and answers the dialog (cancels on an empty
    // answer); returns the dialog's caption.
    QString searchWith(const char* button, const QString& answer, bool confirm = true) {
        QString caption;
        // Queued before the click because the click does not return while the modal dialog runs;
        // the timer fires inside the dialog's own event loop. The captured locals are therefore
        // still alive, and caption is set before it is returned. The confirm argument alone picks
        // the button, so blanks can be sent with okButton.
        QTimer::singleShot(0, this, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            caption = dialog->windowTitle();
            child<QLineEdit>(dialog, "Edit1")->setText(answer);
            QTest::mouseClick(child<QPushButton>(dialog, confirm ? "okButton" : "cancelButton"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(m_w, button), Qt::LeftButton);
        return caption;
    }

private slots:
    void init() {
        m_fx.emplace();
        // After the id, a fanyi row gives the word, its antonyms and its synonyms. A word with
        // nothing in one of the two is left out of that list: 快乐 has no antonyms, 美丽 no synonyms
        // and 乤字 has \N, so four words are listed with synonyms and three with antonyms. The two
        // ciyu tables share ids: one finds the word, the other holds its meaning.
        m_fx->kit()
            .allFiles()
            .rows("riched.dll", "fanyi", "id|a|b|c",
                  {"1|高兴|难过,悲伤|快乐,愉快,欢喜,开心,喜悦,欢乐,兴奋", "2|快乐||高兴,愉快", "3|美丽|丑陋|",
                   "4|安静|吵闹,,喧哗|宁静", "5|乤字|\\N|並且"})
            .rows("ciyu.edt", "ciyu", "id|ci",
                  {"1|高兴", "2|快乐", "3|愉快", "4|欢喜", "5|开心", "6|喜悦", "7|难过", "8|丑陋", "9|美丽", "10|喧哗",
                   "11|吵闹", "12|安静"})
            .rows("ciyu.dbf", "ciyu", "id|py|py1|nr",
                  {"1|gāo xìng|gaoxing|愉快而兴奋。", "2|kuài lè|kuaile|感到“幸福”——满意。", "3|yú kuài|yukuai|快乐。",
                   "4|huān xǐ|huanxi|快乐；高兴。", "5|kāi xīn|kaixin|心情快乐。", "6|xǐ yuè|xiyue|愉快。",
                   "7|nán guò|nanguo|难受。", "8|chǒu lòu|choulou|难看。", "9|měi lì|meili|好看。",
                   "10|xuān huá|xuanhua|声音大而杂乱。", "11|chǎo nào|chaonao|喧扰。", "12|ān jìng|anjing|没有声音。"})
            .count(counts::Count::SynonymGroups, 4) // and no antonym count: the title states none
            .write();
        m_w = m_fx->window<SynonymsAntonymsWindow>(WindowId::SynonymsAntonyms);
        QVERIFY(m_w);
        m_w->show();
    }
    void cleanup() { m_fx.reset(); }

    void creation() {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("近义词+反义词　(近义词4组)"));
        QCOMPARE(m_w->size(), QSize(617, 499));
        QCOMPARE(tabs()->currentIndex(), 0);
        QCOMPARE(tabs()->tabText(0), QStringLiteral("近义词"));
        QCOMPARE(tabs()->tabText(1), QStringLiteral("反义词"));
        QCOMPARE(rows(synonyms()),
                 (QStringList{"高兴|快乐,愉快,欢喜,开心,喜悦,欢乐,兴奋", "快乐|高兴,愉快", "安静|宁静", "乤字|並且"}));
        QCOMPARE(rows(antonyms()), (QStringList{"高兴|难过,悲伤", "美丽|丑陋", "安静|吵闹,,喧哗"}));
        for (QTableView* view : {synonyms(), antonyms()}) {
            QVERIFY(view->isColumnHidden(0));
            QCOMPARE(view->columnWidth(1), 70);
            QCOMPARE(view->columnWidth(2), 96);
            QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("词语"));
        }
        QCOMPARE(synonyms()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("近义词"));
        QCOMPARE(antonyms()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("反义词"));
        // Filling the lists shows no entry; the memo stays empty until a row is clicked.
        QCOMPARE(memo()->toPlainText(), QString());
        QVERIFY(!memo()->isReadOnly());
    }

    void synonymEntry() {
        // 喜悦 is the fifth synonym and does have a dictionary row, so its missing block comes from
        // the limit of four and not from a failed lookup. In the meanings curly quotes become
        // straight, and each long dash becomes a hyphen and a blank.
        clickRow(synonyms(), 0);
        // Seven synonyms: the word and its first four are looked up.
        QCOMPARE(memo()->toPlainText(),
                 forViewText("【词　语】：高兴\r\n【近义词】：快乐　愉快　欢喜　开心　喜悦　欢乐　兴奋\r\n【反义词】："
                             "难过　悲伤\r\n\r\n" +
                             kLine + "\r\n【词语】：高兴\r\n愉快而兴奋。\r\n" + kLine +
                             "\r\n【词语】：快乐\r\n感到\"幸福\"- - 满意。\r\n" + kLine +
                             "\r\n【词语】：愉快\r\n快乐。\r\n" + kLine + "\r\n【词语】：欢喜\r\n快乐；高兴。\r\n" +
                             kLine + "\r\n【词语】：开心\r\n心情快乐。"));
        // The keyboard moves the row but shows nothing.
        QTest::keyClick(synonyms(), Qt::Key_Down);
        QCOMPARE(synonyms()->currentIndex().row(), 1);
        QVERIFY(memo()->toPlainText().startsWith(QStringLiteral("【词　语】：高兴")));
        // A group without antonyms: no antonym heading.
        clickRow(synonyms(), 1);
        QCOMPARE(memo()->toPlainText(),
                 forViewText("【词　语】：快乐\r\n【近义词】：高兴　愉快\r\n\r\n" + kLine +
                             "\r\n【词语】：快乐\r\n感到\"幸福\"- - 满意。\r\n" + kLine +
                             "\r\n【词语】：高兴\r\n愉快而兴奋。\r\n" + kLine + "\r\n【词语】：愉快\r\n快乐。"));
    }

    void antonymEntry() {
        // Antonyms first, and the antonyms are looked up (悲伤 is not in the dictionary: no block).
        clickRow(antonyms(), 0);
        // On this tab the synonyms are named but get no blocks: 快乐 has a dictionary row, yet only
        // 高兴 and 难过 are explained.
        QCOMPARE(memo()->toPlainText(), forViewText("【词　语】：高兴\r\n【反义词】：难过　悲伤\r\n【近义词】：快乐　愉"
                                                    "快　欢喜　开心　喜悦　欢乐　兴奋\r\n\r\n" +
                                                    kLine + "\r\n【词语】：高兴\r\n愉快而兴奋。\r\n" + kLine +
                                                    "\r\n【词语】：难过\r\n难受。"));
        // No synonyms: no synonym heading; an empty item between two commas is skipped.
        clickRow(antonyms(), 1);
        QCOMPARE(memo()->toPlainText(),
                 forViewText("【词　语】：美丽\r\n【反义词】：丑陋\r\n\r\n" + kLine +
                             "\r\n【词语】：美丽\r\n好看。\r\n" + kLine + "\r\n【词语】：丑陋\r\n难看。"));
        // Each comma becomes one full-width blank, so the heading shows two between 吵闹 and 喧哗,
        // although the lookup passes over the empty item.
        clickRow(antonyms(), 2);
        QCOMPARE(memo()->toPlainText(),
                 forViewText("【词　语】：安静\r\n【反义词】：吵闹　　喧哗\r\n【近义词】：宁静\r\n\r\n" + kLine +
                             "\r\n【词语】：安静\r\n没有声音。\r\n" + kLine + "\r\n【词语】：吵闹\r\n喧扰。\r\n" +
                             kLine + "\r\n【词语】：喧哗\r\n声音大而杂乱。"));
    }

    void searches() {
        tabs()->setCurrentIndex(1);
        // Blanks around the answer do not count. The search looks into the synonyms: 愉快 is not a
        // listed word itself, yet it finds 高兴 and 快乐. It also has to leave the antonym tab chosen
        // above.
        QCOMPARE(searchWith("Button1", QStringLiteral(" 愉快 ")), QStringLiteral("近义词"));
        QCOMPARE(tabs()->currentIndex(), 0);
        QCOMPARE(rows(synonyms()), (QStringList{"高兴|快乐,愉快,欢喜,开心,喜悦,欢乐,兴奋", "快乐|高兴,愉快"}));
        QCOMPARE(synonyms()->columnWidth(1), 70);
        QVERIFY(synonyms()->isColumnHidden(0));
        QCOMPARE(searchWith("Button2", QStringLiteral("喧")), QStringLiteral("反义词"));
        QCOMPARE(tabs()->currentIndex(), 1);
        QCOMPARE(rows(antonyms()), QStringList{"安静|吵闹,,喧哗"});
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
        // No match: an empty list, and a message says so.
        QCOMPARE(searchWith("Button2", QStringLiteral("没有")), QStringLiteral("反义词"));
        QCOMPARE(rows(antonyms()), QStringList{});
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList{QStringLiteral("没有检索结果,请检查输入内容是否有误?")});
        QCOMPARE(memo()->toPlainText(), QString()); // searching shows no entry
    }

    void searchesThatDoNothing_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("confirm");
        // Confirmed, this answer would cut the list to two rows, so the unchanged list shows that
        // cancelling counts.
        QTest::newRow("cancelled") << "愉快" << false;
        QTest::newRow("blank") << "  " << true;
    }
    void searchesThatDoNothing() {
        QFETCH(QString, answer);
        QFETCH(bool, confirm);
        const QStringList before = rows(synonyms());
        searchWith("Button1", answer, confirm);
        QCOMPARE(rows(synonyms()), before);
    }

    // A GBK trail byte that equals an ASCII letter (乤 ends in 'a', 並 in 'K') matches no letter.
    void lettersDoNotMatchInsideChineseCharacters_data() {
        // Both characters are in the row 乤字|並且. A search over raw bytes that ignores case would
        // find it for either letter.
        QTest::addColumn<QString>("letters");
        QTest::newRow("a") << "a";
        QTest::newRow("k, any case") << "k";
    }
    void lettersDoNotMatchInsideChineseCharacters() {
        QFETCH(QString, letters);
        searchWith("Button1", letters);
        QCOMPARE(rows(synonyms()), QStringList{});
    }

    void refreshKeepsTheTab() {
        // The two searches leave one row in each list, 安静 and 美丽, and the antonym tab in front.
        // Tab 0 is chosen again before the refresh, so Button3 must fill both lists without
        // changing the tab.
        searchWith("Button1", QStringLiteral("宁静"));
        searchWith("Button2", QStringLiteral("丑"));
        tabs()->setCurrentIndex(0);
        QTest::mouseClick(child<QPushButton>(m_w, "Button3"), Qt::LeftButton);
        QCOMPARE(rows(synonyms()).size(), 4);
        QCOMPARE(rows(antonyms()).size(), 3);
        QCOMPARE(tabs()->currentIndex(), 0);
        QCOMPARE(antonyms()->columnWidth(2), 96);
    }

    void mainWindowOpensTheTab() {
        // Hidden first, so that being visible afterwards is the work of the main window's action.
        m_w->hide();
        QWidget* main = m_fx->suite().window(WindowId::Main);
        trigger(findAction(main, QStringLiteral("反义词")));
        QVERIFY(m_w->isVisible());
        QCOMPARE(tabs()->currentIndex(), 1);
        trigger(findAction(main, QStringLiteral("近义词")));
        QCOMPARE(tabs()->currentIndex(), 0);
    }

    void entryMenu() {
        QStringList items;
        for (QAction* a : child<QMenu>(m_w, "entryMenu")->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, (QStringList{"复制", "-", "选中查词典", "选中查字典", "选中查成语", "-", "关于墨知..."}));
        clickRow(synonyms(), 1);
        selectText(memo(), QStringLiteral("高兴　愉快"));
        trigger(findAction(m_w, QStringLiteral("选中查词典")));
        QWidget* cidan = m_fx->suite().window(WindowId::WordDictionary);
        QVERIFY(cidan->isVisible());
        QCOMPARE(child<QLineEdit>(cidan, "Edit1")->text(), QStringLiteral("高兴"));
        selectText(memo(), QStringLiteral("愉快而"));
        trigger(findAction(m_w, QStringLiteral("选中查成语")));
        QCOMPARE(child<QLineEdit>(m_fx->suite().window(WindowId::IdiomDictionary), "Edit1")->text(),
                 QStringLiteral("愉快"));
    }

private:
    // The expected texts are written with \r\n, while toPlainText() separates lines with \n alone,
    // so an exact comparison needs them in that form.
    static QString forViewText(const QString& text) {
        QString t = text;
        return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
};

MOZHI_TEST_MAIN(TestJinyi)
#include "tst_synonymsantonyms.moc"
