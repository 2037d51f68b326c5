/*
 * Collects a string of the digits 1 to 5, typed, pasted or appended by the five stroke buttons,
 * and searches again whenever it changes. Each way ends in the box's textChanged signal, so
 * strokesChanged() is the one place that starts a search, and the dictionary's list follows the
 * sequence as it grows.
 */
#include "windows/characters/StrokeSequenceSearchWindow.h"

#include "common/Action.h"
#include "common/Widgets.h"
#include "lookup/CharacterSearch.h"
#include "windows/characters/CharacterList.h"
#include "windows/characters/PickerGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace mozhi {

StrokeSequenceSearchWindow::StrokeSequenceSearchWindow(QWidget* parent) : QDialog(parent) {
    pickergrid::preparePicker(this, QStringLiteral("fbshun"), QStringLiteral("按书写笔顺查找汉字"), {420, 150});
    enterOnlyWhereGiven(this);
    auto* root = new QVBoxLayout(this);
    m_strokes = new QLineEdit(this);
    m_strokes->setObjectName(QStringLiteral("strokeBox"));
    // Pasted text obeys the same rule as typed keys.
    m_strokes->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-5]*")), m_strokes));
    m_strokes->installEventFilter(this);
    onAction(m_strokes, &QLineEdit::textChanged, this, &StrokeSequenceSearchWindow::strokesChanged);
    root->addWidget(m_strokes);

    auto* row = new QHBoxLayout;
    const struct {
        const char* caption;
        const char* hint;
        char digit;
    } strokes[] = {{"一", "横", '1'}, {"丨", "竖", '2'}, {"丿", "撇", '3'}, {"丶", "捺", '4'}, {"┐", "折", '5'}};
    for (const auto& s : strokes) {
        QPushButton* b =
            namedButton(QString::fromUtf8(s.caption), QStringLiteral("stroke%1").arg(QLatin1Char(s.digit)), this);
        b->setToolTip(QString::fromUtf8(s.hint));
        // Buttons in a QDialog are auto-default, so Enter could otherwise press one and append its
        // digit.
        b->setAutoDefault(false);
        const QChar digit = QLatin1Char(s.digit);
        // setText() emits textChanged as typing does, so a click searches at once: "12" and the
        // third button give "123".
        onAction(b, &QPushButton::clicked, this, [this, digit] { m_strokes->setText(m_strokes->text() + digit); });
        row->addWidget(b);
    }
    root->addLayout(row);
    auto* note = new QLabel(
        QStringLiteral("说明：此功能可以根据写字的笔顺(1横2竖3撇4点5折)进行检索汉字．点击或直接输入均可．"), this);
    note->setWordWrap(true);
    root->addWidget(note);
}

bool StrokeSequenceSearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_strokes && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true swallows the key, so Delete, the arrows, Tab and Enter do not reach the
        // box either; a wrong digit is taken back with Backspace.
        const bool accepted = (key >= Qt::Key_1 && key <= Qt::Key_5) || key == Qt::Key_Backspace;
        return !accepted;
    }
    return QDialog::eventFilter(watched, event);
}

void StrokeSequenceSearchWindow::strokesChanged(const QString& text) {
    const QString t = text.trimmed();
    // Emptying the box starts no search, so the dictionary keeps the list of the last sequence.
    if (t.isEmpty())
        return;
    if (CharacterList* list = characterDictionary()) {
        const characters::ListSearch s = characters::strokeSequence(t);
        list->showxx(s.statement, s.columnMode, s.notFound);
    }
}

} // namespace mozhi
