#pragma once

#include "common/TextReader.h"
#include "windows/reader/ReaderView.h"

#include <QList>
#include <QSet>
#include <QThreadPool>
#include <QWidget>
#include <atomic>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QTableWidget;

namespace mozhi {

class EntryCard;

// The reader: a text pasted, opened from a file or handed over by another window, cut into words
// by the dictionaries (off the interface thread; the view fills as the pieces come), shown with
// pinyin over the words; a click shows the word's entry in the side panel, a double click opens
// its dictionary; "生词" collects the words of the text that are not in the notebook.
class ReaderWindow : public QWidget, public TextReader {
    Q_OBJECT
public:
    explicit ReaderWindow(QWidget* parent = nullptr);
    ~ReaderWindow() override;

    void readText(const QString& text, const QString& title) override;
    // Reads a text file (UTF-8, UTF-16 or GBK); a file that is no text, or too large, is turned
    // away with one message. Whether it was read.
    bool openFile(const QString& path);
    // The clipboard's text, as a new text.
    void pasteText();

    ReaderView* view() const { return m_view; }
    EntryCard* card() const { return m_card; }
    // Whether pieces of the text are still to come.
    bool isSegmenting() const { return m_segmenting; }

    // Font size steps (Ctrl+wheel, Ctrl+plus and minus); 0 goes back to the default size.
    void zoom(int steps);

    // The words of the text (headwords the dictionaries have) that are not in the notebook, the
    // most frequent first, with their pinyin; characters alone only when asked for.
    struct Unknown {
        QString word;
        QString pinyin;
        int count = 0;
    };
    QList<Unknown> unknownWords(bool characters) const;
    // Opens the list of those words, to put them into the notebook in one step.
    void collectUnknownWords();
    // Puts the words into the notebook (those there already are left as they are), each under the
    // dictionary that has it; how many were added.
    int addToNotebook(const QStringList& words);

signals:
    // The last pieces of the text are shown.
    void textShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Job;
    void buildTools();
    void startSegmenting();
    void showChunks(const std::shared_ptr<Job>& job);
    void segmentingDone();
    void showPiece(int index);
    void openPiece(int index);
    void readNotebook();
    void fillUnknownList();
    void showStatus();

    std::shared_ptr<Job> m_job;
    QThreadPool m_pool;
    bool m_segmenting = false;
    QString m_title;
    QString m_folder; // where the file dialog opens
    QSet<QString> m_notebookWords;
    ReaderView* m_view = nullptr;
    EntryCard* m_card = nullptr;
    QComboBox* m_ruby = nullptr;
    QCheckBox* m_tones = nullptr;
    QCheckBox* m_sandhi = nullptr;
    QLabel* m_status = nullptr;
    QDialog* m_unknown = nullptr;
    QTableWidget* m_unknownList = nullptr;
    QCheckBox* m_unknownCharacters = nullptr;
};

} // namespace mozhi
