/*
 * Builds the product's intro window and its text, along with the event filter that keeps the right
 * mouse button away from the window's web area. Small helpers ask for the content's counts when
 * description() runs, and a sentence whose count is missing is reworded or dropped rather than
 * shown with a gap. The constructor stacks text, banner, web area and a row of links, and the site
 * settings decide what the web area loads. The filter is installed on the application object but
 * owned by the dialog, so it goes when the window goes.
 */
#include "app/IntroDialog.h"

#include "common/Action.h"
#include "common/LinkLabel.h"
#include "common/Platform.h"
#include "common/WebView.h"
#include "common/Windows.h"
#include "settings/ContentCounts.h"
#include "settings/SiteSettings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace mozhi {

namespace {

using counts::Count;

// A sentence with the content's count in it (%1), or the same sentence without one.
QString counted(Count count, const char* with, const char* without) {
    // An empty optional means the content gives no such number. Zero is still a number here and
    // takes the sentence with %1 in it.
    const std::optional<qint64> n = counts::contentCount(count);
    return n ? QString::fromUtf8(with).arg(counts::number(*n)) : QString::fromUtf8(without);
}

// Pieces the sentence together clause by clause, because its three counts can be missing
// independently. Poets are named only beside a poem count: with poets known and poems unknown,
// neither number appears and the text goes straight to the general clause.
QString poetry() {
    const std::optional<qint64> poems = counts::contentCount(Count::Poems);
    const std::optional<qint64> poets = counts::contentCount(Count::Poets);
    const std::optional<qint64> annotated = counts::contentCount(Count::AnnotatedPoems);
    QString text = QStringLiteral("诗词大全");
    if (poems && poets)
        text += QStringLiteral("收录%1位诗人的诗词%2首，").arg(counts::number(*poets), counts::number(*poems));
    else if (poems)
        text += QStringLiteral("收录诗词%1首，").arg(counts::number(*poems));
    text += QStringLiteral("每首诗词包括题目、作者、年代、体裁、内容等信息");
    // Unlike the counts above, zero is left out too, since the clause would then say that none of
    // the poems has notes.
    if (annotated && *annotated > 0)
        text += QStringLiteral("；其中%1首带有注释、译文或赏析").arg(counts::number(*annotated));
    return text + QStringLiteral("。");
}

// The smaller dictionaries and collections, each with the count the content gives.
QString collections() {
    // Each entry becomes one comma-separated clause, and an entry without counts has to end up as
    // an empty string so that the removal at the end catches it.
    QStringList parts;
    parts << counts::phrase({Count::KangxiCharacters, "康熙字典收录汉字", "个"});
    const QString classical =
        counts::phrases({{Count::ClassicalCharacters, "古汉字", "个"}, {Count::ClassicalWords, "古汉语词", "条"}},
                        QStringLiteral("、"));
    // The lead-in is added only to a non-empty phrase. Joined to an empty one it would survive the
    // removal below and leave a clause that announces nothing.
    if (!classical.isEmpty())
        parts << QStringLiteral("文言文字典收录") + classical;
    const QString library =
        counts::phrases({{Count::Books, "古籍", "部"}, {Count::Volumes, "", "卷"}}, QStringLiteral("、"));
    if (!library.isEmpty())
        parts << QStringLiteral("古典文学收录") + library;
    parts << counts::phrases({{Count::SynonymGroups, "近义词", "组"},
                              {Count::AntonymGroups, "反义词", "组"},
                              {Count::Sayings, "名人名言", "条"},
                              {Count::TwoPartSayings, "歇后语", "条"},
                              {Count::Proverbs, "谚语俗语", "条"},
                              {Count::Riddles, "谜语灯谜", "条"},
                              {Count::BrainTeasers, "脑筋急转弯", "个"},
                              {Count::TongueTwisters, "绕口令", "个"},
                              {Count::Jokes, "笑话", "条"},
                              {Count::Dreams, "周公解梦", "条"}},
                             QStringLiteral("，"));
    // A null QString compares equal to an empty one, so this drops each clause that came back
    // without content and no doubled commas appear.
    parts.removeAll(QString());
    // With no clause left the result is empty, without the closing full stop, so that
    // description() can drop the whole paragraph.
    return parts.isEmpty() ? QString() : parts.join(QStringLiteral("，")) + QStringLiteral("。 ");
}

} // namespace

