/*
 * Sets a window's name, title and icon, then gives it a root column with the search row in place
 * and an empty button row that the caller fills and adds last.
 */
#include "windows/memory/MemoryWindowFrame.h"

#include <QIcon>
#include <QLabel>

namespace mozhi {

MemoryWindowFrame frameMemoryWindow(QWidget* window, const QString& objectName, const QString& title,
                                    const QString& searchName, const QString& placeholder) {
    window->setObjectName(objectName);
    window->setWindowTitle(title);
    window->setWindowIcon(QIcon(QStringLiteral(":/images/mozhi.png")));
    MemoryWindowFrame f;
    f.root = new QVBoxLayout(window);
    f.top = new QHBoxLayout;
    f.search = new QLineEdit(window);
    f.search->setObjectName(searchName);
    f.search->setPlaceholderText(placeholder);
    f.search->setClearButtonEnabled(true);
    f.top->addWidget(new QLabel(QStringLiteral("搜索："), window));
    f.top->addWidget(f.search, 1);
    f.root->addLayout(f.top);
    // Not in root yet: the list has to go in between, or the buttons would stand above it.
    f.buttons = new QHBoxLayout;
    return f;
}

} // namespace mozhi
