/*
 * Takes a text from the clipboard, a file or a caller, has it cut into words with pinyin on a
 * worker thread, and feeds the pieces to the view as they come. Whatever the source, readText
 * replaces the current Job and startSegmenting hands it to a one-thread pool. The worker queues
 * finished chunks in the Job under its mutex, and showChunks takes them out on the interface
 * thread, one per turn of the event loop, until segmentingDone announces the end. Clicks in the
 * view go to the entry card, and a set of the notebook's headwords decides which words count as
 * unknown for the status line and the collecting dialog. That set is read again when the window is
 * shown and when the notebook changes.
 */
#include "windows/reader/ReaderWindow.h"

#include "common/Action.h"
#include "common/EntryCard.h"
#include "common/Memory.h"
#include "common/Platform.h"
#include "common/Windows.h"
#include "lookup/EntryFinder.h"
#include "lookup/Language.h"
#include "lookup/ReaderText.h"
#include "settings/TtsIni.h"
#include "store/Database.h"
#include "store/DatabaseError.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <deque>
#include <mutex>

namespace mozhi {

namespace {

// The section of the settings file that holds the font size, the ruby choice, tone colours and
// tone sandhi.
const QString kSection = QStringLiteral("reader");
constexpr int kDefaultPoints = 18;
// The first piece of a text is cut small so that the first screen shows at once; the rest in
// larger pieces, each a few milliseconds of the interface thread's layout.
constexpr qsizetype kFirstChunk = 3000;
constexpr qsizetype kChunk = 20000;
// In UTF-16 units, the longest text for which showStatus also counts the words missing from the
// notebook.
constexpr qsizetype kCountedText = 300000;

// Where a chunk that starts at from should end: after a line break near its size, else before
// the first character that is not an ideograph (a chunk never cuts a word), else the text's end.
qsizetype chunkEnd(QStringView text, qsizetype from, qsizetype size) {
    // With from 0 and size 3000, a text of 2500 ends at 2500. In a longer one the search for a
    // line break starts at 3000, and a break at 3119 gives 3120, so the break belongs to the chunk
    // it closes.
    qsizetype at = from + size;
    if (at >= text.size())
        return text.size();
    // A break 4000 or more units past the wanted size is ignored, so that a text with very long
    // lines is still cut into pieces of moderate size.
    const qsizetype line = text.indexOf(QLatin1Char('\n'), at);
    if (line >= 0 && line - at < 4000)
        return line + 1;
    // Surrogates are passed over along with ideographs, so the cut can't fall between the two
    // halves of a character outside the basic plane. A run with no other character to stop at goes
    // on to the end of the text.
    for (; at < text.size(); ++at)
        if (!segment::isIdeograph(text[at].unicode()) && !text[at].isSurrogate())
            return at;
    return text.size();
}

} // namespace

// What the worker and the window share of one text: a newer text, or the window's end, makes
// the worker stop at its next chunk.
struct ReaderWindow::Job {
    // Atomic because the interface thread sets it while the worker reads it, without the mutex.
    // The text below needs no lock either: it is filled in before the worker starts and not
    // changed afterwards.
    std::atomic<bool> cancelled = false;
    QString text;
    // The chunks cut and not yet shown. The window takes one per turn of its event loop, so that
    // chunks that came together never hold it for longer than one takes.
    std::mutex mutex;
    // Guarded by the mutex, as is the flag below. While the queue is not empty, a call of
    // showChunks is already on its way, and the worker relies on this to decide whether it must
    // post one.
    std::deque<reader::Chunk> ready;
    bool last = false; // the last chunk is among them
};

// The view has to exist before buildTools runs, since that applies the saved ruby and tone
// settings to it. The toolbar is then fetched by its object name to take its place above the
// splitter.
ReaderWindow::ReaderWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fReader"));
    setWindowTitle(QStringLiteral("中文阅读器"));
    setWindowFlags(Qt::Window);
    // One thread means that texts are cut one after another: a new job waits until the cancelled
    // one has noticed its flag, at the latest after the chunk in hand.
    m_pool.setMaxThreadCount(1);

