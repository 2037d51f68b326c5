#pragma once

#include "common/Action.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace mozhi {

// The shape the history and notebook windows share: a search box on top (with more controls
// beside it), the list, and a row of buttons below.
struct MemoryWindowFrame {
    QVBoxLayout* root = nullptr;
    QHBoxLayout* top = nullptr; // the search box is in it; more may follow
    QLineEdit* search = nullptr;
    QHBoxLayout* buttons = nullptr; // added under whatever root holds when the caller has filled it

    // A button in the row, its click an action of the window.
    template <typename Slot> QPushButton* button(QWidget* window, const QString& text, const QString& name, Slot slot) {
        auto* b = new QPushButton(text, window);
        b->setObjectName(name);
        onAction(b, &QPushButton::clicked, window, slot);
        buttons->addWidget(b);
        return b;
    }
};

// Names and titles the window, and makes its search box (named searchName) on top; the caller
// adds its list to root, then fills buttons and adds it with root->addLayout(frame.buttons).
MemoryWindowFrame frameMemoryWindow(QWidget* window, const QString& objectName, const QString& title,
                                    const QString& searchName, const QString& placeholder);

} // namespace mozhi
