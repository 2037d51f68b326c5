#include "app/IntroDialog.h"

#include "common/Action.h"
#include "common/LinkLabel.h"
#include "common/Platform.h"
#include "common/WebView.h"
#include "common/Windows.h"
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

QString IntroDialog::description() {
    static const char* paragraphs[] = {
        "墨知大辞典一部辞典包含18部字典词典，总超过9000万字。数据量大，内容丰富，检索方便快捷。一次性下载，18部词典终身"
        "免费使用。",
        "新华字典收录了GBK全部汉字21000多个，可查询汉字的拼音、部首、五笔、笔画、详细解释、例句、用法等。",
        "成语词典收录成语56620条，成语中包含有拼音、解释、出处、示例、近义词、反义词、语法 "
        "、歇后语、成语故事等内容。可进行成语接龙，成语填空等游戏。",
        "汉语词典收录词条41万多条。每个词条都有详细的拼音和解释；可按词首、词尾、词中、词义检索。",
        "英语词典为英汉-"
        "汉英双解词典，收录词条73万条。每个词条都有详细的例句与用法以及词形变化和短语词组等，同时支持句子翻译。",
        "诗词大全收录诗词104862首，每首诗词包括题目、作者、年代、体裁、类别、内容等信息；比较出名的诗词篇目带有详细的注"
        "释、译文、赏析等信息。",
        "康熙字典收录汉字48709个，文言文字典收录古汉字4000个，近义词18343组，反义词15280组，名人名言25884条，歇后语1904"
        "9条，谚语俗语8189条，谜语灯谜76990条，脑筋急转弯1065个，绕口令564个，笑话17911条。 ",
        "字典词典中的词条可以进行真人语音朗读。另外还有五笔字典、汉字笔顺学习、汉字转拼音、繁简转换、古文排版器、周公解"
        "梦等。更多功能等待你的发现，至于本辞典墨不墨知，你们说了算。 ",
    };
    QStringList lines;
    for (const char* p : paragraphs)
        lines << QStringLiteral("　　") + QString::fromUtf8(p);
    return lines.join(QStringLiteral("\r\n"));
}

IntroDialog::IntroDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("墨知大辞典 V2.8.0"));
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
    onAction(banner, &LinkLabel::clicked, this, [] { openAddress(SiteSettings::current().homePage); });
    root->addWidget(banner);

    // The web area shows the maker's intro page, which is also a usage ping: only a configured
    // server gets it. Without one, the program's own site shows what the program holds.
    const QString ping = SiteSettings::current().address(QStringLiteral("/softtj.php?soft=kyth&ref=shuoming"));
    const QString about = onlinePage(QStringLiteral("/about.html"));
    if (!ping.isEmpty() || !about.isEmpty()) {
        auto* view = new WebView(this);
        if (!ping.isEmpty())
            view->load(QUrl(ping)); // a ping: sent when the window is made
        else
            view->loadWhenShown(QUrl(about));
        m_web = view;
    } else {
        m_web = new QWidget(this);
    }
    m_web->setObjectName(QStringLiteral("WebBrowser1"));
    // The page (what the program holds, where its data comes from) shares the height with the
    // text above it rather than scrolling in a strip.
    m_web->setMinimumHeight(90);
    root->addWidget(m_web, 1);
    qApp->installEventFilter(new RightButtonFilter(m_web, this));

    auto* links = new QHBoxLayout;
    root->addLayout(links);
    links->addWidget(homePageLabel(QStringLiteral("官方主页"), this));
    auto* update = new LinkLabel(QStringLiteral("检查更新"), this);
    update->setObjectName(QStringLiteral("updateLabel"));
    onAction(update, &LinkLabel::clicked, this, &IntroDialog::checkUpdate);
    offerOnlyWith(update, SiteSettings::current().online());
    links->addWidget(update);
    // The open data the content is made from, with the notices its licences ask for.
    auto* credits = new LinkLabel(QStringLiteral("数据来源"), this);
    credits->setObjectName(QStringLiteral("creditsLabel"));
    onAction(credits, &LinkLabel::clicked, this, [this] {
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

bool RightButtonFilter::swallows(QObject* receiver, QEvent* event) const {
    // The event's type first: an application-wide filter sees every event of every object,
    // among them objects of the web engine's own that are better not looked into.
    bool rightButton = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        rightButton = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        break;
    case QEvent::ContextMenu:
        rightButton = true;
        break;
    default:
        break;
    }
    if (!rightButton)
        return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    return widget && m_area && (widget == m_area || m_area->isAncestorOf(widget));
}

bool RightButtonFilter::eventFilter(QObject* watched, QEvent* event) {
    return swallows(watched, event) || QObject::eventFilter(watched, event);
}

} // namespace mozhi
