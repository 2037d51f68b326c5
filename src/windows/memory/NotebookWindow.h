#pragma once

#include "user/AnkiPackage.h"
#include "user/Notebook.h"

#include <QAbstractTableModel>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableView;
class QTimer;

namespace mozhi {

// The notebook's words as a table: 词语, 拼音, 释义, 词典, 生词表, 备注.
class NotebookModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setWords(QList<user::NotebookWord> words);
    const user::NotebookWord* wordAt(int row) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<user::NotebookWord> m_words;
};

// 生词本: the words the user starred in the dictionaries, with the lists they named and a note
// each; search, sort, delete; import of a word list; export to an Anki deck or a text table.
class NotebookWindow : public QWidget {
    Q_OBJECT
public:
    explicit NotebookWindow(QWidget* parent = nullptr);

    void refresh();
    QList<qint64> selectedIds() const;
    // Reads the current word (its recordings by its pinyin, else the speech voice).
    void readCurrent();
    void removeSelected();
    void putSelectedOnList(const QString& list);
    void takeSelectedOffList(const QString& list);
    void setNoteOfCurrent(const QString& note);

    // Reads a word list and files each word found in a dictionary into the notebook, on a list
    // when one is named; one message tells what was added and what was not found.
    void importFile(const QString& path, const QString& list);
    // The words shown (the search and list apply) as a deck or a text table; false (and a
    // message) when the file cannot be written.
    bool exportAnki(const QString& path, anki::Cards cards);
    bool exportText(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<anki::Note> notesShown() const;
    void fillLists();
    void openRow(const QModelIndex& index);

    QLineEdit* m_search = nullptr;
    QComboBox* m_list = nullptr;
    QComboBox* m_sort = nullptr;
    QTableView* m_view = nullptr;
    NotebookModel* m_model = nullptr;
};

} // namespace mozhi