    m_view = new ReaderView(this);
    m_view->setPointSize(ttsini::readInt(kSection, QStringLiteral("FontSize"), kDefaultPoints));
    m_card = new EntryCard(this);
    m_card->setMinimumWidth(260);
    m_card->setPlaceholder(QStringLiteral("单击文中的词语，这里显示它的释义；双击在词典中打开。"));

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("readerSplit"));
    split->addWidget(m_view);
    split->addWidget(m_card);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("readerStatus"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    buildTools();
    root->addWidget(findChild<QToolBar*>(QStringLiteral("readerTools")));
    root->addWidget(split, 1);
    root->addWidget(m_status);

    onAction(m_view, &ReaderView::pieceClicked, this, [this](int i) { showPiece(i); });
    onAction(m_view, &ReaderView::pieceDoubleClicked, this, [this](int i) { openPiece(i); });
    connect(m_view, &ReaderView::zoomRequested, this, [this](int steps) { zoom(steps); });
    // The headwords must be read first, because both the list and the status line count against
    // them. The dialog is built on first use, so its pointer may still be null here.
    connect(&memory::notifier(), &memory::Notifier::notebookChanged, this, [this] {
        readNotebook();
        if (m_unknown && m_unknown->isVisible())
            fillUnknownList();
        showStatus();
    });

    resize(1100, 720);
    windows::centreOnDesktop(this);
    showStatus();
}

// The worker posts calls to this window, so it has to be finished before the window goes. Setting
// the flag first keeps the wait down to the chunk in progress instead of the rest of the text.
ReaderWindow::~ReaderWindow() {
    if (m_job)
        m_job->cancelled = true;
    m_pool.waitForDone();
}

