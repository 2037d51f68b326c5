#pragma once

#include <QString>
#include <QStringList>

namespace mozhi::contentgen {

// Traditional to simplified Chinese through OpenCC's t2s configuration (one converter for the
// run; OpenCC is not cheap to load).
QString toSimplified(const QString& text);
// Many short texts with one call of the converter (one by one if the batch does not split back).
QStringList toSimplifiedAll(const QStringList& texts);

// Pinyin with tone marks ("yī xīn") to toneless ASCII syllables with ü as v ("yi xin").
QString toneless(const QString& pinyin);

// A text as it reads, where a source left web markup in it: line-break and paragraph tags become
// line breaks (the text's own kind: CR LF where it has them), the tags of emphasis, spans, fonts,
// links and lists go and their text stays, and the common character entities are written out.
// Anything else in angle brackets (a "<" in a sentence) is left as it is.
QString withoutMarkup(const QString& text);

// Reads a whole UTF-8 (or UTF-16 with BOM) text file; throws std::runtime_error when missing.
QString readText(const QString& path);
// Reads a bzip2-compressed text file through the bzip2 tool.
QString readBzip2(const QString& path);

} // namespace mozhi::contentgen
