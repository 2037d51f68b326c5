/*
 * Turns strokes drawn on a pad into a row of candidate buttons and hands the picked character to
 * the character dictionary. Each change of the ink runs recognise(), which rewrites the texts of a
 * fixed set of buttons; a click reads the text back from its button and passes it to choose().
 * choose() has the dictionary list the character, then moves or hides this window so that the
 * entry stays in view. checkModel() runs on showing and before each recognition, and decides
 * whether the row or a message is on display.
 */
#include "windows/characters/HandwritingInputWindow.h"

#include "common/Action.h"
#include "common/Widgets.h"
#include "lookup/CharacterSearch.h"
#include "windows/characters/CharacterList.h"
#include "windows/characters/HandwritingPad.h"
#include "windows/characters/PickerGrid.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace mozhi {

namespace {

constexpr int kPadSide = 300;
constexpr int kCandidateSide = 36;
// zinnia is asked for more than the row shows: a few of its answers may fall outside GBK.
constexpr int kAsked = 3 * handwriting::kCandidates;
// Between the pad moved aside and the entry.
constexpr int kGap = 8;

} // namespace

// All three rectangles must share one coordinate system. Example: a 400x432 window at (100, 100),
// a 500x300 area at (300, 200) and a 1920x1080 screen at the origin. They overlap, so the right
// side is tried first: x = 799 + 1 + 8 = 808, y stays 100, and (808, 100) fits.
std::optional<QPoint> handwriting::asidePosition(const QRect& window, const QRect& keepClear, const QRect& screen) {
    if (!window.intersects(keepClear))
        return window.topLeft();
    // QRect::bottom() is top + height - 1, hence the + 1 here and below. The inner max keeps the
    // upper bound from falling under the lower one when the window is taller than the screen,
    // which std::clamp does not allow.
    const int y = std::clamp(window.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - window.height()));
    const int x =
        std::clamp(window.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - window.width()));
    const QPoint places[] = {{keepClear.right() + 1 + kGap, y},
                             {keepClear.left() - kGap - window.width(), y},
                             {x, keepClear.bottom() + 1 + kGap},
                             {x, keepClear.top() - kGap - window.height()}};
    // A window larger than the screen, or a null screen rectangle, fails contains() at every place
    // and ends in nullopt.
    for (const QPoint& at : places) {
        const QRect moved(at, window.size());
        if (screen.contains(moved) && !moved.intersects(keepClear))
            return at;
    }
    return std::nullopt;
}

