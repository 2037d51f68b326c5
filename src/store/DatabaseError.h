#pragma once

#include <QString>

#include <stdexcept>

namespace mozhi {

// The one error type of the store. Windows do not catch it: the application's event dispatch
// shows its message in an error box and the user action ends there.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace mozhi