// Builds the toolbar and restores the saved choices. Each control gets its stored value before its
// signal is connected, so restoring a setting neither writes it back nor starts a new reading.
void ReaderWindow::buildTools() {
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("readerTools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes one toolbar action; an empty key sequence leaves it without a shortcut and with its
    // default tooltip. The action is returned so that a caller can set a tooltip of its own, as
    // the last one does.
    auto add = [&](const QString& text, const char* name, const QKeySequence& keys, auto&& slot) {
        QAction* a = tools->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WindowShortcut);
            a->setToolTip(text + QStringLiteral("（") + keys.toString(QKeySequence::NativeText) + QStringLiteral("）"));
        }
        onAction(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("粘贴文本"), "readerPaste", QKeySequence::Paste, [this] { pasteText(); });
    add(QStringLiteral("打开文件"), "readerOpen", QKeySequence::Open, [this] {
        // The folder of the last file opened, else the user's documents (not the program folder).
        if (m_folder.isEmpty())
            m_folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开文本文件"), m_folder,
                                                          QStringLiteral("文本文件 (*.txt *.text *.md);;所有文件 (*)"));
        if (path.isEmpty())
            return;
        // Remembered before the file is read, so the dialog opens in this folder next time even if
        // the file is turned away. Cancelling the dialog leaves the folder as it was.
        m_folder = QFileInfo(path).absolutePath();
        openFile(path);
    });
    tools->addSeparator();

    tools->addWidget(new QLabel(QStringLiteral(" 拼音："), tools));
    m_ruby = new QComboBox(tools);
    m_ruby->setObjectName(QStringLiteral("readerRuby"));
    // The order must match ReaderView::Ruby (All, None, NotInNotebook), because the index is cast
    // straight to that type and is also the number stored in the settings.
    m_ruby->addItems({QStringLiteral("全部显示"), QStringLiteral("不显示"), QStringLiteral("只标生词本以外的词")});
    // Clamped because the settings file may hold any number: 7 becomes 2 and -1 becomes 0, so the
    // cast below stays within the enum.
    m_ruby->setCurrentIndex(std::clamp(ttsini::readInt(kSection, QStringLiteral("Ruby"), 0), 0, 2));
    m_view->setRuby(ReaderView::Ruby(m_ruby->currentIndex()));
    tools->addWidget(m_ruby);
    onAction(m_ruby, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_view->setRuby(ReaderView::Ruby(index));
        ttsini::writeInt(kSection, QStringLiteral("Ruby"), index);
    });

    m_tones = new QCheckBox(QStringLiteral("声调颜色"), tools);
    m_tones->setObjectName(QStringLiteral("readerTones"));
    m_tones->setToolTip(QStringLiteral("按声调给汉字和拼音着色：一声红、二声橙、三声绿、四声蓝、轻声灰"));
    m_tones->setChecked(ttsini::readInt(kSection, QStringLiteral("ToneColours"), 0) != 0);
    m_view->setToneColours(m_tones->isChecked());
    tools->addWidget(m_tones);
    onAction(m_tones, &QCheckBox::toggled, this, [this](bool on) {
        m_view->setToneColours(on);
        ttsini::writeInt(kSection, QStringLiteral("ToneColours"), on ? 1 : 0);
    });
    m_sandhi = new QCheckBox(QStringLiteral("一不变调"), tools);
    m_sandhi->setObjectName(QStringLiteral("readerSandhi"));
    m_sandhi->setToolTip(QStringLiteral("按说话时的读音标“一”和“不”（一个 yí gè，不是 bú shì）；不勾选时标本调"));
    m_sandhi->setChecked(ttsini::readInt(kSection, QStringLiteral("ToneSandhi"), 1) != 0);
    tools->addWidget(m_sandhi);
    // The worker works out the pinyin, so unlike the ruby and colour choices this one can't be
    // applied to the pieces already shown: the same text is cut again under the same title.
    // Without a job there is nothing to redo, and the setting waits for the next text.
    onAction(m_sandhi, &QCheckBox::toggled, this, [this](bool on) {
        ttsini::writeInt(kSection, QStringLiteral("ToneSandhi"), on ? 1 : 0);
        if (m_job) {
            // A copy, because readText replaces m_job and could otherwise be left with a reference
            // into a job that has been freed.
            const QString text = m_job->text; // the job goes when the text is read again
            readText(text, m_title);
        }
    });
    tools->addSeparator();

    add(QStringLiteral("放大"), "readerZoomIn", QKeySequence::ZoomIn, [this] { zoom(1); });
    add(QStringLiteral("缩小"), "readerZoomOut", QKeySequence::ZoomOut, [this] { zoom(-1); });
    // Ctrl+= as well as Ctrl++, which needs Shift on most keyboards.
    auto* equals = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), this);
    connect(equals, &QShortcut::activated, this, [this] { zoom(1); });
    auto* reset = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
    connect(reset, &QShortcut::activated, this, [this] { zoom(0); });
    tools->addSeparator();
    add(QStringLiteral("收集生词"), "readerUnknown", QKeySequence(), [this] {
        collectUnknownWords();
    })->setToolTip(QStringLiteral("列出文中不在生词本里的词语和出现次数，一次加入生词本"));
}

// The notebook is read at each showing, so changes made while the window was hidden are picked up.
// The early load of the engine shares the single worker thread, so a text opened meanwhile is
// queued behind it and finds the engine ready.
void ReaderWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    readNotebook();
    // The dictionaries' headwords are read once, on the worker, while the user finds a text.
    if (!m_job)
        m_pool.start([] { language::shared(); });
}

// A step is two points: from 18, one step up gives 20 and one down gives 16. The size saved is the
// one the view reports after the change, not the one asked for.
void ReaderWindow::zoom(int steps) {
    const int points = steps == 0 ? kDefaultPoints : m_view->pointSize() + 2 * steps;
    m_view->setPointSize(points);
    ttsini::writeInt(kSection, QStringLiteral("FontSize"), m_view->pointSize());
}

