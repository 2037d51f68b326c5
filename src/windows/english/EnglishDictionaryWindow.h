#pragma once

#include "common/CrossLookup.h"
#include "common/ReferenceWindow.h"
#include "lookup/EnglishSearch.h"
#include "lookup/NotFound.h"

class QAction;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace mozhi {

class BackgroundSearch;
class LinkLabel;
class ResultList;
class WebView;

// The English–Chinese / Chinese–English dictionary: type-ahead and four quick-search modes over
// "enci.edt"/"enci.dbf" on the direct path; each entry is written as a small page into one of six
// rotating files in "html/" and shown in the web view.
class EnglishDictionaryWindow : public ReferenceWindow, public LookupTarget {
    Q_OBJECT
public:
    explicit EnglishDictionaryWindow(QWidget* parent = nullptr);
    ~EnglishDictionaryWindow() override;

    // The two-file fill (short English text) and the fill from the full file alone.
    void showxx(const QString& statement, NotFound mode);
    void showxx2(const QString& statement, NotFound mode);
    void showeno(NotFound mode);
    // Builds, writes and shows the entry page of the headword the statement selects.
    void shownr(const QString& statement);
    void searchFromOutside(const QString& text) override;

    // "查找": the quick search in the chosen mode.
    void search();

    const QString& currentWord() const { return currentHeadword(); }
    const QString& currentNumber() const { return m_number; }
    int pageCounter() const { return m_counter; }
    // The maker's detailed page of the current word (empty with no server set).
    QString detailAddress() const;

private:
    void buildSearchFrames(QHBoxLayout* top);
    void buildEntryMenu();
    void typeAhead(const QString& text);
    bool fill(const QString& statement, NotFound mode, bool twoFiles);
    void showFound(const english::ListFill& found, NotFound mode);
    // Searches a trimmed text with the fill its script and length call for.
    bool searchText(const QString& statement, const QString& text, NotFound mode);
    void showRow(int row, bool clicked);
    void copyEntry();
    // Writes the page file whole; false (after the error box) when it cannot be created.
    bool writePage(const QString& file, const QString& text);

    QRadioButton* m_start = nullptr;
    QRadioButton* m_end = nullptr;
    QRadioButton* m_exact = nullptr;
    QRadioButton* m_fuzzy = nullptr;
    QLineEdit* m_eso = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QTableView* m_list = nullptr;
    ResultList* m_model = nullptr;
    QGroupBox* m_entryFrame = nullptr;
    WebView* m_web = nullptr;
    QAction* m_detailItem = nullptr;
    LinkLabel* m_label2 = nullptr;

    QString m_searchWord;
    QString m_number;
    int m_counter = 0;
    QString m_pagesFolder; // where the entry pages are written, decided at the first one
    bool m_filling = false;
    BackgroundSearch* m_background = nullptr;
};

} // namespace mozhi
