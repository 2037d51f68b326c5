#pragma once

#include "lookup/WordSearch.h"
#include "store/Database.h"

#include <QWidget>
#include <memory>

class QPlainTextEdit;
class QTabWidget;

namespace mozhi {

class BoundList;

// The classical Chinese dictionary: characters with their classical meanings and classical
// words with their explanations, two lists on "riched.dll"; the chosen row as a short text.
class ClassicalChineseWindow : public QWidget {
    Q_OBJECT
public:
    explicit ClassicalChineseWindow(QWidget* parent = nullptr);
    ~ClassicalChineseWindow() override;

    void shownr(const QString& statement, words::Classical kind);

    // "搜文言字", "搜文言词", "刷新全部", "古书排版".
    void searchCharacters();
    void searchWords();
    void refreshAll();
    void openVerticalLayout();

private:
    bool reopen(BoundList& list, words::Classical kind, const QString& statement, const QList<int>& widths);
    void noResult();

    Database m_riched;
    std::unique_ptr<BoundList> m_characters;
    std::unique_ptr<BoundList> m_words;
    QTabWidget* m_tabs = nullptr;
    QPlainTextEdit* m_memo = nullptr;
};

} // namespace mozhi
