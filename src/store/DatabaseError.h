#pragma once

#include <QString>
#include <stdexcept>

namespace mozhi {

// The one error type of the store. Windows do not catch it: every user action runs through one
// helper (common/Action.h) that shows its message in an error box and ends the action there.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// Where an error goes that no user action carries, such as a list view fetching its next rows on
// its own. Without a sink the message is logged.
using DatabaseErrorSink = void (*)(const DatabaseError&) noexcept;
void setDatabaseErrorSink(DatabaseErrorSink sink);
void reportDatabaseError(const DatabaseError& error) noexcept;

} // namespace mozhi
