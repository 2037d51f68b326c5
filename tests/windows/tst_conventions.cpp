/*
 * Checks the behaviour that the suite's windows share: which part of a selection is looked up and
 * where it goes, placeholder boxes, copying, entry menus, red marking, links, fitting into the
 * screen, and text cleaning. Most of it runs on bare widgets, with test doubles recording messages
 * and opened pages. Window registry, site settings and ticker are shared state, so each test
 * starts with an empty registry, and the link test puts settings and ticker back itself.
 */
#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "WindowFixture.h"
#include "common/CrossLookup.h"
#include "common/EntryView.h"
#include "common/LinkLabel.h"
#include "common/PlaceholderBox.h"
#include "common/RedMark.h"
#include "common/ReferenceWindow.h"
#include "common/Windows.h"
#include "lookup/EntryText.h"
#include "settings/SiteSettings.h"

#include <QClipboard>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <memory>
#include <optional>

using namespace mozhi;
using namespace mozhi::test;

class TestConventions : public QObject {
    Q_OBJECT
    std::optional<WindowFixture> m_fx;

private slots:
    void init() {
        m_fx.emplace();
        // With the registry empty, a lookup can reach only the windows that the test registers.
        windows::clear();
    }
    void cleanup() {
        // A test may have registered a window it owns, such as the recording dictionary, which is
        // gone by now; the registry must not keep its address.
        windows::clear();
        m_fx.reset();
    }

