#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "app/SelectionWatcher.h"
#include "common/EntryCard.h"
#include "common/Memory.h"
#include "lookup/InputForms.h"
#include "lookup/Segmentation.h"
#include "lookup/SelectionRoute.h"
#include "windows/popup/SelectionPopup.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

// Lets the enum be a column of a data table and be fetched again; it has to stand at global scope,
// ahead of the first use.
Q_DECLARE_METATYPE(mozhi::selection::Kind)

class TestSelectionPopup : public QObject {
    Q_OBJECT
    std::optional<QTemporaryDir> m_dir;
    std::optional<WindowFixture> m_fx;
    // Made anew by init() and dropped by cleanup(), so a text remembered in one test cannot
    // silence the pop-up in the next.
    std::optional<SelectionWatcher> m_watcher;

    // 取词 on, from the clipboard, with the text set by the test itself.
    void turnOn(PopupSettings::Source source = PopupSettings::Source::Clipboard,
                Qt::KeyboardModifier modifier = Qt::NoModifier) {
        m_watcher->setSettings({true, source, modifier});
    }
    // The test process itself becomes the owner of the clipboard, which would normally count as
    // the program's own copy; the ownership answer set in init() is what lets these copies
    // through.
    void copy(const QString& text) { QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard); }
    SelectionPopup* popup() { return m_watcher->popup(); }