void ReaderWindow::pasteText() {
    // Trimming serves the test for blank text alone; the text goes to the reader with its spaces
    // and line breaks as they were.
    const QString text = QApplication::clipboard()->text();
    if (text.trimmed().isEmpty()) {
        inform(this, QStringLiteral("剪贴板里没有文字。"));
        return;
    }
    readText(text, QStringLiteral("粘贴的文本"));
}

// The checks run from cheap to costly, and the size is tested before anything is loaded into
// memory. A missing file has size 0, passes that test and is reported by the failed open. On every
// failure the text already on screen stays.
bool ReaderWindow::openFile(const QString& path) {
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (file.size() > readertext::kLargestFile) {
        warn(this, QStringLiteral("“%1”有 %2 MB，太大了：阅读器只打开 %3 MB 以内的文本文件。")
                       .arg(name)
                       .arg(double(file.size()) / (1024 * 1024), 0, 'f', 1)
                       .arg(readertext::kLargestFile / (1024 * 1024)));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        warn(this, QStringLiteral("无法读取“%1”：%2").arg(name, file.errorString()));
        return false;
    }
    const readertext::Decoded d = readertext::decode(file.readAll());
    if (!d.problem.isEmpty()) {
        warn(this, QStringLiteral("无法阅读“%1”：%2").arg(name, d.problem));
        return false;
    }
    readText(d.text, name);
    return true;
}

// The old job is cancelled before it is replaced; chunks it has already queued are dropped by
// showChunks, which compares jobs. The view is emptied here at once, so pieces of two texts don't
// mix.
void ReaderWindow::readText(const QString& text, const QString& title) {
    m_title = title;
    setWindowTitle(title.isEmpty() ? QStringLiteral("中文阅读器") : QStringLiteral("中文阅读器 － ") + title);
    if (m_job)
        m_job->cancelled = true;
    m_job = std::make_shared<Job>();
    m_job->text = text;
    m_view->setText(text);
    m_card->clear();
    startSegmenting();
}

void ReaderWindow::startSegmenting() {
    m_segmenting = true;
    showStatus();
    // The worker holds its own share of the job, so the text its string views point into outlives
    // a replacement of m_job. The checkbox is read here too, since widgets must not be touched
    // from the worker.
    std::shared_ptr<Job> job = m_job;
    language::Options options;
    options.sandhi = m_sandhi->isChecked();
    m_pool.start([this, job, options] {
        const std::shared_ptr<const language::Engine> engine = language::shared();
        const segment::Headwords& words = engine->words();
        const QStringView text(job->text);
        qsizetype at = 0;
        bool first = true;
        // An empty text still passes through once: its end is 0, which counts as done, so one
        // empty chunk is queued and textShown is still emitted. A cancelled job leaves the loop
        // without marking a last chunk.
        while (!job->cancelled) {
            const qsizetype end = chunkEnd(text, at, first ? kFirstChunk : kChunk);
            first = false;
            reader::Chunk chunk;
            const QStringView part = text.mid(at, end - at);
            chunk.pieces = engine->cut(part);
            const std::vector<QString> readings = engine->readings(part, chunk.pieces, options);
            chunk.pinyin.reserve(qsizetype(chunk.pieces.size()));
            chunk.keys.reserve(qsizetype(chunk.pieces.size()));
            for (std::size_t i = 0; i < chunk.pieces.size(); ++i) {
                segment::Piece& p = chunk.pieces[i];
                chunk.pinyin.append(readings[i].isEmpty() ? QString() : language::marked(readings[i]));
                // A key is kept just for words matched through folding, which spares a string for
                // all the others. It must be taken before the shift below, while the piece's
                // position still refers to this part.
                chunk.keys.append(p.kind == segment::Kind::Word && p.folded ? segment::keyOf(part, p, words)
                                                                            : QString());
                // The engine counts from the start of the part, the view from the start of the
                // text: in a chunk beginning at 3120, a piece at 5 moves to 3125.
                p.start += int(at);
            }
            const bool done = end >= text.size();
            bool wake = false;
            {
                std::lock_guard lock(job->mutex);
                // Tested before the push: if chunks are already waiting, the showChunks call that
                // will take them also goes on to this one. Posting a call for each chunk as well
                // would let several run in one turn of the event loop.
                wake = job->ready.empty();
                job->ready.push_back(std::move(chunk));
                // Set under the same lock as the push, so the window can't take the final chunk
                // without also seeing that it is the last.
                job->last = done;
            }
            if (wake)
                QMetaObject::invokeMethod(
                    this, [this, job] { showChunks(job); }, Qt::QueuedConnection);
            if (done)
                break;
            at = end;
        }
    });
}