QString IntroDialog::description() {
    QStringList paragraphs = {
        QStringLiteral("墨知大辞典一部辞典包含18部字典词典，总超过9000万字。数据量大，内容丰富，检索方便快捷。"
                       "一次性下载，18部词典终身免费使用。"),
        counted(Count::Characters, "新华字典收录了GBK汉字%1个，可查询汉字的拼音、部首、五笔、笔画、解释等。",
                "新华字典可查询汉字的拼音、部首、五笔、笔画、解释等。"),
        counted(Count::Idioms,
                "成语词典收录成语%"
                "1条，成语中包含有拼音、解释，一部分带有出处、示例等内容。可进行成语接龙，成语填空等游戏。",
                "成语词典中的成语包含有拼音、解释，一部分带有出处、示例等内容。可进行成语接龙，成语填空等游戏。"),
        counted(Count::Words,
                "汉语词典收录词条%1条。每个词条都有拼音和解释（一部分只有英文释义）；可按词首、词尾、词中、词义检索。",
                "汉语词典的每个词条都有拼音和解释（一部分只有英文释义）；可按词首、词尾、词中、词义检索。"),
        counted(Count::EnglishEntries,
                "英语词典为英汉-汉英双解词典，收录词条%1条。每个词条都有释义，许多英文词条还有音标和词形变化；"
                "句子可以逐词释义。",
                "英语词典为英汉-汉英双解词典。每个词条都有释义，许多英文词条还有音标和词形变化；句子可以逐词释义。"),
        poetry(),
        collections(),
        counted(Count::Animations,
                "字典词典中的词条可以用本机的语音合成朗读。另外还有五笔字典、汉字笔顺学习（%1个汉字带有笔顺动画）、"
                "汉字转拼音、繁简转换、古文排版器、周公解梦等。更多功能等待你的发现，至于本辞典墨不墨知，你们说了算。 ",
                "字典词典中的词条可以用本机的语音合成朗读。另外还有五笔字典、汉字笔顺学习、汉字转拼音、繁简转换、"
                "古文排版器、周公解梦等。更多功能等待你的发现，至于本辞典墨不墨知，你们说了算。 "),
    };
    // Takes out the paragraph of collections() when it is empty; otherwise a line holding nothing
    // but the indent would remain.
    paragraphs.removeAll(QString());
    QStringList lines;
    for (const QString& p : std::as_const(paragraphs))
        lines << QStringLiteral("　　") + p;
    // Every paragraph is one line that starts with two full-width spaces, the usual Chinese
    // indent. The text view does the wrapping.
    return lines.join(QStringLiteral("\r\n"));
}

