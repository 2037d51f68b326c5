/*
 * Lays out a given window once and returns pointers to the parts its caller fills or connects. The
 * widgets belong to their Qt parents, so the returned struct owns nothing.
 */
#include "common/TabbedLists.h"

#include "common/Fonts.h"
#include "common/Widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mozhi {

TabbedLists buildTabbedLists(QWidget* window, const QStringList& buttonCaptions, const QString& frameTitle,
                             const QStringList& tabCaptions, const QList<QWidget*>& lists) {
    TabbedLists t;
    // The window must not have a layout yet, as Qt does not replace an existing one.
    auto* root = new QVBoxLayout(window);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    // Object names count from 1: index 0 becomes "Button1".
    for (qsizetype i = 0; i < buttonCaptions.size(); ++i) {
        QPushButton* b = namedButton(buttonCaptions.at(i), QStringLiteral("Button%1").arg(i + 1), window);
        t.buttons << b;
        top->addWidget(b);
    }
    root->addLayout(top);

    auto* middle = new QHBoxLayout;
    root->addLayout(middle, 1);
    auto* left = new QGroupBox(frameTitle, window);
    left->setObjectName(QStringLiteral("GroupBox1"));
    auto* leftLayout = new QVBoxLayout(left);
    t.tabs = new QTabWidget(left);
    t.tabs->setObjectName(QStringLiteral("PageControl1"));
    // The lists decide how many tabs there are. value() gives an empty caption where tabCaptions
    // is shorter, and surplus captions are ignored. addTab() makes the tab widget the owner of
    // each list.
    for (qsizetype i = 0; i < lists.size(); ++i)
        t.tabs->addTab(lists.at(i), tabCaptions.value(i));
    leftLayout->addWidget(t.tabs);
    // With stretch 0 here, the fixed 240 pixels below and stretch 1 on the right frame, extra
    // width goes to the memo.
    middle->addWidget(left, 0);
    left->setFixedWidth(240);

    auto* right = new QGroupBox(frameTitle, window);
    right->setObjectName(QStringLiteral("GroupBox2"));
    auto* rightLayout = new QVBoxLayout(right);
    t.memo = new QPlainTextEdit(right);
    t.memo->setObjectName(QStringLiteral("Memo1"));
    t.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = t.memo->font();
    font.setFamilies({chineseUiFamily()});
    font.setPixelSize(14);
    t.memo->setFont(font);
    rightLayout->addWidget(t.memo);
    middle->addWidget(right, 1);
    return t;
}

} // namespace mozhi