    void lookupRules_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("expected"); // "<none>" when nothing happens
        // Passed as int, so the enum needs no meta type declaration; lookupRules() converts it
        // back.
        const int c = int(LookupRule::Character), w = int(LookupRule::Word), e = int(LookupRule::English);
        QTest::newRow("character: first of an idiom") << c << "一心一意"
                                                      << "一";
        QTest::newRow("character: english does nothing") << c << "hello"
                                                         << "<none>";
        QTest::newRow("character: empty does nothing") << c << ""
                                                       << "<none>";
        QTest::newRow("character: latin first does nothing") << c << "a心"
                                                             << "<none>";
        QTest::newRow("word: first two") << w << "一心一意"
                                         << "一心";
        QTest::newRow("word: one character") << w << "一"
                                             << "一";
        QTest::newRow("word: english does nothing") << w << "hello"
                                                    << "<none>";
        QTest::newRow("word: abc does nothing") << w << "abc"
                                                << "<none>";
        // One Chinese character among the first two is enough for this rule, while the character
        // rule above refuses a心 because its first character is Latin.
        QTest::newRow("word: latin then chinese") << w << "a心x"
                                                  << "a心";
        // Chinese text is cut to two characters, as under the word rule; Latin text is kept whole,
        // blanks included.
        QTest::newRow("english: chinese gives two") << e << "一心一意"
                                                    << "一心";
        QTest::newRow("english: a word whole") << e << "hello"
                                               << "hello";
        QTest::newRow("english: a phrase whole") << e << "look up"
                                                 << "look up";
        QTest::newRow("english: one chinese character") << e << "一"
                                                        << "一";
        QTest::newRow("english: empty is handed over") << e << ""
                                                       << "";
    }
    void lookupRules() {
        QFETCH(int, rule);
        QFETCH(QString, selection);
        QFETCH(QString, expected);
        const std::optional<QString> got = lookupText(LookupRule(rule), selection);
        // Turns a missing result into the mark, so that it cannot be mistaken for an empty text.
        QCOMPARE(got.value_or(QStringLiteral("<none>")), expected);
    }

    void routerHandsOverAndShows() {
        auto zid = std::make_unique<RecordingDictionary>();
        windows::set(WindowId::CharacterDictionary, zid.get());
        // Minimised first, so that the checks below prove the lookup restores the window as well
        // as handing over the text.
        zid->showMinimized();
        QWidget sender;
        // The blanks are removed before the rule is applied; otherwise the first character would
        // be a blank and nothing would be looked up.
        crossLookup(LookupDictionary::Character, LookupRule::Character, QStringLiteral("  一心一意 "), &sender);
        QCOMPARE(zid->received, QStringList{QStringLiteral("一")});
        QVERIFY(zid->isVisible());
        QVERIFY(!(zid->windowState() & Qt::WindowMinimized));
        // A text that fails its rule does nothing.
        crossLookup(LookupDictionary::Character, LookupRule::Character, QStringLiteral("hello"), &sender);
        QCOMPARE(zid->received.size(), 1);
        // Its own window: only the hand-over.
        zid->hide();
        // The dictionary is its own sender here. It was hidden before, so its staying hidden shows
        // that the text arrived without the window being brought up.
        crossLookup(LookupDictionary::Character, LookupRule::Character, QStringLiteral("心"), zid.get());
        QCOMPARE(zid->received.last(), QStringLiteral("心"));
        QVERIFY(!zid->isVisible());
        // A dictionary that is not part of the build is skipped.
        crossLookup(LookupDictionary::English, LookupRule::English, QStringLiteral("hello"), &sender);
    }

    // The cases differ in one visible point: whether the purple of the placeholder outlasts the
    // click that clears it.
    void placeholderClicks_data() {
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<bool>("purpleAfter");
        QTest::newRow("A") << int(PlaceholderClick::A) << false;
        QTest::newRow("B") << int(PlaceholderClick::B) << true;
        QTest::newRow("C") << int(PlaceholderClick::C) << false;
    }
    void placeholderClicks() {
        QFETCH(int, behaviour);
        QFETCH(bool, purpleAfter);
        QLineEdit box;
        int changes = 0;
        installPlaceholder(&box, QStringLiteral("请输入拼音或汉字"), PlaceholderClick(behaviour));
        // Connected after the placeholder is in place, so that the count starts at zero and the
        // single change is the clearing.
        connect(&box, &QLineEdit::textChanged, this, [&] { ++changes; });
        box.show();
        const QColor purple(128, 0, 128);
        QCOMPARE(box.palette().color(QPalette::Text), purple);
        QTest::mouseClick(&box, Qt::LeftButton);
        QCOMPARE(box.text(), QString());
        QCOMPARE(changes, 1); // clearing is a change: the type-ahead runs with the empty text
        QCOMPARE(box.palette().color(QPalette::Text) == purple, purpleAfter);
        // A box that holds anything but its placeholder is left unchanged.
        box.setText(QStringLiteral("一"));
        QTest::mouseClick(&box, Qt::LeftButton);
        QCOMPARE(box.text(), QStringLiteral("一"));
    }

    // Typing letters must not press the button; Return presses it exactly once.
    void enterActsAsClick() {
        QLineEdit box;
        QPushButton button;
        QSignalSpy clicked(&button, &QPushButton::clicked);
        enterClicks(&box, &button);
        box.show();
        QTest::keyClicks(&box, QStringLiteral("ab"));
        QCOMPARE(clicked.count(), 0);
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
    }

    void copyWholeEntryAddsTheSource() {
        // The entry already ends in a line break, and the source is added after one more, which
        // leaves an empty line between them.
        copyWholeEntry(nullptr, QStringLiteral("【成语】：一心一意\r\n"), QStringLiteral("墨知成语词典"));
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("【成语】：一心一意\r\n\r\n数据来源：墨知成语词典"));
        QCOMPARE(m_fx->doubles().messages->texts(),
                 QStringList{QStringLiteral("已经成功复制到剪贴板！发给你的好友吧")});
        // The last argument turns the message off, so the count stays at the one from the first
        // copy.
        copyWholeEntry(nullptr, QStringLiteral("x"), QStringLiteral("墨知大辞典"), false);
        QCOMPARE(m_fx->doubles().messages->shown.size(), 1);
    }

    // The entry menus open where the mouse is: a text view reports the request inside its frame.
    void entryMenusOpenAtTheMouse() {
        QWidget window;
        window.resize(300, 200);
        QPlainTextEdit* plain = makeEntryView(&window);
        QTextEdit* rich = makeRichEntryView(&window, QStringLiteral("rc"));
        // Moved down so that the two views do not cover each other and their menus belong at
        // different places.
        rich->move(0, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A point in viewport coordinates. Mapping it from the view instead would miss by the
        // width of the frame, which the position check below would notice.
        const QPoint at(20, 30);
        for (QAbstractScrollArea* view :
             {static_cast<QAbstractScrollArea*>(plain), static_cast<QAbstractScrollArea*>(rich)}) {
            QVERIFY(view->frameWidth() > 0); // else the check below could not tell the two apart
            QMenu* menu = nullptr;
            // The menu builder is made from the concrete view type, so the common base pointer has
            // to be cast back.
            if (auto* p = qobject_cast<QPlainTextEdit*>(view)) {
                EntryMenuBuilder b(p, &window);
                b.copy();
                menu = b.install();
            } else {
                EntryMenuBuilder b(qobject_cast<QTextEdit*>(view), &window);
                b.copy();
                menu = b.install();
            }
            // Sent directly in place of a right click, which fixes the reported position exactly.
            emit view->customContextMenuRequested(at);
            // Keeps the event loop running for a while, since the menu need not be open as soon as
            // the signal returns.
            QTRY_VERIFY(menu->isVisible());
            QCOMPARE(menu->pos(), view->viewport()->mapToGlobal(at));
            // Closed before the next view has its turn, because an open popup takes the input.
            menu->hide();
        }
    }

    void redMarking() {
        QTextEdit view;
        view.setPlainText(QStringLiteral("Tea and tea, 茶与茶叶"));
        // The result lists where each match starts, and letter case is ignored: Tea is at 0 and
        // tea at 8. After the comma and the blank the two 茶 are at 13 and 15, so 叶 is at 16.
        QCOMPARE(RearchAndReplace(&view, QStringLiteral("TEA"), QStringLiteral("TEA")), (QList<int>{0, 8}));
        QCOMPARE(RearchAndReplace(&view, QStringLiteral("茶"), QStringLiteral("茶")), (QList<int>{13, 15}));
        // Only the colour changes: the found text keeps its own letter case.
        QCOMPARE(view.toPlainText(), QStringLiteral("Tea and tea, 茶与茶叶"));
        QTextCursor c(view.document());
        // charFormat() describes the character before the cursor: position 14 reads the 茶 at 13,
        // and 17 below reads the 叶 at 16.
        c.setPosition(14); // inside the first 茶
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::red));
        c.setPosition(17); // inside 叶, not marked
        QVERIFY(c.charFormat().foreground().color() != QColor(Qt::red));
    }

    // Follows the links through three states: addresses set, ticker running, and no address at
    // all. Labels must follow a change made after they were created, so the same objects are
    // checked again after each step.
    void linksAndPages() {
        SiteSettings s;
        s.server = QStringLiteral("https://example.org");
        s.homePage = QStringLiteral("https://example.org/home");
        s.web = QStringLiteral("example.org");
        SiteSettings::setCurrent(s);
        // The ticker is shared by the whole program; a caption or link left in it would change
        // what the new label shows.
        ticker::reset();
        QWidget parent;
        LinkLabel* home = homePageLabel(QStringLiteral("官方网站"), &parent);
        LinkLabel* tick = tickerLabel(&parent);
        QCOMPARE(tick->text(), QStringLiteral("软件主页：example.org"));
        QCOMPARE(tick->cursor().shape(), Qt::PointingHandCursor);
        parent.show();
        QTest::mouseClick(home, Qt::LeftButton);
        QTest::mouseClick(tick, Qt::LeftButton); // the ticker has not run: the home page
        ticker::setLink(QStringLiteral("https://example.org/news"));
        ticker::setCaption(QStringLiteral("新闻"));
        // The label made earlier takes over the new caption without being created again.
        QCOMPARE(tick->text(), QStringLiteral("新闻"));
        QTest::mouseClick(tick, Qt::LeftButton);
        QCOMPARE(m_fx->doubles().browser->opened,
                 (QStringList{"https://example.org/home", "https://example.org/home", "https://example.org/news"}));
        // The page address is the server followed by the path, unchanged.
        QCOMPARE(onlinePage(QStringLiteral("/chengyu/1_yi.html")),
                 QStringLiteral("https://example.org/chengyu/1_yi.html"));
        // Default settings hold no server, so the page address comes out empty instead of as a
        // bare path.
        SiteSettings::setCurrent(SiteSettings{});
        QCOMPARE(onlinePage(QStringLiteral("/chengyu/1_yi.html")), QString()); // no server, no address
        ticker::reset();

        // No address set: the links are greyed (not link blue), say why, and do nothing.
        QWidget offline;
        LinkLabel* noHome = homePageLabel(QStringLiteral("官方网站"), &offline);
        LinkLabel* noTicker = tickerLabel(&offline);
        offline.show();
        for (LinkLabel* l : {noHome, noTicker}) {
            QVERIFY(!l->isEnabled());
            QCOMPARE(l->toolTip(), kNoAddressHint);
            QVERIFY(l->palette().color(QPalette::Disabled, QPalette::WindowText) != QColor(0, 0, 255));
            QTest::mouseClick(l, Qt::LeftButton);
        }
        // Still the three pages from before: the clicks on the disabled labels opened nothing.
        QCOMPARE(m_fx->doubles().browser->opened.size(), 3);
        // A ticker link is enough to enable the label although the site settings are still empty,
        // and the hint goes away with it.
        ticker::setLink(QStringLiteral("https://example.org/news")); // a ticker link brings it back
        QVERIFY(noTicker->isEnabled());
        QVERIFY(noTicker->toolTip().isEmpty());
        // Leaves no link behind for the tests that follow.
        ticker::reset();
    }

    // A window is fitted into the work area: moved so that its frame is inside, shrunk where it is
    // larger (never below its minimum), and where it cannot fit, its title bar stays on screen.
    void fittingIntoTheScreen_data() {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("fitted");
        const QMargins frame(4, 30, 4, 4); // the work area below is (0,24) 1600x976
        QTest::newRow("inside: untouched") << QRect(100, 100, 800, 590) << QSize(0, 0) << QRect(100, 100, 800, 590);
        // The client area starts at 4, so with a title bar of 30 the frame would start at -26. It
        // moves down until the frame touches the area's top at 24, which puts the client at 54.
        QTest::newRow("title above the area: moved down")
            << QRect(400, 4, 800, 300) << QSize(0, 0) << QRect(400, 24 + 30, 800, 300);
        // The right edge of the frame has to end at 1600; less the margin of 4 and the width of
        // 400, the client starts at 1196.
        QTest::newRow("off the right: moved left")
            << QRect(1500, 100, 400, 300) << QSize(0, 0) << QRect(1600 - 4 - 400, 100, 400, 300);
        // Both directions are too large. The frame takes 8 from the width and 34 from the height,
        // which leaves 1592 x 942 for the client, starting at (4, 54).
        QTest::newRow("taller than the area: shrunk")
            << QRect(0, -50, 1600, 1180) << QSize(600, 400) << QRect(4, 54, 1592, 976 - 34);
        // 942 would fit, but the minimum is 1100, so the height shrinks from 1200 to 1100 and no
        // further. The top is kept at 54 and the overhang goes to the bottom; the width fits and x
        // stays.
        QTest::newRow("minimum taller than the area: title stays visible")
            << QRect(100, 300, 800, 1200) << QSize(800, 1100) << QRect(100, 54, 800, 1100);
    }
    void fittingIntoTheScreen() {
        QFETCH(QRect, client);
        QFETCH(QSize, minimum);
        QFETCH(QRect, fitted);
        QCOMPARE(windows::fittedGeometry(client, QMargins(4, 30, 4, 4), QRect(0, 24, 1600, 976), minimum), fitted);
    }

    // The same rule applied to a real window of 800 x 590 on a screen whose work area is only 460
    // high.
    void windowsLargerThanTheScreenAreFitted() {
        m_fx->doubles().screen->availableArea = QRect(0, 0, 800, 460);
        // Must exist before the window is shown and stay alive until then. The test owns it, so
        // the fitting ends with the test and does not reach later ones.
        const std::unique_ptr<QObject> fitter(windows::fitWindowsAsShown(qApp));
        m_fx->kit().allFiles().write();
        QWidget* w = m_fx->suite().window(WindowId::CharacterDictionary);
        // Before it is shown the window still has its own size; the fitting happens on showing.
        QCOMPARE(w->size(), QSize(800, 590));
        // Puts the top edge off the screen, so that moving is tested along with shrinking.
        w->move(0, -40);
        w->show();
        QVERIFY(w->height() <= 460);
        // The height must not drop below what the layout needs, even on a low screen.
        QVERIFY(w->height() >= w->minimumSizeHint().height());
        QVERIFY(w->y() >= 0);
        QVERIFY2(QRect(0, 0, 800, 460).contains(w->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                                    .arg(w->frameGeometry().x())
                                                                                    .arg(w->frameGeometry().y())
                                                                                    .arg(w->frameGeometry().width())
                                                                                    .arg(w->frameGeometry().height())));
    }

    // Links look like links: link blue, underlined while the mouse is over them.
    void linkLabelsLookLikeLinks() {
        QWidget parent;
        LinkLabel* help = helpLabel(QStringLiteral("help"), QStringLiteral("说明"), &parent);
        parent.show();
        QCOMPARE(labelColour(help), QColor(0, 0, 255));
        QVERIFY(!help->font().underline());
        // The events are sent directly, so the result does not depend on where the real mouse
        // pointer is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(help, &enter);
        QVERIFY(help->font().underline());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(help, &leave);
        QVERIFY(!help->font().underline());
        // The first flip leads from link blue to navy, not to red.
        flipNavyRed(help); // the entry labels start their flip from it
        QCOMPARE(labelColour(help), QColor(0, 0, 128));
    }

    // A label that has neither colour yet becomes navy first; from then on navy and red alternate.
    void navyRedFlip() {
        QLabel label;
        flipNavyRed(&label);
        QCOMPARE(labelColour(&label), QColor(0, 0, 128));
        flipNavyRed(&label);
        QCOMPARE(labelColour(&label), QColor(Qt::red));
        flipNavyRed(&label);
        QCOMPARE(labelColour(&label), QColor(0, 0, 128));
    }

    void cleaning_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("curly quotes") << "“好”"
                                      << "\"好\"";
        // Two dashes in a row count as one mark and give a single " -- ", not one for each dash.
        QTest::newRow("dash pair") << "甲——乙"
                                   << "甲 -- 乙";
        QTest::newRow("single dash kept") << "甲—乙"
                                          << "甲—乙";
    }
    void cleaning() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Quotes are replaced first and dash pairs second. What replaces a pair is up to the
        // caller, here two hyphens with a blank on either side.
        QCOMPARE(replaceDashPairs(plainQuotes(text), QStringLiteral(" -- ")), expected);
    }
};

MOZHI_TEST_MAIN(TestConventions)
#include "tst_conventions.moc"
