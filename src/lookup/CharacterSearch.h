#pragma once

#include "lookup/NotFound.h"

#include <QString>
#include <optional>

namespace mozhi::characters {

// How a list search shows its rows (the list's third column); what it does when nothing is
// found is its NotFound.
enum ColumnMode { PinyinColumn = 1, RadicalColumn = 2, StrokeCountColumn = 3, WubiColumn = 4 };

struct ListSearch {
    QString statement;
    int columnMode = PinyinColumn;
    NotFound notFound = NotFound::Quiet;
    bool operator==(const ListSearch&) const = default;
};

// The quick search of a typed text, chosen by its first byte: a letter is a pinyin prefix, a
// digit a stroke count, anything else a radical. Nothing for a blank text.
std::optional<ListSearch> quickSearch(const QString& text);
// The retry of a radical search: the characters written as the text itself.
ListSearch characterRetry(const QString& text);
// The list at creation: every character read "yi".
ListSearch startList();

// The main search's fields, in the order of their radio buttons.
enum class Field { Character, Pinyin, Wubi, StrokeSequence, Unicode };
// A main search either shows one entry (by character) or fills the list.
struct MainSearch {
    QString entryStatement; // set for Field::Character
    ListSearch list;        // set for the others
};
// The main search of a trimmed, non-empty text.
MainSearch mainSearch(Field field, const QString& text);

// The entry statements: by code point (list rows), by character.
QString entryByCode(const QString& ucode);
QString entryByCharacter(const QString& character);
// The character a traditional or variant form without a record of its own belongs to
// (hanzi.edt's ziti), asked for a text of one character; nothing for a longer text.
std::optional<QString> formStatement(const QString& text);
// The explanation row of an azi id in hanzi.dbf.
QString explanationById(const QString& id);

// The picker hand-overs.
ListSearch pinyinSyllable(const QString& syllable);
ListSearch wubiPattern(const QString& pattern);
ListSearch strokeSequence(const QString& digits);

// Stroke digits to stroke names: 1 横, 2 竖, 3 撇, 4 捺, 5 折; other characters stay.
QString zhuanbishun(const QString& digits);

// The Wubi picker's LIKE pattern from its four keys: trailing "Z"s become one "%" (any ending),
// an inner "Z" is "_" (exactly one key). Nothing when all four are "Z".
std::optional<QString> wubiKeysPattern(const QString& k1, const QString& k2, const QString& k3, const QString& k4);

// What the value labels show of the current character.
struct CharacterFacts {
    QString title; // the frame title, "汉字: " + the character
    QString radical, pinyin, wubi86, wubi98, code, strokes, strokeDigits;
};
// The basic-information block: the entry of a character whose texts are empty.
QString basicBlock(const CharacterFacts& facts);
// "复制基本信息": the block with the stroke names, and the source line.
QString basicCopy(const CharacterFacts& facts);
// "复制当前词条": the block with the stroke names, the whole entry, and the source line.
QString entryCopy(const CharacterFacts& facts, const QString& entryText);

// The entry of the explanation texts: the basic one, then the detailed one under "≡字义详解≡"
// when there is one; curly double quotes made plain, "——" made " -- ". Empty text falls back
// to the basic-information block.
QString entryText(const QString& jbjs, const QString& xxjs, const CharacterFacts& facts);

// The Wubi code dictionary: a character's codes, and the characters of a code prefix (at most
// 100, by 1986 code). The text goes through the escape rule.
QString wubiOfCharacter(const QString& text);
QString charactersOfWubi(const QString& code);
// One result line: "【汉字】墨  【86版】lfof  【98版】lfof".
QString wubiLine(const QString& zi, const QString& wu86, const QString& wu98);

inline const QString kSource = QStringLiteral("墨知新华字典");
inline const QString kPlaceholderText = QStringLiteral("检索无此汉字");
inline const QString kHelp = QStringLiteral(
    "请在文本框中输入搜索关键字！\r\n可选择以下方式查找：\r\n\r\n汉字：输入汉字可直接找出\r\n拼音：根据拼音查找汉字\r\n"
    "五笔编码：根据五笔编码查找汉字\r\n笔顺：根据书写笔顺查找汉字\r\nunicode：根据unicode编码查找汉字　　");
// The text the dictionary opens with; the number of characters when the content states one.
QString intro(std::optional<qint64> characters);

} // namespace mozhi::characters