// Runs on the interface thread. A call left over from an earlier text finds another job in m_job
// and does nothing, which also ends that job's chain of timers.
void ReaderWindow::showChunks(const std::shared_ptr<Job>& job) {
    if (job != m_job)
        return;
    reader::Chunk chunk;
    bool more = false;
    bool done = false;
    {
        std::lock_guard lock(job->mutex);
        if (job->ready.empty())
            return;
        chunk = std::move(job->ready.front());
        job->ready.pop_front();
        more = !job->ready.empty();
        // The text is complete once the queue is empty and the worker has marked its last chunk.
        // An empty queue alone may just mean that the view is ahead of the worker.
        done = !more && job->last;
    }
    // Done outside the lock, so the worker can queue further chunks while the view lays this one
    // out.
    m_view->appendChunk(std::move(chunk));
    if (done)
        segmentingDone();
    else
        showStatus();
    if (more) // the next after the events that waited meanwhile
        QTimer::singleShot(0, this, [this, job] { showChunks(job); });
}

void ReaderWindow::segmentingDone() {
    // Cleared before showStatus, which would otherwise go on showing the percentage instead of the
    // word count.
    m_segmenting = false;
    showStatus();
    emit textShown();
}

void ReaderWindow::showStatus() {
    if (m_view->text().isEmpty()) {
        m_status->setText(QStringLiteral("单击词语看释义，双击在词典中打开；Ctrl+滚轮缩放字体。"));
        return;
    }
    if (m_segmenting) {
        // Progress is the end of the last piece received: with 3000 of 24000 units shown the label
        // says 12%. The product is computed in 64 bits, as a text of 30 million units times 100
        // would overflow an int.
        const int shown = m_view->pieceCount() == 0 ? 0
                                                    : m_view->piece(m_view->pieceCount() - 1).start +
                                                          m_view->piece(m_view->pieceCount() - 1).length;
        m_status->setText(
            QStringLiteral("正在分词…… %1%").arg(qint64(shown) * 100 / std::max<qsizetype>(1, m_view->text().size())));
        return;
    }
    int words = 0;
    for (int i = 0; i < m_view->pieceCount(); ++i)
        words += m_view->piece(i).kind == segment::Kind::Word;
    QString status = QStringLiteral("%1：%2 字，%3 个词语").arg(m_title).arg(m_view->text().size()).arg(words);
    // Counting the words not in the notebook reads every word of the text: for a book's volume it
    // is a few milliseconds, for a file of megabytes it would hold the window; "收集生词" counts them.
    if (m_view->text().size() <= kCountedText)
        status += QStringLiteral("，生词本以外的词语 %1 个").arg(unknownWords(false).size());
    m_status->setText(status);
}

// A Latin word that the card can't show as written is tried once more in lower case, so "The" at
// the start of a sentence can lead to "the".
void ReaderWindow::showPiece(int index) {
    const QString key = m_view->lookupKey(index);
    if (!m_card->showWord(key) && m_view->piece(index).kind == segment::Kind::Latin && key != key.toLower())
        m_card->showWord(key.toLower());
}

// The card opens whatever it was last asked for, so it is brought to this piece first. If the
// click before the double click has already done that, the lookup is not repeated.
void ReaderWindow::openPiece(int index) {
    if (m_card->asked() != m_view->lookupKey(index))
        showPiece(index);
    m_card->openInDictionary();
}

