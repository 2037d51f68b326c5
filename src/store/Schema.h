#pragma once

#include <QString>
#include <QStringList>

namespace mozhi {

class Database;

// The CREATE statements of every content file (content/schema/, built into the program), shared
// by the content builder, the checks and the test fixtures.
namespace schema {

QString script(const QString& fileName);
void create(Database& db, const QString& fileName);
// Table name -> column names, as the schema declares them, in order.
QStringList tables(const QString& fileName);
QStringList columns(const QString& fileName, const QString& table);
// The tables a file must have to be this program's file: all of them but those added after the
// first files were made, whose readers do without them (kangxi.db's facts and text, hanzi.edt's
// forms).
QStringList requiredTables(const QString& fileName);

} // namespace schema
} // namespace mozhi
