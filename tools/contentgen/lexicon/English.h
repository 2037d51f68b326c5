#pragma once

#include "lexicon/Formats.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The parts of the English files ("enci.edt", "enci.dbf") that can be tried on their own.
//
// Entry bodies are written in the shorthand the English window expands: <S C="class">…</S> for
// a span of a class, || for a line break. The classes (styled by encd.css):
//   phonetic  the pronunciation          pos     a part-of-speech or grammar label
//   trans     one Chinese translation    domain  a subject label such as [计]
//   def       one English definition     forms   the word forms
//   tags      stars, core-word and exam lists
//   pinyin    the reading of a Chinese headword, trad its traditional form, sense one sense.
namespace mozhi::contentgen::english {

// Text made safe for a body: HTML special characters escaped, and "C=" and "||" broken up so
// that the window's expansion leaves them as they are.
QString escapeBody(const QString& text);
// <S C="cls">…</S> around already escaped text.
QString span(const QString& cls, const QString& escapedText);

// ECDICT's text with the replacement characters its conversion left: after a number it stood
// for the degree sign, elsewhere it is dropped.
QString repairText(const QString& text);

// ECDICT's phonetic for display: the Cyrillic schwa it often uses (ә) becomes the IPA one (ə),
// the apostrophe becomes the stress mark ˈ.
QString phoneticText(const QString& phonetic);
// ECDICT's word forms ("s:inks/d:inked/0:go/1:p") in Chinese: "复数：inks；过去分词：inked".
QString wordForms(const QString& exchange);
// ECDICT's exam lists ("zk gk cet4") in Chinese: "中考 高考 四级".
QString examLists(const QString& tags);

// One row of ECDICT's stardict table, as far as the entry uses it.
struct EcdictRow {
    QString word;
    QString phonetic;
    QString definition;  // English senses, one per line
    QString translation; // Chinese senses, one per line
    QString tag;
    QString exchange;
    int collins = 0;
    int oxford = 0;
    int bnc = 0;
    int frq = 0;
};
// The entry body of an English headword.
QString ecdictBody(const EcdictRow& row);
// The entry body of a Chinese headword: every CC-CEDICT reading with its senses.
QString cedictBody(const QList<formats::CedictEntry>& entries);

// A candidate of the browsing list.
struct Headword {
    QString word;
    bool marked = false;        // has a frequency rank, a Collins or Oxford mark or an exam list
    bool formsAndSound = false; // has a phonetic and word forms
};
// The browsing list (indexes into headwords): every marked headword; when that gives fewer
// than target, the unmarked plain lower-case words with a phonetic and word forms, shortest
// first, fill it up to target.
QSet<qsizetype> browsingList(const QList<Headword>& headwords, qsizetype target);

// Dictionary order of English headwords: without regard to case, then upper case first.
bool englishBefore(const QString& a, const QString& b);

} // namespace mozhi::contentgen::english
