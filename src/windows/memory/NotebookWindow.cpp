/*
 * Shows the user's notebook as a filtered, sorted table and runs the actions on it. The stored
 * notebook is the one source of truth: a change is written there by word id, and refresh() then
 * reads the words again by search text, list and sort order and replaces the model's rows. The
 * exports take the rows the model holds, so the filters apply to them too. memory::notebook() can
 * be null, and the code checks for that before using it. Words and lists are first read when the
 * window is shown.
 */
#include "windows/memory/NotebookWindow.h"

#include "common/Action.h"
#include "common/Memory.h"
#include "common/Platform.h"
#include "common/Windows.h"
#include "lookup/EntryFinder.h"
#include "speech/ReadAloud.h"
#include "store/Database.h"
#include "user/WordList.h"
#include "windows/memory/MemoryWindowFrame.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace mozhi {

namespace {

// Must agree with the header texts and with the cases in data(), where the last column, 5, is
// reached through default.
constexpr int kColumns = 6;
// Stands at index 0 of the list box. The code tests the index, so an index above 0 means a named
// list and 0 means no list condition.
const QString kAllWords = QStringLiteral("全部生词");

// English leaves the switch for the return below. That way every path returns a key without a
// default case, and a compiler can still warn when an enumerator is not handled.
QString keyOfFound(finder::FoundIn in) {
    switch (in) {
    case finder::FoundIn::Idiom:
        return memory::keyOf(WindowId::IdiomDictionary);
    case finder::FoundIn::Word:
        return memory::keyOf(WindowId::WordDictionary);
    case finder::FoundIn::Character:
        return memory::keyOf(WindowId::CharacterDictionary);
    case finder::FoundIn::English:
        break;
    }
    return memory::keyOf(WindowId::EnglishDictionary);
}

} // namespace

// The reset makes the view drop its current row and selection. Pointers handed out by wordAt()
// point into the old list and must not be used after this.
void NotebookModel::setWords(QList<user::NotebookWord> words) {
    beginResetModel();
    m_words = std::move(words);
    endResetModel();
}

// Null for a row out of range. An invalid index has row -1, so callers can pass
// currentIndex().row() without checking it first.
const user::NotebookWord* NotebookModel::wordAt(int row) const {
    return row >= 0 && row < m_words.size() ? &m_words.at(row) : nullptr;
}

// A valid parent means a cell, and cells in a table have no children, hence 0 here and in
// columnCount().
int NotebookModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_words.size());
}

int NotebookModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant NotebookModel::data(const QModelIndex& index, int role) const {
    const user::NotebookWord* w = wordAt(index.row());
    if (!w || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    switch (index.column()) {
    case 0:
        return w->headword;
    case 1:
        return w->pinyin;
    case 2:
        // The cell gets the gloss on one line, with line breaks and runs of spaces made single
        // spaces; the tooltip keeps the text as stored.
        return role == Qt::DisplayRole ? w->meaning.simplified() : w->meaning;
    case 3:
        return memory::nameOf(w->dictionary);
    case 4:
        return w->lists.join(QStringLiteral("、"));
    default:
        return w->note;
    }
}

QVariant NotebookModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Indexed by section without a check, which relies on the view asking for sections below
    // columnCount().
    static const char* const kHeaders[kColumns] = {"词语", "拼音", "释义", "词典", "生词表", "备注"};
    return QString::fromUtf8(kHeaders[section]);
}

