#pragma once

#include "common/WindowTable.h"
#include "lookup/EntryFinder.h"

#include <QFrame>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace mozhi {

// A compact entry of one word, character, idiom or English word, for places that show an entry
// beside something else (the reader's side panel, a pop-up over selected text): the headword,
// its pinyin, the start of the entry (scrollable), a read-aloud button, the notebook's star (only
// with a notebook) and "在词典中打开", which opens the dictionary window at that entry.
class EntryCard : public QFrame {
    Q_OBJECT
public:
    explicit EntryCard(QWidget* parent = nullptr);
    ~EntryCard() override;

    // Looks the text up as a headword (idioms, words, characters, English: lookup/EntryFinder),
    // and traditional text through its simplified form where the dictionaries lack it as
    // written; shows what it finds, or that no dictionary has it. Whether one had it.
    bool showWord(const QString& text);
    // Shows nothing (the placeholder, where one is set).
    void clear();
    // What the card says while it shows no entry.
    void setPlaceholder(const QString& text);

    // The entry shown: its headword as the dictionary has it (empty when none), its pinyin, and
    // what was asked for.
    QString headword() const;
    QString pinyin() const;
    const QString& asked() const { return m_asked; }
    const std::optional<finder::Found>& found() const { return m_found; }
    // The window of the dictionary that has the entry; nothing when none has it.
    std::optional<WindowId> dictionaryWindow() const;

    // Opens the dictionary window at the entry (as the history's double click does); false when
    // there is no entry or its window is not part of the build.
    bool openInDictionary();

    // How traditional text is made simplified: the input forms' conversion (OpenCC) unless set;
    // an empty function goes back to it.
    static void setSimplifier(std::function<QString(const QString&)> simplify);

signals:
    // The user asked for the entry in its dictionary window (before it is opened).
    void openRequested(const QString& headword);
    // The entry shown changed.
    void entryShown(const QString& headword);

private:
    void showStar();
    void toggleStar();
    void read();

    std::unique_ptr<finder::Finder> m_finder;
    std::optional<finder::Found> m_found;
    QString m_asked;
    QLabel* m_headword = nullptr;
    QLabel* m_pinyin = nullptr;
    QLabel* m_source = nullptr;
    QToolButton* m_read = nullptr;
    QToolButton* m_star = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_open = nullptr;
};

} // namespace mozhi
