/*
 * Drives the classical Chinese dictionary window as a user would and checks what its widgets then
 * show. Before each test a new fixture writes three characters and three words into the guzi and
 * guci tables, then opens the window on them. The tests find the widgets by object name, act on
 * them with keys, clicks and typed searches, and read back the models, captions, widths and the
 * memo that both tabs share. Messages go to a test double, whose count grows within a test and
 * starts again with the next fixture.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/Suite.h"
#include "common/SuiteWindow.h"
#include "windows/words/ClassicalChineseWindow.h"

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

// Stands in for the pinyin and Wubi window: records the pages it is asked to select.
class PagedStandIn : public QWidget, public PagedWindow {
public:
    void selectPage(int page) override { pages << page; }
    QList<int> pages;
};

} // namespace

class TestGuyu : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;
    // Set anew by init() from the fixture; not to be used once cleanup() has reset m_fx.
    ClassicalChineseWindow* m_w = nullptr;

    QTableView* characters() { return child<QTableView>(m_w, "DBGridEh1"); }
    QTableView* words() { return child<QTableView>(m_w, "DBGridEh2"); }
    QTabWidget* tabs() { return child<QTabWidget>(m_w, "PageControl1"); }
    QPlainTextEdit* memo() { return child<QPlainTextEdit>(m_w, "Memo1"); }
    // Reads column 1 of the model, since column 0 is the hidden id; a search or refresh therefore
    // shows up here as a changed list.
    QStringList rows(QTableView* view) {
        QStringList values;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            values << view->model()->index(r, 1).data().toString();
        return values;
    }
    QString header(QTableView* view, int column) {
        return view->model()->headerData(column, Qt::Horizontal).toString();
    }
    // The click does not return while the search dialog is open, so the answer is queued first and
    // typed from inside the dialog's event loop. A failed check in here leaves this helper or the
    // lambda, not the calling test, which runs on although it is marked as failed.
    void searchWith(const char* button, const QString& answer) {
        QString caption;
        QTimer::singleShot(0, this, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            caption = dialog->windowTitle();
            child<QLineEdit>(dialog, "Edit1")->setText(answer);
            QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
        });
        // Returns after the dialog has closed, which keeps the caption and answer captured by
        // reference alive for the timer.
        QTest::mouseClick(child<QPushButton>(m_w, button), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("文言文"));
    }

private slots:
    void init() {
        m_fx.emplace();
        // The texts carry the marks that the display changes: curly quotes, an ellipsis, a
        // question mark between words and a long dash. The files must be written before the window
        // is requested, because its lists are expected to be filled on opening.
        m_fx->kit()
            .allFiles()
            .rows("riched.dll", "guzi", "id|a|b", {"1|之|往，到。\r\n“代词”…", "2|乎|语气词?表疑问。", "3|並|一起。"})
            .rows("riched.dll", "guci", "id|a|b", {"1|不惑|四十岁", "2|而立|三十岁—立身", "3|乤然|忽然。"})
            .write();
        m_w = m_fx->window<ClassicalChineseWindow>(WindowId::ClassicalChinese);
        QVERIFY(m_w);
        m_w->show();
    }
    void cleanup() { m_fx.reset(); }

    void creation() {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("文言文字典词典"));
        QCOMPARE(m_w->size(), QSize(617, 499));
        QCOMPARE(tabs()->currentIndex(), 0);
        QCOMPARE(tabs()->tabText(0), QStringLiteral("古文字典"));
        QCOMPARE(tabs()->tabText(1), QStringLiteral("古文词典"));
        QCOMPARE(rows(characters()), (QStringList{"之", "乎", "並"}));
        QCOMPARE(header(characters(), 1), QStringLiteral("文言文字"));
        QCOMPARE(characters()->columnWidth(1), 168);
        QCOMPARE(rows(words()), (QStringList{"不惑", "而立", "乤然"}));
        QCOMPARE(header(words(), 1), QStringLiteral("文言"));
        QCOMPARE(header(words(), 2), QStringLiteral("释义"));
        QCOMPARE(words()->columnWidth(1), 84);
        QCOMPARE(words()->columnWidth(2), 84);
        QVERIFY(characters()->isColumnHidden(0));
        QVERIFY(words()->isColumnHidden(0));
        QCOMPARE(memo()->toPlainText(), QString()); // no entry at first, though the lists opened
        QVERIFY(!memo()->isReadOnly());
    }

    // Down leads to the second row, so the first is current from the start although the memo is
    // still empty; Up then shows it.
    void arrowKeysShowRowByRow() {
        characters()->setFocus();
        QTest::keyClick(characters(), Qt::Key_Down);
        QCOMPARE(memo()->toPlainText(), QStringLiteral("【文】：乎\n语气词·表疑问。"));
        QTest::keyClick(characters(), Qt::Key_Up);
        QCOMPARE(memo()->toPlainText(), QStringLiteral("【文】：之\n往，到。\n\"代词\"..."));
        tabs()->setCurrentIndex(1);
        // The tab is switched first so that the words view is visible when visualRect() gives the
        // row's place in viewport coordinates.
        const QModelIndex second = words()->model()->index(1, 1);
        QTest::mouseClick(words()->viewport(), Qt::LeftButton, {}, words()->visualRect(second).center());
        // A word entry stands on one line without the 【文】 head, and its dash — becomes "- ".
        QCOMPARE(memo()->toPlainText(), QStringLiteral("而立　－－　三十岁- 立身"));
    }

    // Starting on the words tab proves that Button1 itself switches to the characters. The blanks
    // around 乎 must be trimmed for it to match, and the search changes the column caption and
    // narrows the column from 168 to 164.
    void searchesChangeCaptionsWidthsAndTabs() {
        tabs()->setCurrentIndex(1);
        searchWith("Button1", QStringLiteral(" 乎 "));
        QCOMPARE(tabs()->currentIndex(), 0);
        QCOMPARE(rows(characters()), QStringList{"乎"});
        QCOMPARE(header(characters(), 1), QStringLiteral("文言字"));
        QCOMPARE(characters()->columnWidth(1), 164);
        QVERIFY(characters()->isColumnHidden(0));
        QCOMPARE(memo()->toPlainText(), QStringLiteral("【文】：乎\n语气词·表疑问。")); // opening shows the first row

        searchWith("Button2", QStringLiteral("立"));
        QCOMPARE(tabs()->currentIndex(), 1);
        QCOMPARE(rows(words()), QStringList{"而立"});
        QCOMPARE(words()->columnWidth(2), 84);
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
        // Only the a column is searched. A search that finds nothing says so, and leaves no entry
        // from before it beside the empty list.
        searchWith("Button2", QStringLiteral("四十"));
        // 四十 does occur in the data, but in the meaning of 不惑 (四十岁), so the list must stay empty.
        QCOMPARE(rows(words()), QStringList{});
        QCOMPARE(m_fx->doubles().messages->shown.size(), 1);
        QCOMPARE(m_fx->doubles().messages->shown.first().text, QStringLiteral("没有检索结果,请检查输入内容是否有误?"));
        QCOMPARE(memo()->toPlainText(), QString());

        QTest::mouseClick(child<QPushButton>(m_w, "Button3"), Qt::LeftButton); // 刷新全部
        // Refresh reloads both lists and restores the width of 168, but keeps the open tab and the
        // caption set by the earlier search.
        QCOMPARE(tabs()->currentIndex(), 1);
        QCOMPARE(rows(characters()), (QStringList{"之", "乎", "並"}));
        QCOMPARE(header(characters(), 1), QStringLiteral("文言字"));
        QCOMPARE(characters()->columnWidth(1), 168);
        QCOMPARE(rows(words()), (QStringList{"不惑", "而立", "乤然"}));
    }

    // A GBK trail byte that equals an ASCII letter (乤 ends in 'a', 並 in 'K') matches no letter.
    void lettersDoNotMatchInsideChineseCharacters() {
        // Both letters are typed in the other case than the byte, k for K and A for a, so a
        // bytewise match that ignores case would be caught as well.
        searchWith("Button1", QStringLiteral("k"));
        QCOMPARE(rows(characters()), QStringList{});
        searchWith("Button2", QStringLiteral("A"));
        QCOMPARE(rows(words()), QStringList{});
        QCOMPARE(m_fx->doubles().messages->shown.size(), 2);
    }

    void verticalLayoutButton() {
        QPushButton* button = child<QPushButton>(m_w, "Button4");
        QCOMPARE(button->text(), QStringLiteral("古书排版"));
        QTest::mouseClick(button, Qt::LeftButton); // no such window in this build: nothing
        QVERIFY(m_fx->doubles().messages->shown.isEmpty());
        auto* pywb = new PagedStandIn;
        m_fx->suite().replace(WindowId::LanguageTools, pywb);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(pywb->pages, QList<int>{4});
        QVERIFY(pywb->isVisible());
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a .cpp file.
MOZHI_TEST_MAIN(TestGuyu)
#include "tst_classicalchinese.moc"
