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

// Reads a whole UTF-8 (or UTF-16 with BOM) text file; throws std::runtime_error when missing.
QString readText(const QString& path);
// Reads a bzip2-compressed text file through the bzip2 tool.
QString readBzip2(const QString& path);

} // namespace mozhi::contentgen
