#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace mozhi::contentgen::lit {

// One row of the classical dictionary: a character or word and its text.
struct ClassicalEntry {
    QString a;
    QString b;
};

// A quotation from a classical work in the detailed explanations: "text--《work》" or
// "text--author《work》".
bool isQuotation(const QString& line);
// The classical character entry of one character of char_common_detail.json: its detailed
// explanation (the origin of the character, its senses and the quotations that show them, the
// quotations indented), for characters whose explanation quotes classical works.
std::optional<ClassicalEntry> classicalCharacter(const QJsonObject& entry);
// The classical words of one character: the glossed words of its "又如：词(释义)；…" lists that
// contain the character, and its embedded "【词】释义" entries.
QList<ClassicalEntry> classicalWords(const QJsonObject& entry);
// The glossed items of one "又如：" line.
QList<ClassicalEntry> parseAlsoList(const QString& line, const QString& headChar);

} // namespace mozhi::contentgen::lit
