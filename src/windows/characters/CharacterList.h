#pragma once

#include "common/Windows.h"
#include "lookup/NotFound.h"

#include <QString>

namespace mozhi {

// The character dictionary's two entry points, as its index pickers reach it.
class CharacterList {
public:
    virtual ~CharacterList() = default;
    // Fills the list from a statement on hanzi.edt (see characters::ColumnMode and NotFound).
    virtual void showxx(const QString& statement, int columnMode, NotFound notFound) = 0;
    // Puts a text into the quick-search box, which runs its search.
    virtual void setQuickSearch(const QString& text) = 0;
};

// The character dictionary, when it is part of the program.
inline CharacterList* characterDictionary() {
    return windows::get<CharacterList>(WindowId::CharacterDictionary);
}

// The stroke-order window, as the character dictionary hands it a character.
class StrokeOrderViewer {
public:
    virtual ~StrokeOrderViewer() = default;
    // Puts the character into the window's input box and runs its search ("查笔顺").
    virtual void lookUpStrokeOrder(const QString& character) = 0;
};

// The Kangxi window, as its radical picker hands it a radical.
class RadicalReceiver {
public:
    virtual ~RadicalReceiver() = default;
    // Puts the radical into the window's hidden radical box, which lists the radical's characters.
    virtual void handOverRadical(const QString& radical) = 0;
};

} // namespace mozhi