// Fills the window's set and the view's together, so that the ruby and the counts agree. Without a
// notebook both become empty.
void ReaderWindow::readNotebook() {
    QSet<QString> words;
    if (user::Notebook* n = memory::notebook()) {
        try {
            for (const user::NotebookWord& w : n->words())
                words.insert(w.headword);
        } catch (const DatabaseError&) {
            // The notebook cannot be read now: every word counts as new.
        }
    }
    m_notebookWords = words;
    m_view->setNotebookWords(words);
}

QList<ReaderWindow::Unknown> ReaderWindow::unknownWords(bool characters) const {
    // Maps a headword to its row in the result, so a repeat raises the count there instead of
    // adding a row. The pinyin stays that of the word's first occurrence.
    QHash<QString, int> at;
    QList<Unknown> out;
    for (int i = 0; i < m_view->pieceCount(); ++i) {
        if (m_view->piece(i).kind != segment::Kind::Word)
            continue;
        const QString key = m_view->lookupKey(i);
        // Counted in code points, because a single character outside the basic plane takes two
        // UTF-16 units and would otherwise pass for a word of two characters.
        if ((!characters && key.toUcs4().size() < 2) || m_notebookWords.contains(key))
            continue;
        if (auto it = at.constFind(key); it != at.constEnd()) {
            ++out[*it].count;
            continue;
        }
        at.insert(key, int(out.size()));
        out.append({key, m_view->pinyinOf(i), 1});
    }
    // Stable, so words with equal counts keep the order of the text: counts of 1, 3, 1 for A, B, C
    // give B, A, C.
    std::stable_sort(out.begin(), out.end(), [](const Unknown& a, const Unknown& b) { return a.count > b.count; });
    return out;
}

// The dialog is built once and kept, so the choice about single characters lasts while the reader
// exists. Its list is filled anew at each call, even when it is already open.
void ReaderWindow::collectUnknownWords() {
    if (!m_unknown) {
        m_unknown = new QDialog(this);
        m_unknown->setObjectName(QStringLiteral("readerUnknownWords"));
        m_unknown->setWindowTitle(QStringLiteral("收集生词"));
        m_unknownList = new QTableWidget(0, 3, m_unknown);
        m_unknownList->setObjectName(QStringLiteral("unknownList"));
        m_unknownList->setHorizontalHeaderLabels(
            {QStringLiteral("词语"), QStringLiteral("拼音"), QStringLiteral("次数")});
        m_unknownList->verticalHeader()->hide();
        m_unknownList->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_unknownList->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_unknownList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        m_unknownCharacters = new QCheckBox(QStringLiteral("包括单字"), m_unknown);
        m_unknownCharacters->setObjectName(QStringLiteral("unknownCharacters"));
        onAction(m_unknownCharacters, &QCheckBox::toggled, m_unknown, [this] { fillUnknownList(); });
        auto* all = new QPushButton(QStringLiteral("全选"), m_unknown);
        auto* none = new QPushButton(QStringLiteral("全不选"), m_unknown);
        auto* addButton = new QPushButton(QStringLiteral("加入生词本"), m_unknown);
        addButton->setObjectName(QStringLiteral("unknownAdd"));
        addButton->setDefault(true);
        auto* close = new QPushButton(QStringLiteral("关闭"), m_unknown);
        auto check = [this](Qt::CheckState state) {
            for (int r = 0; r < m_unknownList->rowCount(); ++r)
                m_unknownList->item(r, 0)->setCheckState(state);
        };
        connect(all, &QPushButton::clicked, m_unknown, [check] { check(Qt::Checked); });
        connect(none, &QPushButton::clicked, m_unknown, [check] { check(Qt::Unchecked); });
        connect(close, &QPushButton::clicked, m_unknown, &QDialog::close);
        onAction(addButton, &QPushButton::clicked, m_unknown, [this] {
            // The ticked words are copied out first: addToNotebook announces the change, and the
            // handler in the constructor then rebuilds this table before the message appears.
            QStringList words;
            for (int r = 0; r < m_unknownList->rowCount(); ++r)
                if (m_unknownList->item(r, 0)->checkState() == Qt::Checked)
                    words << m_unknownList->item(r, 0)->text();
            if (words.isEmpty())
                return;
            const int added = addToNotebook(words);
            inform(m_unknown, QStringLiteral("已把 %1 个词语加入生词本。").arg(added));
        });
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(m_unknownCharacters);
        buttons->addStretch();
        buttons->addWidget(all);
        buttons->addWidget(none);
        buttons->addWidget(addButton);
        buttons->addWidget(close);
        auto* layout = new QVBoxLayout(m_unknown);
        layout->addWidget(m_unknownList);
        layout->addLayout(buttons);
        m_unknown->resize(460, 520);
    }
    if (!memory::notebook()) {
        warn(this, QStringLiteral("生词本无法使用：用户数据库没有打开。"));
        return;
    }
    fillUnknownList();
    if (!m_unknown->isVisible()) // over the reader, not wherever the window manager puts it
        m_unknown->move(geometry().center() - QPoint(m_unknown->width() / 2, m_unknown->height() / 2));
    m_unknown->show();
    m_unknown->raise();
}