NotebookWindow::NotebookWindow(QWidget* parent) : QWidget(parent) {
    MemoryWindowFrame frame =
        frameMemoryWindow(this, QStringLiteral("fNotebook"), QStringLiteral("生词本"), QStringLiteral("notebookSearch"),
                          QStringLiteral("搜索词语、拼音、释义或备注"));
    QVBoxLayout* root = frame.root;
    QHBoxLayout* top = frame.top;
    m_search = frame.search;
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("notebookList"));
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("notebookSort"));
    // refresh() casts the chosen index to user::Notebook::Sort, so these items must stand in the
    // order of that enum.
    m_sort->addItems({QStringLiteral("最新加入"), QStringLiteral("最早加入"), QStringLiteral("按词语"),
                      QStringLiteral("按拼音"), QStringLiteral("按词典")});
    top->addWidget(m_list);
    top->addWidget(m_sort);

    m_model = new NotebookModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("notebookTable"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double click is taken for opening the entry, and notes are changed through their own
    // dialog.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    // Five widths for six columns: the note column is the last section and stretches over what is
    // left. The five add up to 630, so in the 760 wide window the note gets somewhat under 130.
    const int widths[] = {110, 120, 260, 50, 90};
    for (int column = 0; column < int(std::size(widths)); ++column)
        m_view->setColumnWidth(column, widths[column]);
    root->addWidget(m_view, 1);

    QHBoxLayout* buttons = frame.buttons;
    // frame is a local captured by reference. This holds because the lambda is called only while
    // the constructor runs; the slots given to it capture just this.
    auto button = [this, &frame](const QString& text, const QString& name, auto slot) {
        return frame.button(this, text, name, slot);
    };
    // The word read as its dictionary reads it: a human voice where the recordings have it.
    auto* read = button(QStringLiteral("朗读"), QStringLiteral("readWord"), [this] { readCurrent(); });
    read->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    button(QStringLiteral("删除"), QStringLiteral("removeWords"), [this] { removeSelected(); });
    button(QStringLiteral("加入生词表…"), QStringLiteral("putOnList"), [this] {
        bool ok = false;
        // The true after the 0 makes the box editable, so the user can pick an existing list or
        // type the name of a new one.
        const QString name =
            QInputDialog::getItem(this, QStringLiteral("加入生词表"), QStringLiteral("生词表名称："),
                                  memory::notebook() ? memory::notebook()->lists() : QStringList(), 0, true, &ok);
        if (ok)
            putSelectedOnList(name);
    });
    button(QStringLiteral("移出生词表"), QStringLiteral("takeOffList"), [this] {
        // At index 0 all words are shown and there is no list to take them off.
        if (m_list->currentIndex() > 0)
            takeSelectedOffList(m_list->currentText());
    });
    button(QStringLiteral("备注…"), QStringLiteral("editNote"), [this] {
        // The dialog runs its own event loop, in which a notebook change can reset the model. So w
        // is not used after it, and setNoteOfCurrent() looks up the current word again.
        const user::NotebookWord* w = m_model->wordAt(m_view->currentIndex().row());
        if (!w)
            return;
        bool ok = false;
        const QString note = QInputDialog::getMultiLineText(this, QStringLiteral("备注"), w->headword, w->note, &ok);
        if (ok)
            setNoteOfCurrent(note);
    });
    buttons->addStretch(1);
    button(QStringLiteral("导入…"), QStringLiteral("importWords"), [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("导入词语列表"), QString(),
                                                          QStringLiteral("文本文件 (*.txt *.tsv *.csv);;所有文件 (*)"));
        if (path.isEmpty())
            return;
        bool ok = false;
        // The name offered is the file's name without its last suffix: grade3.words.txt offers
        // grade3.words. An emptied name imports without a list, while cancelling imports nothing.
        const QString list =
            QInputDialog::getText(this, QStringLiteral("导入词语列表"), QStringLiteral("放入生词表（可留空）："),
                                  QLineEdit::Normal, QFileInfo(path).completeBaseName(), &ok);
        if (ok)
            importFile(path, list);
    });
    button(QStringLiteral("导出Anki…"), QStringLiteral("exportAnki"), [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, QStringLiteral("导出Anki卡片组"), QStringLiteral("墨知生词.apkg"),
                                         QStringLiteral("Anki卡片组 (*.apkg)"));
        if (path.isEmpty())
            return;
        // Answering no still exports, with forward cards alone; the export is called off in the
        // file dialog before this.
        const bool both = askYesNo(this, QStringLiteral("导出Anki卡片组"),
                                   QStringLiteral("除“词语→释义”外，也做“释义→词语”的反向卡片吗？"));
        exportAnki(path, both ? anki::Cards::Both : anki::Cards::Forward);
    });
    button(QStringLiteral("导出文本…"), QStringLiteral("exportText"), [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, QStringLiteral("导出生词"), QStringLiteral("墨知生词.tsv"),
                                         QStringLiteral("制表符分隔的文本 (*.tsv *.txt)"));
        if (!path.isEmpty())
            exportText(path);
    });
    root->addLayout(buttons);

    // Wired only after the boxes and the model exist. Filling m_sort moved its index from -1 to 0,
    // and a connection made before that would have run refresh() without a model.
    onAction(m_search, &QLineEdit::textChanged, this, &NotebookWindow::refresh);
    onAction(m_list, &QComboBox::currentIndexChanged, this, &NotebookWindow::refresh);
    onAction(m_sort, &QComboBox::currentIndexChanged, this, &NotebookWindow::refresh);
    onAction(m_view, &QTableView::doubleClicked, this, &NotebookWindow::openRow);
    onAction(m_view, &QTableView::activated, this, &NotebookWindow::openRow);
    onAction(&memory::notifier(), &memory::Notifier::notebookChanged, this, [this] {
        // A hidden window can skip the change because showEvent() reads the lists and words anew.
        if (isVisible()) {
            fillLists();
            refresh();
        }
    });
    // The lists and words are read when the window is shown: nothing at the program's start.
    resize(760, 520);
    windows::centreOnDesktop(this);
}

void NotebookWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    runAction([this] {
        // The lists come first, since refresh() takes its list condition from what m_list shows.
        fillLists();
        refresh();
    });
}

// Rebuilds the list box and keeps the user's choice by name, because indexes shift when lists come
// and go. If the chosen name is gone, findText() gives -1 and the box falls back to index 0, all
// words. The words are not read here; callers run refresh() afterwards.
void NotebookWindow::fillLists() {
    const QString chosen = m_list->currentIndex() > 0 ? m_list->currentText() : QString();
    // Without this, clearing and refilling the box would emit index changes and run refresh() on a
    // half-filled box.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_list->addItem(kAllWords);
    if (user::Notebook* n = memory::notebook())
        m_list->addItems(n->lists());
    const int at = chosen.isEmpty() ? 0 : m_list->findText(chosen);
    m_list->setCurrentIndex(at < 0 ? 0 : at);
}

// Rereads the words under the current conditions; an empty list name stands for no list. Without a
// notebook the table is emptied. The selection does not outlast this, so ids must be collected
// before it.
void NotebookWindow::refresh() {
    user::Notebook* n = memory::notebook();
    m_model->setWords(n ? n->words(m_search->text(), m_list->currentIndex() > 0 ? m_list->currentText() : QString(),
                                   user::Notebook::Sort(m_sort->currentIndex()))
                        : QList<user::NotebookWord>{});
}

// Gives ids rather than rows, because a row number means another word once the table has been
// sorted or read again.
QList<qint64> NotebookWindow::selectedIds() const {
    QList<qint64> ids;
    for (const QModelIndex& i : m_view->selectionModel()->selectedRows())
        if (const user::NotebookWord* w = m_model->wordAt(i.row()))
            ids << w->id;
    return ids;
}

// Goes by the current row, not the selection, so one word is read even when several are selected.
void NotebookWindow::readCurrent() {
    if (const user::NotebookWord* w = m_model->wordAt(m_view->currentIndex().row()))
        readaloud::read(w->headword, w->pinyin);
}

void NotebookWindow::removeSelected() {
    user::Notebook* n = memory::notebook();
    const QList<qint64> ids = selectedIds();
    if (!n || ids.isEmpty())
        return;
    for (qint64 id : ids)
        n->removeId(id);
    // Tells the other listeners. This window's own handler acts only while it is visible, so the
    // refresh() below covers a removal made while it is hidden.
    emit memory::notifier().notebookChanged();
    refresh();
}

// A blank name is ignored. The list box is filled again before the words are read, since the name
// may be a new one.
void NotebookWindow::putSelectedOnList(const QString& list) {
    if (user::Notebook* n = memory::notebook(); n && !list.trimmed().isEmpty()) {
        for (qint64 id : selectedIds())
            n->putOnList(id, list);
        fillLists();
        refresh();
    }
}

void NotebookWindow::takeSelectedOffList(const QString& list) {
    if (user::Notebook* n = memory::notebook()) {
        for (qint64 id : selectedIds())
            n->takeOffList(id, list);
        // When the table is filtered by this very list, the words just taken off it drop out of
        // view here.
        refresh();
    }
}

// The id is read from w before refresh(), which replaces the list w points into.
void NotebookWindow::setNoteOfCurrent(const QString& note) {
    const user::NotebookWord* w = m_model->wordAt(m_view->currentIndex().row());
    if (user::Notebook* n = memory::notebook(); n && w) {
        n->setNote(w->id, note);
        refresh();
    }
}

