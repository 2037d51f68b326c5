#pragma once

#include "store/DatabaseError.h"

#include <QObject>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace mozhi {

// Every user action (a button, a menu item, a box, a list, a timer) runs through here. A database
// error ends the action with the store's message in an error box. The catch has to sit inside the
// slot: an exception must not unwind through Qt's signal machinery or its event handlers, whose
// frames carry no cleanup for it (Debian builds those libraries without exception tables).
void reportActionError(const DatabaseError& error) noexcept;

template <typename Action> void runAction(Action&& action) noexcept {
    try {
        std::forward<Action>(action)();
    } catch (const DatabaseError& e) {
        reportActionError(e);
    }
}

// Where an error of a window's own activation goes: the box the first time, only the log while the
// same error comes back. Closing the box activates the window again, and a window that reloads on
// activation would otherwise bring the box back for ever.
void reportActivationError(QObject* window, const DatabaseError& error) noexcept;
void activationSucceeded(QObject* window) noexcept;

// For work a window does when it is activated rather than on a user's action.
template <typename Work> void runOnActivation(QObject* window, Work&& work) noexcept {
    try {
        std::forward<Work>(work)();
        activationSucceeded(window);
    } catch (const DatabaseError& e) {
        reportActivationError(window, e);
    }
}

namespace detail {

template <typename F, typename Tuple, std::size_t... I> constexpr bool invocableWith(std::index_sequence<I...>) {
    return std::is_invocable_v<F, std::tuple_element_t<I, Tuple>...>;
}

// The longest leading part of the arguments the slot accepts, as Qt's own connect does.
template <typename F, typename Tuple, std::size_t N> constexpr std::size_t leadingArity() {
    if constexpr (invocableWith<F, Tuple>(std::make_index_sequence<N>{}))
        return N;
    else {
        static_assert(N > 0, "the slot does not accept the signal's arguments");
        if constexpr (N > 0)
            return leadingArity<F, Tuple, N - 1>();
        else
            return 0;
    }
}

template <typename F, typename Tuple, std::size_t... I>
void invokeLeading(F& f, Tuple& args, std::index_sequence<I...>) {
    std::invoke(f, std::get<I>(args)...);
}

template <typename F, typename... Args> void callLeading(F& f, Args&... args) {
    using Tuple = std::tuple<Args&...>;
    Tuple all(args...);
    invokeLeading(f, all, std::make_index_sequence<leadingArity<F&, Tuple, sizeof...(Args)>()>{});
}

} // namespace detail

// connect() for user actions: the slot (a member function of the receiver, or any callable) runs
// inside runAction. The receiver is the connection's context, as in QObject::connect.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
QMetaObject::Connection onAction(const Sender* sender, Signal signal, Receiver* receiver, Slot slot,
                                 Qt::ConnectionType type = Qt::AutoConnection) {
    if constexpr (std::is_member_function_pointer_v<Slot>) {
        return QObject::connect(
            sender, signal, receiver,
            [receiver, slot](auto&&... args) { runAction([&] { detail::callLeading(slot, receiver, args...); }); },
            type);
    } else {
        return QObject::connect(
            sender, signal, receiver,
            [slot](auto&&... args) mutable { runAction([&] { detail::callLeading(slot, args...); }); }, type);
    }
}

} // namespace mozhi
