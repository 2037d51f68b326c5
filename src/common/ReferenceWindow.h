#pragma once

#include "common/Memory.h"
#include "common/Windows.h"

#include <QList>
#include <QWidget>
#include <optional>

class QAction;
class QTimer;
class QToolBar;

namespace mozhi {

// What every reference window shares: its current headword, its companions (closed with it),
// a hook for the first activation, and the program's memory: each entry the user is shown goes
// into the history, Alt+Left and Alt+Right go back and forward through the lookups of every
// window, and Ctrl+D stars the entry into the notebook (or takes it out).
class ReferenceWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReferenceWindow(QWidget* parent = nullptr);

    const QString& currentHeadword() const { return m_entry.headword; }
    const EntryFacts& currentEntry() const { return m_entry; }

    // Shows the entry a reference of this window's own names (from setCurrentEntry); false
    // where the window has none such, and the entry is looked up by its headword instead.
    virtual bool showEntryByRef(const QString& ref) {
        Q_UNUSED(ref);
        return false;
    }

    QAction* backAction() const { return m_back; }
    QAction* forwardAction() const { return m_forward; }
    QAction* starAction() const { return m_star; }

protected:
    // The entry shown: remembered once the window is on the screen with it (an entry set while
    // the window is hidden, as at its making, is not something the user looked at).
    void setCurrentHeadword(const QString& headword, const QString& pinyin = {}, const QString& gloss = {});
    void setCurrentEntry(const EntryFacts& entry);
    // Windows closed (hidden) with this one, when they are showing.
    void addCompanion(WindowId id) { m_companions << id; }
    // Runs once, the first time the window is activated.
    virtual void firstActivation() {}

public:
    // An entry asked for from elsewhere (the history, 查全部, an entry card) is what the window
    // shows when it first comes up: its first activation then leaves the entry in place.
    void entryAskedFor() { m_activated = true; }

protected:
    // Puts back, forward and the star at the end of a tool bar.
    void addMemoryTools(QToolBar* tools);

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    WindowId ownId() const;
    void remember();
    void showStar();
    void showTrail();

    EntryFacts m_entry;
    QList<WindowId> m_companions;
    bool m_activated = false;
    QTimer* m_remember = nullptr;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
    QAction* m_star = nullptr;
    std::optional<bool> m_starDrawn; // what the star shows
};

} // namespace mozhi