IntroDialog::IntroDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("墨知大辞典 V" MOZHI_VERSION));
    // Replaces the whole set of flags, so Qt::Dialog has to be named again for the window to stay
    // a dialog. The title and close hints are the only decorations asked for.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("关于墨知大辞典"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    m_text = new QPlainTextEdit(frame);
    m_text->setObjectName(QStringLiteral("Memo1"));
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setPlainText(description());
    frameLayout->addWidget(m_text);
    root->addWidget(frame, 1);

    auto* banner = new LinkLabel(QString(), this);
    banner->setObjectName(QStringLiteral("banner"));
    banner->setPixmap(QPixmap(QStringLiteral(":/images/banner.png")));
    banner->setToolTip(QStringLiteral("墨知大辞典，最墨知的汉语辞典"));
    // The address is read at the click, not when the window is built.
    onAction(banner, &LinkLabel::clicked, this, [] { openAddress(SiteSettings::current().homePage); });
    root->addWidget(banner);

    // The web area shows the maker's intro page, which is also a usage ping: only a configured
    // server gets it. Without one, the program's own site shows what the program holds.
    const QString ping = SiteSettings::current().address(QStringLiteral("/softtj.php?soft=kyth&ref=shuoming"));
    const QString about = onlinePage(QStringLiteral("/about.html"));
    // The ping address wins when both are set. The two also load at different times: the ping at
    // once, the program's own page only when the view is shown.
    if (!ping.isEmpty() || !about.isEmpty()) {
        auto* view = new WebView(this);
        if (!ping.isEmpty())
            view->load(QUrl(ping)); // a ping: sent when the window is made
        else
            view->loadWhenShown(QUrl(about));
        m_web = view;
    } else {
        // A plain widget stands in when there is nothing to load, so m_web, the layout and the
        // filter below have a widget in either case.
        m_web = new QWidget(this);
    }
    m_web->setObjectName(QStringLiteral("WebBrowser1"));
    // The page (what the program holds, where its data comes from) shares the height with the
    // text above it rather than scrolling in a strip.
    m_web->setMinimumHeight(90);
    root->addWidget(m_web, 1);
    // Installed on the application because a web view hands its mouse input to child widgets it
    // creates itself, which a filter on m_web alone would not see.
    qApp->installEventFilter(new RightButtonFilter(m_web, this));

    auto* links = new QHBoxLayout;
    root->addLayout(links);
    links->addWidget(homePageLabel(QStringLiteral("官方主页"), this));
    auto* update = new LinkLabel(QStringLiteral("检查更新"), this);
    update->setObjectName(QStringLiteral("updateLabel"));
    // The click is passed on as the dialog's own signal; the check itself is done by whoever is
    // connected to it.
    onAction(update, &LinkLabel::clicked, this, &IntroDialog::checkUpdate);
    offerOnlyWith(update, SiteSettings::current().online());
    links->addWidget(update);
    // The open data the content is made from, with the notices its licences ask for.
    auto* credits = new LinkLabel(QStringLiteral("数据来源"), this);
    credits->setObjectName(QStringLiteral("creditsLabel"));
    onAction(credits, &LinkLabel::clicked, this, [this] {
        // Read from the executable's folder at each click. If the file cannot be opened, the click
        // shows nothing.
        QFile f(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("credits.txt")));
        if (f.open(QIODevice::ReadOnly))
            inform(this, QString::fromUtf8(f.readAll()).trimmed());
    });
    links->addWidget(credits);
    links->addStretch(1);
    auto* back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("backButton"));
    onAction(back, &QPushButton::clicked, this, &QDialog::close);
    links->addWidget(back);

    setFixedSize(520, 520); // a dialog border: not resizable
    windows::centreOnDesktop(this);
}

IntroDialog::~IntroDialog() = default;

RightButtonFilter::RightButtonFilter(QWidget* area, QObject* parent) : QObject(parent), m_area(area) {}

// Decides without side effects whether an event is to be stopped; eventFilter() acts on the
// answer. An event must be a right-button or context-menu event and must also be aimed at the area
// or something inside it.
bool RightButtonFilter::swallows(QObject* receiver, QEvent* event) const {
    // The event's type first: an application-wide filter sees every event of every object,
    // among them objects of the web engine's own that are better not looked into.
    bool rightButton = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The cast is valid because the event types listed here are all delivered as QMouseEvent.
        rightButton = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        break;
    case QEvent::ContextMenu:
        // Counts whatever caused it, so a context menu asked for with the keyboard is stopped as
        // well.
        rightButton = true;
        break;
    default:
        break;
    }
    if (!rightButton)
        return false;
    // Receivers that are not widgets, such as a QWindow, give null here and their events pass.
    auto* widget = qobject_cast<QWidget*>(receiver);
    return widget && m_area && (widget == m_area || m_area->isAncestorOf(widget));
}

bool RightButtonFilter::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the event's delivery, so neither the receiver nor its parents get it.
    return swallows(watched, event) || QObject::eventFilter(watched, event);
}

} // namespace mozhi