private slots:
    void initTestCase() {
        m_dir.emplace();
        m_fx.emplace();
        m_fx->kit()
            .allFiles()
            .rows("hanzi.edt", "azi", "id|zi|py|bs|wu86|wu98|bhs|ucode|bishun|swf",
                  {"1|我|wǒ|戈|TRNT|TRNT|7|6211|3121534|1", "2|爱|ài|爫|EPDC|EPDC|10|7231|3443451354|1",
                   "3|墨|mò|土|LFOF|LFOF|15|58A8|254312111213444|1"})
            .rows("hanzi.dbf", "bzi", "id|jbjs|xxjs", {"1|自己。|", "2|喜爱。|", "3|黑色颜料。|"})
            .rows("ciyu.edt", "ciyu", "id|ci", {"1|中国", "2|墨水"})
            .rows("ciyu.dbf", "ciyu", "id|py|py1|nr", {"1|zhōng guó|zhongguo|我国。", "2|mò shuǐ|moshui|写字用的水。"})
            .rows("chengyu.edt", "chengyu", "id|chengyu|py2|pingyin|sp", {"1|一心一意|yi|yī xīn yī yì|yxyy"})
            .rows("chengyu.dbf", "chengyu", "id|diangu|chuchu|lizi|jinyi|fanyi|oth",
                  {"1|形容做事专心。|\\N|\\N|\\N|\\N|\\N"})
            .rows("enci.edt", "enci", "id|title", {"1|hello"})
            .rows("enci.dbf", "enci", "id|title|a", {"1|hello|喂"})
            .write();
        // The settings and other user data go to a database in the temporary directory. An empty
        // answer means that it opened.
        QVERIFY(memory::open(m_dir->filePath(QStringLiteral("user.db"))).isEmpty());
        // Drops a headword set read earlier, so that the sentences are cut with the words written
        // above.
        segment::forgetShared();
    }
    void init() {
        m_watcher.emplace();
        m_watcher->setSettings({}); // off, as a new user finds it
        m_watcher->setOwnership([](QClipboard::Mode) { return false; });
        // A fixed pointer, so the place of the pop-up can be checked wherever the real mouse is.
        m_watcher->setPointer([] { return QPoint(200, 150); });
        m_watcher->setModifiers([] { return Qt::KeyboardModifiers(); });
    }
    void cleanup() { m_watcher.reset(); }
    void cleanupTestCase() {
        m_fx.reset();
        // Closed while m_dir still exists; the directory with the database file is removed only
        // when the test object goes.
        memory::close();
        segment::forgetShared();
    }

    void routing_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<selection::Kind>("kind");
        QTest::addColumn<QString>("text");
        using enum selection::Kind;
        QTest::newRow("one character") << u"墨"_qs << Character << u"墨"_qs;
        // The blanks are trimmed first, and the one character left is given in its simplified
        // form.
        QTest::newRow("traditional character, blanks") << u" 國 "_qs << Character << u"国"_qs;
        QTest::newRow("an idiom") << u"一心一意"_qs << Word << u"一心一意"_qs;
        // The headword test of routing() knows only 中国, so this row passes only if the text is
        // simplified before it is looked up.
        QTest::newRow("a traditional word") << u"中國"_qs << Word << u"中国"_qs;
        // The line break is removed, not turned into a blank, or 中国 would not be found as one
        // word.
        QTest::newRow("a line break inside") << u"中\n国"_qs << Word << u"中国"_qs;
        // Neither a single character nor a headword, so it is a sentence, and its full stop is
        // kept.
        QTest::newRow("a sentence") << u"我爱中国。"_qs << Sentence << u"我爱中国。"_qs;
        // Between Latin words a run of blanks shrinks to one blank, while between the Chinese
        // characters above the break goes altogether.
        QTest::newRow("English") << u"hello  world"_qs << English << u"hello world"_qs;
        QTest::newRow("full-width English") << u"ｈｅｌｌｏ"_qs << English << u"hello"_qs;
        QTest::newRow("control characters") << u"\u0001墨\u0007"_qs << Character << u"墨"_qs;
        // Two UTF-16 units but one character, so a test of the length alone would not route it as
        // one.
        QTest::newRow("outside GBK") << u"𠀀"_qs << Character << u"𠀀"_qs;
        // Without an ideograph or a letter there is nothing to look up, and the text comes back
        // empty as well.
        QTest::newRow("digits and signs") << u"123，。!"_qs << None << QString();
        QTest::newRow("blank") << u" \t\n"_qs << None << QString();
        QTest::newRow("empty") << QString() << None << QString();
    }
    void routing() {
        QFETCH(QString, selected);
        QFETCH(selection::Kind, kind);
        QFETCH(QString, text);
        const auto isHeadword = [](const QString& w) { return w == u"一心一意"_qs || w == u"中国"_qs; };
        const selection::Route r = selection::route(selected, isHeadword, &forms::simplified);
        QCOMPARE(r.kind, kind);
        QCOMPARE(r.text, text);
        QVERIFY(!r.cut);
    }

    void longSelectionsAreCut() {
        const auto no = [](const QString&) { return false; };
        // 2500 times two characters make 5000 units, and exactly kMostRead of them are kept.
        const selection::Route r = selection::route(QString(u"中文"_qs).repeated(2500), no, &forms::simplified);
        QVERIFY(r.cut);
        QCOMPARE(r.kind, selection::Kind::Sentence);
        QCOMPARE(r.text.size(), selection::kMostRead);
        // A character outside the BMP at the cut is not split in two.
        const selection::Route pair = selection::route(QString(1999, QChar(0x4E2D)) + u"𠀀"_qs, no, &forms::simplified);
        // 1999 characters and one pair are 2001 units. A cut at 2000 would leave half a pair, so
        // the whole pair goes and 1999 units remain.
        QVERIFY(pair.cut);
        QCOMPARE(pair.text.size(), 1999);
    }

    // Copying shows the pop-up near the mouse with the entry, once per text; Escape closes it.
    void copyingShowsTheEntry() {
        turnOn();
        // QSignalSpy wants a plain pointer, which operator-> of the optional gives. The spy stands
        // before the copy, so the signal cannot be missed.
        QSignalSpy shown(m_watcher.operator->(), &SelectionWatcher::shown);
        copy(u"一心一意"_qs);
        // The one clipboard test that lets the watcher act by itself: the wait runs the event
        // loop, whereas the others ask through showNow().
        QVERIFY(shown.wait(2000));
        QVERIFY(popup()->isVisible());
        QCOMPARE(popup()->card()->headword(), u"一心一意"_qs);
        // The pointer is at (200, 150), so the corner of the pop-up must lie at or beyond it to
        // the right and below, less than 400 pixels away.
        QVERIFY(QRect(200, 150, 400, 400).contains(popup()->pos()));
        QTest::keyClick(popup(), Qt::Key_Escape);
        QVERIFY(!popup()->isVisible());
        copy(u"一心一意"_qs); // the same text again: no second pop-up
        QVERIFY(!m_watcher->showNow());
        // A different text ends the silence, and the same pop-up then shows the new entry.
        copy(u"hello"_qs);
        QVERIFY(m_watcher->showNow());
        QCOMPARE(popup()->card()->headword(), u"hello"_qs);
    }

    void aSentenceListsItsWords() {
        turnOn();
        copy(u"我爱中国，墨水𠀀。"_qs);
        QVERIFY(m_watcher->showNow());
        QCOMPARE(popup()->route().kind, selection::Kind::Sentence);
        const QStringList rows = popup()->wordRows();
        // 我, 爱, 中国, 墨水 and 𠀀 have a row each; the comma and the full stop have none.
        QCOMPARE(rows.size(), 5);
        // A row is the word, its pinyin and its meaning, parted by tabs.
        QCOMPARE(rows.at(0), u"我\twǒ\t自己。"_qs);
        QCOMPARE(rows.at(2), u"中国\tzhōng guó\t我国。"_qs);
        QCOMPARE(rows.at(4).section(QLatin1Char('\t'), 0, 0), u"𠀀"_qs); // in no dictionary
        // The card opens on the first word of the sentence.
        QCOMPARE(popup()->card()->headword(), u"我"_qs);
        // A very long text: cut, said, and the pop-up still comes at once.
        copy(QString(u"我爱中国。"_qs).repeated(1000));
        QVERIFY(m_watcher->showNow());
        QVERIFY(popup()->findChild<QWidget*>(u"popupNote"_qs)->isVisible());
        // A word that comes back gets no second row: hundreds of repeats still give just 我, 爱 and
        // 中国.
        QCOMPARE(popup()->wordRows().size(), 3);
    }

    void quietUnlessAsked() {
        copy(u"墨"_qs);
        QVERIFY(!m_watcher->showNow()); // 取词 is off
        turnOn(PopupSettings::Source::Clipboard, Qt::ControlModifier);
        QVERIFY(!m_watcher->showNow()); // the key is not held
        m_watcher->setModifiers([] { return Qt::KeyboardModifiers(Qt::ControlModifier); });
        // The same 墨 was turned down twice before, and it still shows now: only a text that was
        // really shown counts as seen.
        QVERIFY(m_watcher->showNow());
        copy(u"，。"_qs);
        QVERIFY(!m_watcher->showNow()); // nothing to look up
        // The program's own copy is the user at work in it.
        m_watcher->setOwnership([](QClipboard::Mode) { return true; });
        copy(u"中国"_qs);
        QVERIFY(!m_watcher->showNow());
    }

    void settingsAreKept() {
        // setSettings() also stores the choice, which read() then returns without help from the
        // watcher.
        m_watcher->setSettings({true, PopupSettings::Source::Clipboard, Qt::AltModifier});
        QCOMPARE(PopupSettings::read(), (PopupSettings{true, PopupSettings::Source::Clipboard, Qt::AltModifier}));
        m_watcher->setSettings({false, PopupSettings::Source::Selection, Qt::NoModifier});
        const PopupSettings kept = PopupSettings::read();
        QVERIFY(!kept.enabled);
        // Where selections cannot be watched the choice falls back to the clipboard.
        QCOMPARE(kept.source, SelectionWatcher::selectionWatchable() ? PopupSettings::Source::Selection
                                                                     : PopupSettings::Source::Clipboard);
    }

    // Under X11 (run by its own test entry under Xvfb): text selected by another program.
    void selectionOfAnotherProgram() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("the X11 selection is tested under Xvfb (tst_selectionpopup_x11)");
        const QString xclip = QStandardPaths::findExecutable(u"xclip"_qs);
        QVERIFY2(!xclip.isEmpty(), "xclip is installed by scripts/install-deps.sh");
        // Here the other program's selection must pass and this program's own must not, so the
        // answer follows the real owner instead of a fixed false.
        m_watcher->setOwnership([](QClipboard::Mode mode) {
            return QGuiApplication::clipboard()->ownsSelection() && mode == QClipboard::Selection;
        });
        turnOn(PopupSettings::Source::Selection);
        QSignalSpy shown(m_watcher.operator->(), &SelectionWatcher::shown);
        QProcess select;
        // The -quiet option keeps xclip in the foreground, so this process is the one that serves
        // the selection and can be stopped at the end.
        select.start(xclip, {u"-quiet"_qs, u"-selection"_qs, u"primary"_qs, u"-i"_qs}); // served until killed
        QVERIFY(select.waitForStarted());
        select.write(u"墨水"_qs.toUtf8());
        // xclip reads its input to the end before it offers the text, so without this the
        // selection would never appear.
        select.closeWriteChannel();
        QVERIFY(shown.wait(5000));
        QCOMPARE(popup()->card()->headword(), u"墨水"_qs);
        select.kill();
        select.waitForFinished();
    }
};

MOZHI_TEST_MAIN(TestSelectionPopup)
#include "tst_selectionpopup.moc"
