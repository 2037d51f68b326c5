#pragma once

#include <QString>
#include <QStringList>

class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace mozhi {

// The shape of the small two-list windows (synonyms and antonyms, classical Chinese): a row of
// buttons at the top right, two tabs of lists in a frame on the left, and in a frame on the
// right a plain-text view the user may type into (nothing typed is kept).
struct TabbedLists {
    QList<QPushButton*> buttons;    // "Button1", "Button2", ...
    QTabWidget* tabs = nullptr;     // "PageControl1"
    QPlainTextEdit* memo = nullptr; // "Memo1"
};

TabbedLists buildTabbedLists(QWidget* window, const QStringList& buttonCaptions, const QString& frameTitle,
                             const QStringList& tabCaptions, const QList<QWidget*>& lists);

} // namespace mozhi
