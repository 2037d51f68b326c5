#pragma once

#include "common/Windows.h"

#include <QList>
#include <QWidget>

namespace mozhi {

// What every reference window shares: its current headword, its companions (closed with it),
// and a hook for the first activation.
class ReferenceWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReferenceWindow(QWidget* parent = nullptr);

    const QString& currentHeadword() const { return m_headword; }

protected:
    void setCurrentHeadword(const QString& headword) { m_headword = headword; }
    // Windows closed (hidden) with this one, when they are showing.
    void addCompanion(WindowId id) { m_companions << id; }
    // Runs once, the first time the window is activated.
    virtual void firstActivation() {}

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_headword;
    QList<WindowId> m_companions;
    bool m_activated = false;
};

} // namespace mozhi
