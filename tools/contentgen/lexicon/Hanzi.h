#pragma once

#include "lexicon/Formats.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The parts of the character files ("hanzi.edt", "hanzi.dbf") that can be tried on their own.
namespace mozhi::contentgen::hanzi {

// A character that GBK encodes in two bytes and that is an ideograph (CJK unified or
// compatibility ideographs, and 〇).
bool isGbkHanzi(char32_t cp);
// All of them: the characters of GB 2312 in its order (the common ones by pinyin, then the
// others by radical), then the rest in GBK code order.
QList<char32_t> gbkHanzi();

// The readings of a Unihan reading value, in order, without duplicates: "mò", the
// "page.position:reading,reading" items of kXHC1983 and kHanyuPinyin, or a list of them.
QStringList unihanReadings(const QString& value);

// The readings a character is listed under, most common first: pinyin-pro's order with the
// readings of the 现代汉语词典 (kXHC1983) that it lacks; a character pinyin-pro does not know
// takes kMandarin first, then kXHC1983, then the other sources.
QStringList selectReadings(const QStringList& pinyinPro, const QStringList& xhc1983, const QStringList& mandarin,
                           const QStringList& others);

// The radical a character is filed under: the modern radical of cnchar where it has one,
// otherwise the radical of kRSUnicode (a simplified radical where the value marks one with ').
QString radicalFor(const QString& cncharRadical, const QString& rsUnicode, const QHash<QString, QString>& radicals);

// Repairs the stray symbols of the scraped explanations (§ ♂ ◇ for lost punctuation, the
// small-form commas) and trims the text.
QString cleanExplanation(QString text);

// Basic (by reading) and detailed explanations of one character of char_common_detail.json.
struct Explanation {
    QString basic;
    QString detailed;
};
Explanation commonExplanation(const QJsonObject& entry);

// A sense of the jingmo character set that says nothing: empty, "义未详。" (with or without its
// "使用频率不高。"), or a lone circled number ("①。").
bool isPlaceholder(const QString& text);

// The set's half-width , ; : ? ! made full-width where they stand beside Chinese text (a comma
// between digits stays).
QString widenPunctuation(const QString& text);

// The explanations of one character of the jingmo set (characters_N.json), in the form of the
// common file's: the basic text by reading ("【sù】", a bracketed note on the character's origin
// unnumbered, then the senses numbered, each with its part of speech, its cross-reference
// (同“懑”, 通“促”, 见“胳膊”) and its example); the detailed text by reading, each sense followed
// by its quotations ("text--book") and its words ("又如：觊幸(希望能侥幸得到)；…"). Placeholder
// senses and quotations without text are left out and counted.
struct SetExplanation {
    Explanation text;
    int droppedSenses = 0;
    int droppedQuotations = 0;
    bool ownSenses = false; // a sense with text, quotations or words, not only a cross-reference
};
SetExplanation setExplanation(const QJsonObject& entry);

// The traditional and variant forms of a character as one line of its entry,
// "【繁体】覬　【异体】闚"; the character itself is never listed; empty when there are none.
QString formsLine(const QString& character, const QString& traditional, const QString& variants);

// The explanation of a character without a Chinese one: a note on its simplified form, and
// the English glosses of CC-CEDICT (by reading) or else of Unihan, marked as English.
QString glossExplanation(const QString& simplifiedForm, const QList<formats::CedictEntry>& cedict,
                         const QString& unihanDefinition);

// The animation flag of the hanzi-writer data of a character: the number of strokes the
// animation draws, empty when it draws none.
QString animationFlag(const QJsonObject& writerData);

} // namespace mozhi::contentgen::hanzi
