/*
 * Looks up one character in the content file and, when its row allows, loads the online animation
 * page into a web view, whose finished loads are then checked for the marker text. m_requested and
 * m_animation join the two halves: search() sets them before the load starts, and pageCompleted()
 * uses them to tell the awaited page from an earlier one and to put the local page in place of one
 * without an animation.
 */
#include "windows/characters/StrokeOrderWindow.h"

#include "common/Action.h"
#include "common/Platform.h"
#include "common/WebView.h"
#include "lookup/CharacterSearch.h"
#include "settings/ContentCounts.h"
#include "settings/PageAddress.h"
#include "store/Catalogue.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mozhi {

namespace {

const QString kNoAnimation = QStringLiteral("html/nozi.html");

// A typed ASCII letter or digit; the box takes characters only.
bool isAsciiLetterOrDigit(const QString& text) {
    // Keys that yield no text, such as the arrows, fail the size test and so still reach the box.
    return text.size() == 1 && text.at(0).unicode() < 0x80 && text.at(0).isLetterOrNumber();
}

} // namespace

StrokeOrderWindow::StrokeOrderWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fxuexi"));
    setWindowTitle(counts::phrase({counts::Count::Animations, "", "个"}) + QStringLiteral("动画演示汉字笔顺"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    auto* frame = new QGroupBox(QStringLiteral("输入汉字"), this);
    auto* layout = new QVBoxLayout(frame);
    auto* row = new QHBoxLayout;
    m_input = new QLineEdit(frame);
    m_input->setObjectName(QStringLiteral("Edit1"));
    m_input->setToolTip(QStringLiteral("本文框内只能输入汉字"));
    m_input->installEventFilter(this);
    row->addWidget(m_input, 1);
    auto* button = new QPushButton(QStringLiteral("查笔顺"), frame);
    button->setObjectName(QStringLiteral("searchButton"));
    button->setDefault(true);
    row->addWidget(button);
    layout->addLayout(row);
    onAction(button, &QPushButton::clicked, this, &StrokeOrderWindow::search);
    // A default button answers Enter only inside a QDialog; this window is a plain QWidget, so
    // Enter in the box needs its own connection.
    onAction(m_input, &QLineEdit::returnPressed, this, &StrokeOrderWindow::search);

    m_web = new WebView(frame);
    m_web->setObjectName(QStringLiteral("WebBrowser1"));
    m_web->setFixedSize(201, 201);
    m_web->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_web, 0, Qt::AlignHCenter);
    root->addWidget(frame);
    onAction(m_web, &QWebEngineView::loadFinished, this, [this] { pageCompleted(); });

    // Has to follow the last addWidget(), since the fixed size is taken from the finished layout;
    // the width is at least 240.
    setFixedSize(sizeHint().expandedTo(QSize(240, 0)));
    m_web->loadWhenShown(programPage(kNoAnimation));
}

bool StrokeOrderWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isAsciiLetterOrDigit(key->text()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void StrokeOrderWindow::lookUpStrokeOrder(const QString& character) {
    m_input->setText(character);
    search();
}

void StrokeOrderWindow::search() {
    const QString text = m_input->text().trimmed();
    if (text.isEmpty()) {
        warn(this, QStringLiteral("请输入要查询的内容?"));
        return;
    }
    // The first character, whole even when it lies beyond the basic plane.
    const QString first = text.left(text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1);
    const RowTable row = Catalogue::query(QStringLiteral("hanzi.edt"), characters::entryByCharacter(first));
    if (row.isEmpty()) {
        warn(this, QStringLiteral("没有搜索结果,请检查输入内容是否有误?"));
        return;
    }
    // swf only tells whether there is an animation; the address is built from ucode.
    if (row.value(QStringLiteral("swf")).trimmed().isEmpty()) {
        warn(this, QStringLiteral("此字暂无笔顺动画！"));
        return;
    }
    const QString page = onlinePage(QStringLiteral("/ziswf2.php?code=") + row.value(QStringLiteral("ucode")).trimmed(),
                                    SiteServer::Animations);
    // Both are set before loading, because pageCompleted() reads them. An empty address leaves
    // m_animation empty, which skips the comparison there.
    m_requested = true;
    m_animation = QUrl(page);
    if (!page.isEmpty())
        m_web->loadNow(m_animation);
    else
        pageCompleted(); // nowhere to ask: the same as a page without an animation
}

void StrokeOrderWindow::pageCompleted() {
    // A page that was still loading when the animation was asked for finishes first: it is not
    // the page the flag waits for.
    if (m_requested && !m_animation.isEmpty() && m_web->url() != m_animation)
        return;
    // Taken and cleared before the script runs, because its answer comes later. The local page
    // loaded from that answer ends up here again with the flag down, so its lack of a marker does
    // not load it once more, which would go on without end.
    const bool requested = m_requested;
    m_requested = false;
    // The animation fills the view: no scroll bars, border or margin. The marker is looked for in
    // the body as it stands once the document has loaded.
    const QString script =
        QStringLiteral("(function(){ var b = document.body; if (!b) return false; b.setAttribute('scroll', 'no');"
                       " b.style.border = 'none'; b.style.margin = '0px'; b.style.overflow = 'hidden';"
                       " return b.innerHTML.indexOf('%1') >= 0; })()")
            .arg(QLatin1String(kMarker));
    // A script without a result hands over an invalid QVariant, which toBool() turns into false:
    // no animation.
    m_web->page()->runJavaScript(script, [this, requested](const QVariant& result) {
        const bool animated = result.toBool();
        if (!animated && requested)
            m_web->loadNow(programPage(kNoAnimation));
        // When the local page is loaded instead, the signal goes out now and again once that page
        // has been checked.
        emit pageSettled(animated);
    });
}

} // namespace mozhi
