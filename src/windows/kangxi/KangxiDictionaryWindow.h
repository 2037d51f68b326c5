#pragma once

#include "common/CrossLookup.h"
#include "common/ReferenceWindow.h"
#include "store/Database.h"
#include "windows/characters/CharacterList.h"

#include <memory>

class QLineEdit;

namespace mozhi {

class BoundList;
class WebView;

// The Kangxi dictionary: the local index of its characters (Unicode, with characters beyond
// GBK), searched by character or by Kangxi radical; the chosen character's page in a web view.
class KangxiDictionaryWindow : public ReferenceWindow, public RadicalReceiver, public LookupTarget {
    Q_OBJECT
public:
    explicit KangxiDictionaryWindow(QWidget* parent = nullptr);
    ~KangxiDictionaryWindow() override;

    // "查找汉字", "部首检索", "刷新全部".
    void searchCharacter();
    void showRadicalPicker();
    void refreshAll();
    void handOverRadical(const QString& radical) override;
    // Another window hands a character over (going back to it): searched as typed.
    void searchFromOutside(const QString& text) override;

    // The page address of an index entry; empty when no site serves it.
    static QString entryPage(const QString& id);

private:
    void reopen(const QString& sql, const QVariantList& params = {});
    void radicalBoxChanged(const QString& radical);
    // The heading and page of an entry; the heading statement differs between a move of the
    // current row and a click.
    void showEntry(const QString& id, bool clicked);
    void showHeading(const QString& id, bool clicked);

    Database m_db;
    bool m_withFacts = false; // the file has the facts table (simplified input finds its headword)
    bool m_withForms = false; // the file has the forms table (清 finds 淸)
    std::unique_ptr<BoundList> m_list;
    QLineEdit* m_search = nullptr;
    QLineEdit* m_radical = nullptr;
    QLineEdit* m_heading = nullptr;
    WebView* m_web = nullptr;
};

} // namespace mozhi