// Each filling ticks all rows again, so ticks taken away by hand don't survive a change of the
// notebook or of the checkbox. The table owns its items and deletes the one that setItem replaces.
void ReaderWindow::fillUnknownList() {
    const QList<Unknown> words = unknownWords(m_unknownCharacters->isChecked());
    m_unknownList->setRowCount(int(words.size()));
    for (int r = 0; r < words.size(); ++r) {
        auto* word = new QTableWidgetItem(words[r].word);
        word->setFlags(word->flags() | Qt::ItemIsUserCheckable);
        word->setCheckState(Qt::Checked);
        m_unknownList->setItem(r, 0, word);
        m_unknownList->setItem(r, 1, new QTableWidgetItem(words[r].pinyin));
        auto* count = new QTableWidgetItem;
        // Stored as a number rather than as text, so the cell's data keeps its integer type.
        count->setData(Qt::DisplayRole, words[r].count);
        m_unknownList->setItem(r, 2, count);
    }
    m_unknownList->resizeColumnToContents(0);
    m_unknown->setWindowTitle(QStringLiteral("收集生词 － 生词本以外的词语 %1 个").arg(words.size()));
}

// Words already in the notebook and words the finder has no entry for are skipped, so the result
// can be smaller than the list. What is stored is the headword of the entry found, which need not
// be spelled like the word passed in.
int ReaderWindow::addToNotebook(const QStringList& words) {
    user::Notebook* notebook = memory::notebook();
    if (!notebook)
        return 0;
    finder::Finder finder;
    int added = 0;
    {
        // All additions share one transaction and one time stamp. The block ends before the signal
        // is sent, so listeners that read the notebook again do so after the commit.
        Transaction t(notebook->database());
        const qint64 now = platform::clock().now().toMSecsSinceEpoch();
        for (const QString& w : words) {
            if (notebook->contains(w))
                continue;
            const std::optional<finder::Found> f = finder.find(w);
            if (!f)
                continue;
            // Anything found that is not an idiom, word or character is filed under the English
            // dictionary.
            const WindowId window = f->in == finder::FoundIn::Idiom       ? WindowId::IdiomDictionary
                                    : f->in == finder::FoundIn::Word      ? WindowId::WordDictionary
                                    : f->in == finder::FoundIn::Character ? WindowId::CharacterDictionary
                                                                          : WindowId::EnglishDictionary;
            user::NotebookWord word{0, f->headword, memory::keyOf(window), f->pinyin.trimmed(),
                                    memory::meaningOf(f->gloss)};
            // Runs of white space become single spaces before the cut, so the 300 units are spent
            // on text.
            word.example = f->example.simplified().left(300);
            notebook->add(word, now);
            ++added;
        }
        t.commit();
    }
    emit memory::notifier().notebookChanged();
    return added;
}

} // namespace mozhi
