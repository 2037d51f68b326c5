/*
 * Provides the clickable labels of the windows and decides when they are offered. A label without
 * an address is disabled and carries the reason as its hint. The ticker is a link shared by the
 * whole program: its labels are registered in one list, so a new address or caption reaches them
 * all, and until a link is set the home page of the site settings is used. Clicks read the address
 * at that moment, so a label need not be rebuilt when the link changes.
 */
#include "common/LinkLabel.h"

#include "common/Action.h"
#include "common/Platform.h"
#include "common/Windows.h"
#include "settings/SiteSettings.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEnterEvent>
#include <QList>
#include <QMouseEvent>
#include <QPointer>

namespace mozhi {

namespace {

// Link colours are set for the enabled states only: a disabled link keeps the style's grey.
void setLinkColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::Active, QPalette::WindowText, colour);
    p.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

const QString kNoAddressHint = QStringLiteral("未设置网站地址（程序文件夹中的 site.ini），此项不可用。");

void offerOnlyWith(QWidget* control, bool available, const QString& why) {
    control->setEnabled(available);
    // On becoming available, only the hint set here is removed: it is compared with the reason, so
    // a control's own hint survives.
    if (!available)
        control->setToolTip(why);
    else if (control->toolTip() == why)
        control->setToolTip(QString());
    if (qobject_cast<LinkLabel*>(control))
        control->setCursor(available ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void offerOnlyWith(QAction* item, bool available, const QString& why) {
    item->setEnabled(available);
    // An action's hint goes back to its text, so a hint of its own that differs from the text is
    // not kept.
    item->setToolTip(available ? item->text() : why);
    item->setStatusTip(available ? QString() : why);
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    setLinkColour(this, QColor(0, 0, 255));
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void LinkLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
}

// The click counts on release and only inside the label, so a user can press, drag away and let go
// without opening anything.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

namespace ticker {

namespace {
// The flag tells a link set to empty, which disables the labels, from one never set, which falls
// back on the home page. A QPointer turns null when its label is destroyed, so the list may hold
// dead entries and each loop checks for them.
struct State {
    QString link;
    bool set = false;
    QList<QPointer<QLabel>> labels;
};
State& state() {
    static State s;
    return s;
}
} // namespace

QString link() {
    return state().set ? state().link : SiteSettings::current().homePage;
}

void setLink(const QString& address) {
    state().link = address;
    state().set = true;
    for (const QPointer<QLabel>& l : std::as_const(state().labels))
        if (l)
            offerOnlyWith(l, !address.isEmpty());
}

void reset() {
    // Forgets the registered labels along with the link: those made earlier no longer follow
    // setLink or setCaption.
    state() = State{};
}

void addLabel(QLabel* label) {
    state().labels << label;
}

void setCaption(const QString& caption) {
    for (const QPointer<QLabel>& l : std::as_const(state().labels))
        if (l)
            l->setText(caption);
}

} // namespace ticker

LinkLabel* homePageLabel(const QString& caption, QWidget* parent) {
    auto* label = new LinkLabel(caption, parent);
    label->setObjectName(QStringLiteral("homeLabel"));
    onAction(label, &LinkLabel::clicked, label, [] { openAddress(SiteSettings::current().homePage); });
    offerOnlyWith(label, !SiteSettings::current().homePage.isEmpty());
    return label;
}

LinkLabel* tickerLabel(QWidget* parent) {
    auto* label = new LinkLabel(QStringLiteral("软件主页：") + SiteSettings::current().web, parent);
    label->setObjectName(QStringLiteral("tickerLabel"));
    onAction(label, &LinkLabel::clicked, label, [] { openAddress(ticker::link()); });
    // The state at creation comes from the current link; registering the label afterwards lets
    // setLink update it.
    offerOnlyWith(label, !ticker::link().isEmpty());
    ticker::addLabel(label);
    return label;
}

LinkBar addLinkBar(QBoxLayout* root, QWidget* window, const QString& entryName, const QString& entryCaption,
                   const QString& homeCaption, std::function<void()> openEntry) {
    auto* bar = new QHBoxLayout;
    root->addLayout(bar);
    LinkBar links;
    links.entry = new LinkLabel(entryCaption, window);
    links.entry->setObjectName(entryName);
    // The window is the context here, while the two other links use themselves, since their
    // actions need nothing from the window.
    onAction(links.entry, &LinkLabel::clicked, window, std::move(openEntry));
    bar->addWidget(links.entry);
    bar->addStretch(1);
    links.ticker = tickerLabel(window);
    bar->addWidget(links.ticker);
    bar->addWidget(homePageLabel(homeCaption, window));
    return links;
}

void showOnlineLabel(LinkLabel* label, const QString& headword) {
    label->show();
    // Each call changes the colour, so the label visibly reacts to every new headword. A fresh
    // label is blue (0, 0, 255), not navy, so it turns navy first, then red, then navy again.
    flipNavyRed(label);
    label->setText(QStringLiteral("联网查看:") + headword);
}

LinkLabel* helpLabel(const QString& name, const QString& helpText, QWidget* parent) {
    auto* label = new LinkLabel(QStringLiteral("使用说明"), parent);
    label->setObjectName(name);
    onAction(label, &LinkLabel::clicked, parent, [parent, helpText] { inform(parent, helpText); });
    return label;
}

void showIntro() {
    // Shown modally: the call returns when the dialog is closed. Nothing happens when there is no
    // such window.
    if (auto* dialog = windows::get<QDialog>(WindowId::Intro))
        dialog->exec();
}

// Reads the active group, one of the two that setLinkColour writes, so flipNavyRed gets the link
// colour even while the label is disabled.
QColor labelColour(const QLabel* label) {
    return label->palette().color(QPalette::Active, QPalette::WindowText);
}

void flipNavyRed(QLabel* label) {
    const QColor navy(0, 0, 128);
    setLinkColour(label, labelColour(label) == navy ? QColor(Qt::red) : navy);
}

} // namespace mozhi
