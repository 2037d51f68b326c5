#pragma once

#include "settings/PageAddress.h"

#include <QLabel>
#include <functional>

class QAction;
class QBoxLayout;

namespace mozhi {

// A label that acts as a link and looks like one: link blue (the entry labels flip between navy
// and red on their own), hand cursor, underlined while the mouse is over it, clicked() on a left
// click.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// A label or item that opens one of the maker's pages, or asks the maker's server, works only
// where that address is set in site.ini. Without it, it is greyed and its hint says why; with it,
// it is enabled and keeps its hint.
extern const QString kNoAddressHint;
void offerOnlyWith(QWidget* control, bool available, const QString& why = kNoAddressHint);
void offerOnlyWith(QAction* item, bool available, const QString& why = kNoAddressHint);

// The address the ticker announces; the maker's home page until the ticker has run.
namespace ticker {
QString link();
void setLink(const QString& address);
void reset();
// Every ticker label of the reference windows, so that the ticker can change their captions.
void addLabel(QLabel* label);
void setCaption(const QString& caption);
} // namespace ticker

// The link labels at the bottom of a reference window.
// "官方主页"/"官方网站": opens the maker's home page.
LinkLabel* homePageLabel(const QString& caption, QWidget* parent);
// The ticker label: design caption "软件主页：" + the maker's web address; opens the ticker link.
LinkLabel* tickerLabel(QWidget* parent);
// "使用说明": shows the window's help text in an information box.
LinkLabel* helpLabel(const QString& name, const QString& helpText, QWidget* parent);
// An about label or item: shows the intro window modally, where it exists.
void showIntro();

// The link bar at the bottom of a dictionary window, added to its root layout: the entry's link
// label on the left (its object name and first caption; a click runs openEntry), then the ticker
// label and the home-page label with its caption on the right.
struct LinkBar {
    LinkLabel* entry = nullptr;
    LinkLabel* ticker = nullptr;
};
LinkBar addLinkBar(QBoxLayout* root, QWidget* window, const QString& entryName, const QString& entryCaption,
                   const QString& homeCaption, std::function<void()> openEntry);
// The entry label as a new entry is shown: it shows, flashes (navy to red and back) and reads
// "联网查看:" + the headword.
void showOnlineLabel(LinkLabel* label, const QString& headword);

// The entry link label flashes from entry to entry: navy becomes red, anything else navy.
void flipNavyRed(QLabel* label);
QColor labelColour(const QLabel* label);

} // namespace mozhi
