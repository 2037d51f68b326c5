#pragma once

#include "site/SitePages.h"

#include <QString>

// The pages of the local site, each from validated parameters only (SitePages.cpp checks them).
// A record that does not exist is a 404 page.
namespace mozhi::site::pages {

// Dictionaries of characters, idioms, words and poems.
Page character(const QString& code);
Page idiom(int id);
Page word(int id);
Page poem(int id);
Page author(const QString& name);

// English: one headword's entry, and the word-by-word gloss of a text.
Page english(const QString& word);
Page gloss(const QString& text);

// A text's characters each with its reading in its sentence, and all its readings, as JSON
// (tone: "symbol" for marks, "num" for numbers, "none").
Page pinyin(const QString& text, const QString& tone);

// Characters of the stroke-order animation and of the Kangxi dictionary.
Page strokeOrder(char32_t codePoint);
Page strokeOrderScript();
Page kangxi(int id);
// A glyph picture of the Kangxi dictionary's text, by its number.
Page kangxiGlyph(int number);

// What the program holds and where it comes from.
Page about();

} // namespace mozhi::site::pages
