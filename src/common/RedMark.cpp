#include "common/RedMark.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace mozhi {

QList<int> RearchAndReplace(QTextEdit* view, const QString& word, const QString& replacement) {
    QList<int> positions;
    if (word.isEmpty())
        return positions;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTextDocument* doc = view->document();
    QTextCursor found = doc->find(word, 0);
    while (!found.isNull()) {
        positions << found.selectionStart();
        QTextCharFormat red = found.charFormat();
        red.setForeground(Qt::red);
        // The search ignores case: putting the word back as the caller typed it would change the
        // entry's own letters ("Tian" into "tian"). A replacement that is the word itself keeps
        // the text that was found and only colours it.
        const QString foundText = found.selectedText();
        found.insertText(replacement.compare(word, Qt::CaseInsensitive) == 0 ? foundText : replacement, red);
        found = doc->find(word, found.position());
    }
    QApplication::restoreOverrideCursor();
    return positions;
}

} // namespace mozhi