HandwritingInputWindow::HandwritingInputWindow(QWidget* parent, std::unique_ptr<HandwritingRecogniser> recogniser)
    : QDialog(parent), m_recogniser(recogniser ? std::move(recogniser) : handwriting::zinnia()) {
    pickergrid::preparePicker(this, QStringLiteral("fshouxie"), QStringLiteral("手写输入"), {400, 432});
    enterOnlyWhereGiven(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(10, 10, 10, 8);

    m_pad = new HandwritingPad(this);
    m_pad->setFixedSize(kPadSide, kPadSide);
    // Undo and clear also emit inkChanged, so the candidates follow them without further wiring.
    onAction(m_pad, &HandwritingPad::inkChanged, this, &HandwritingInputWindow::recognise);
    root->addWidget(m_pad, 0, Qt::AlignHCenter);

    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("candidateRow"));
    m_row->setFixedHeight(kCandidateSide);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (int i = 0; i < handwriting::kCandidates; ++i) {
        auto* b = new QPushButton(m_row);
        b->setObjectName(QStringLiteral("candidate%1").arg(i));
        b->setFixedSize(kCandidateSide, kCandidateSide);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press a candidate.
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        b->setToolTip(QStringLiteral("单击查字典，双击同时复制"));
        QFont f = b->font();
        f.setPixelSize(22);
        b->setFont(f);
        b->setEnabled(false);
        b->installEventFilter(this);
        // The text is read at the click, not captured here, because recognise() gives the same
        // button a new character after each stroke.
        onAction(b, &QPushButton::clicked, this, [this, b] {
            if (!b->text().isEmpty())
                choose(b->text());
        });
        row->addWidget(b);
        // The position in this list is the candidate's rank; recognise() relies on it.
        m_buttons << b;
    }
    root->addWidget(m_row);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("modelMessage"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: red"));
    m_message->hide();
    root->addWidget(m_message);

    auto* tools = new QHBoxLayout;
    QPushButton* undo = namedButton(QStringLiteral("退一笔"), QStringLiteral("undoButton"), this);
    QPushButton* clear = namedButton(QStringLiteral("重写"), QStringLiteral("clearButton"), this);
    for (QPushButton* b : {undo, clear})
        b->setAutoDefault(false);
    onAction(undo, &QPushButton::clicked, m_pad, &HandwritingPad::undo);
    onAction(clear, &QPushButton::clicked, m_pad, &HandwritingPad::clear);
    auto* hint = new QLabel(QStringLiteral("单击候选字查字典，双击同时复制"), this);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setEnabled(false); // drawn in the skin's quiet text colour
    tools->addWidget(hint);
    tools->addStretch(1);
    tools->addWidget(undo);
    tools->addWidget(clear);
    root->addLayout(tools);
}

HandwritingInputWindow::~HandwritingInputWindow() = default;

// Does nothing when there is no character dictionary.
void HandwritingInputWindow::choose(const QString& character) {
    if (CharacterList* list = characterDictionary()) {
        // The character itself, as the radical search's retry finds it: one row, its entry shown.
        const characters::ListSearch s = characters::characterRetry(character);
        list->showxx(s.statement, s.columnMode, s.notFound);
        // The entry just shown is what the user looks at next: the pad (a dialog of the
        // dictionary, so above it) must not cover it.
        auto* dictionary = dynamic_cast<QWidget*>(list);
        QWidget* entry = dictionary ? dictionary->findChild<QWidget*>(QStringLiteral("GroupBox3")) : nullptr;
        if (entry && entry->isVisible() && isVisible()) {
            // Global coordinates, to match frameGeometry() and the screen's area.
            const QRect keepClear(entry->mapToGlobal(QPoint(0, 0)), entry->size());
            const QRect area = screen() ? screen()->availableGeometry() : QRect();
            if (const std::optional<QPoint> at = handwriting::asidePosition(frameGeometry(), keepClear, area))
                move(*at); // a window's move() places its frame
            else
                hide();
        }
    }
}

void HandwritingInputWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    checkModel();
}

bool HandwritingInputWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* b = qobject_cast<QPushButton*>(watched);
        if (b && m_buttons.contains(b) && !b->text().isEmpty() &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // Usually the first click of the pair has handed the character over already; handing
            // it over again costs one lookup and does not depend on how the pair is reported.
            QGuiApplication::clipboard()->setText(b->text());
            runAction([this, b] { choose(b->text()); });
            // Consumed, since a QPushButton treats a double click as another press and its release
            // would emit clicked once more.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool HandwritingInputWindow::checkModel() {
    const bool ready = m_recogniser->ready();
    if (!ready && m_message->isHidden()) {
        m_message->setText(QStringLiteral("找不到或无法读取手写识别模型，不能识别手写汉字。\n请安装 "
                                          "tegaki-zinnia-simplified-chinese 软件包（模型文件：%1）。")
                               .arg(m_recogniser->source()));
    }
    // The message is hidden exactly when the model is ready, so equality means the display is
    // already right. isHidden() is used because it reports the label's own flag, even while the
    // window is not yet shown.
    if (m_message->isHidden() != ready) {
        m_row->setVisible(ready);
        m_message->setVisible(!ready);
        // Placed now, not on the next turn of the event loop: the window is already showing.
        layout()->activate();
    }
    return ready;
}

void HandwritingInputWindow::recognise() {
    // Cleared first, so that empty ink or an unready model blanks the row below.
    m_candidates.clear();
    // More answers than buttons are requested because gbkOnly() drops non-GBK characters and
    // repeats, then keeps the best in order.
    if (checkModel() && !m_pad->ink().isEmpty())
        m_candidates = handwriting::gbkOnly(m_recogniser->recognise(m_pad->ink(), m_pad->size(), kAsked),
                                            handwriting::kCandidates);
    // With three candidates, buttons 0 to 2 get a character and the rest are emptied and disabled.
    for (int i = 0; i < m_buttons.size(); ++i) {
        const bool used = i < m_candidates.size();
        m_buttons[i]->setText(used ? m_candidates[i] : QString());
        m_buttons[i]->setEnabled(used);
    }
}

} // namespace mozhi
