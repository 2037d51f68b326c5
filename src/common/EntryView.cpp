#include "common/EntryView.h"

#include "common/Action.h"
#include "common/CrossLookup.h"
#include "common/EntryText.h"
#include "common/Fonts.h"
#include "common/LinkLabel.h"
#include "common/ReadAloud.h"
#include "store/ResultList.h"

#include <QAction>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolBar>

namespace mozhi {

QPlainTextEdit* makeEntryView(QWidget* parent) {
    auto* view = new QPlainTextEdit(parent);
    view->setObjectName(QStringLiteral("Memo1"));
    view->setReadOnly(true);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = view->palette();
    pal.setColor(QPalette::Base, QColor(240, 251, 255));
    view->setPalette(pal);
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), chineseUiFamily()});
    font.setPixelSize(16);
    view->setFont(font);
    return view;
}

QString entrySelection(const QPlainTextEdit* view) {
    return withCrLf(view->textCursor().selectedText());
}

QString entryViewText(const QPlainTextEdit* view) {
    return withCrLf(view->toPlainText());
}

QTableView* makeResultView(ResultList* model, QWidget* parent) {
    auto* list = new QTableView(parent);
    list->setObjectName(QStringLiteral("DBGridEh1"));
    list->setModel(model);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(22);
    list->horizontalHeader()->setStretchLastSection(true);
    return list;
}

QAction* addToolAction(QToolBar* bar, const QString& hint, const QString& name, QObject* context,
                       std::function<void()> slot, const QIcon* icon) {
    QAction* a = icon ? bar->addAction(*icon, hint) : bar->addAction(hint);
    a->setObjectName(name);
    a->setToolTip(hint);
    onAction(a, &QAction::triggered, context, std::move(slot));
    return a;
}

EntryMenu installEntryMenu(QPlainTextEdit* view, QWidget* window, const EntryMenuItems& items) {
    EntryMenu m;
    m.menu = new QMenu(window);
    m.menu->setObjectName(QStringLiteral("entryMenu"));
    auto add = [&m, window](const QString& text, std::function<void()> slot) {
        QAction* a = m.menu->addAction(text);
        onAction(a, &QAction::triggered, window, std::move(slot));
        return a;
    };
    auto lookup = [view, window](LookupDictionary target, LookupRule rule) {
        return [view, window, target, rule] { crossLookup(target, rule, entrySelection(view), window); };
    };
    add(QStringLiteral("复制"), [view] { view->copy(); });
    add(QStringLiteral("全选"), [view] { view->selectAll(); });
    m.online = add(items.onlineCaption, items.openOnline);
    m.menu->addSeparator();
    add(QStringLiteral("朗读所选内容"), [view] { readaloud::speakOrStop(entrySelection(view)); });
    add(QStringLiteral("暂停朗读"), [] { readaloud::stop(); });
    add(items.copyCaption, items.copyEntry);
    m.menu->addSeparator();
    add(QStringLiteral("选中查字典"), lookup(LookupDictionary::Character, LookupRule::Character));
    add(QStringLiteral("选中查词典"), lookup(LookupDictionary::Word, LookupRule::Word));
    add(QStringLiteral("选中查成语"), lookup(LookupDictionary::Idiom, LookupRule::Word));
    add(QStringLiteral("选中查英语"), lookup(LookupDictionary::English, LookupRule::English));
    m.menu->addSeparator();
    add(QStringLiteral("关于墨知..."), [] { showIntro(); });
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu* menu = m.menu;
    onAction(view, &QWidget::customContextMenuRequested, window,
             [view, menu](const QPoint& pos) { menu->popup(view->mapToGlobal(pos)); });
    return m;
}

} // namespace mozhi