// Looks up each word of the file, stores those found under the dictionary that has them and
// collects the rest for the closing message. A missing notebook or an unreadable file ends it with
// a warning before anything is written.
void NotebookWindow::importFile(const QString& path, const QString& list) {
    user::Notebook* n = memory::notebook();
    if (!n) {
        warn(this, QStringLiteral("没有可用的用户数据文件，无法导入。"));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn(this, QStringLiteral("无法读取文件“%1”。").arg(QDir::toNativeSeparators(path)));
        return;
    }
    const wordlist::Parsed parsed = wordlist::parse(file.readAll());
    finder::Finder finder;
    QStringList missing;
    int added = 0, already = 0;
    const qint64 now = platform::clock().now().toMSecsSinceEpoch();
    {
        // One transaction spans all the words. The block ends it before notebookChanged goes out,
        // so listeners read after the commit.
        Transaction t(n->database());
        for (const QString& word : parsed.words) {
            const std::optional<finder::Found> f = finder.find(word);
            if (!f) {
                missing << word;
                continue;
            }
            // Asked before add(), which puts the word there. It goes by the headword found, which
            // may differ from the word in the file; the bool counts as 0 or 1.
            already += n->contains(f->headword);
            user::NotebookWord entry{0, f->headword, keyOfFound(f->in), f->pinyin, memory::meaningOf(f->gloss)};
            // Stored as a single line of at most 300 UTF-16 units.
            entry.example = f->example.simplified().left(300);
            const qint64 id = n->add(entry, now);
            added += 1;
            if (!list.trimmed().isEmpty())
                n->putOnList(id, list);
        }
        t.commit();
    }
    emit memory::notifier().notebookChanged();
    refresh();
    // added counts all words found, so those already there are taken off. With 10 words read, 2
    // not found and 3 already there, added is 8 and the message says 10, 3 and 5.
    QString text = QStringLiteral("读到%1个词语，%2个已在生词本中，新加入%3个。")
                       .arg(parsed.words.size())
                       .arg(already)
                       .arg(added - already);
    // The count covers all missing words, but the message names at most 50 and ends in an ellipsis
    // beyond that. Unreadable lines are cut to 10 in the same way, to keep the box readable.
    if (!missing.isEmpty())
        text += QStringLiteral("\n\n词典中没有这%1个：%2")
                    .arg(missing.size())
                    .arg(missing.mid(0, 50).join(QStringLiteral("、")));
    if (missing.size() > 50)
        text += QStringLiteral("……");
    if (!parsed.problems.isEmpty())
        text += QStringLiteral("\n\n有%1行无法读取：\n%2")
                    .arg(parsed.problems.size())
                    .arg(parsed.problems.mid(0, 10).join(QLatin1Char('\n')));
    inform(this, text);
}

// Built from the model and not the database, so an export has the words and the order on screen.
QList<anki::Note> NotebookWindow::notesShown() const {
    QList<anki::Note> notes;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const user::NotebookWord& w = *m_model->wordAt(r);
        // A recording goes with the card when one file plays the whole word.
        const QStringList files = readaloud::recordingsFor(w.headword, w.pinyin);
        notes.append(
            {w.headword, w.pinyin, w.meaning, w.example, files.size() == 1 ? files.first() : QString(), w.lists});
    }
    return notes;
}

// writePackage() returns its error as text for the user, and an empty text means success.
bool NotebookWindow::exportAnki(const QString& path, anki::Cards cards) {
    const QString problem = anki::writePackage(path, QStringLiteral("墨知生词本"), notesShown(), cards);
    if (!problem.isEmpty())
        warn(this, problem);
    return problem.isEmpty();
}

bool NotebookWindow::exportText(const QString& path) {
    QSaveFile file(path);
    // The steps run in this order and stop at the first failure. QSaveFile replaces the target
    // only in commit(), so a failed export leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(anki::tabSeparated(notesShown())) < 0 || !file.commit()) {
        warn(this, QStringLiteral("无法写入文件“%1”。").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

void NotebookWindow::openRow(const QModelIndex& index) {
    if (const user::NotebookWord* w = m_model->wordAt(index.row()))
        memory::reopen(w->dictionary, w->headword, w->ref);
}

} // namespace mozhi
