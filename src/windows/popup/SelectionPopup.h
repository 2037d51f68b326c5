#pragma once

#include "lookup/EntryFinder.h"
#include "lookup/SelectionRoute.h"

#include <QFrame>
#include <memory>

class QLabel;
class QListWidget;
class QTimer;

namespace mozhi {

class EntryCard;

// 取词: a small frameless pop-up near the mouse with what a text selected or copied in another
// program is: one character, a word or idiom, or an English word shows its entry (the entry
// card: read-aloud, the notebook's star, 在词典中打开); Chinese text longer than a word is cut
// into its words, each with its pinyin and a short gloss, the first shown below. It closes on
// Escape, and once the mouse has left it.
class SelectionPopup : public QFrame {
    Q_OBJECT
public:
    explicit SelectionPopup(QWidget* parent = nullptr);
    ~SelectionPopup() override;

    // Looks the selection up and shows the pop-up at pos (kept on the screen); false, and nothing
    // shown, when there is nothing to look up.
    bool showFor(const QString& selection, const QPoint& pos);
    const selection::Route& route() const { return m_route; }
    EntryCard* card() const { return m_card; }
    // The rows of a text's words ("word\tpinyin\tgloss"), empty for a single entry.
    QStringList wordRows() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void fillWords(const QString& text);
    void placeAt(const QPoint& pos);
    // Closes the pop-up once the mouse has stayed away from it a while, entered or not.
    void watchMouse();

    selection::Route m_route;
    std::unique_ptr<finder::Finder> m_finder;
    QLabel* m_note = nullptr;
    QListWidget* m_words = nullptr;
    EntryCard* m_card = nullptr;
    QTimer* m_closing = nullptr;
    QTimer* m_away = nullptr; // watches the mouse while the pop-up is up
    int m_awayTicks = 0;
};

} // namespace mozhi
