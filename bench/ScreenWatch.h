#pragma once

// What reaches the screen: a connection of its own to the X server watches a window with the
// Damage extension, and a thread stamps every damage report as it arrives. A keystroke is on
// the screen at the last damage before the window goes quiet: the widgets' flush and every frame
// the web engine composes into the window, in whatever order they come.

#include <QtGlobal>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

struct xcb_connection_t;

namespace mozhi::bench {

class ScreenWatch {
public:
    ScreenWatch();
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // False without an X display (offscreen) or without the Damage extension.
    bool available() const { return m_connection != nullptr; }
    // Watches one window (and no other): its own drawing and its children's.
    void watch(quint64 window);
    // The steady clock the stamps use, in nanoseconds.
    static qint64 now();
    // Runs the program's events until the window has had no damage for quietMs (at most
    // limitMs after since); the time from since to the last damage in milliseconds, or -1
    // when nothing was drawn.
    double settle(qint64 since, int quietMs, int limitMs);
    // Damage reports so far.
    qint64 reports() const { return m_reports.load(); }

private:
    void run();

    xcb_connection_t* m_connection = nullptr;
    uint8_t m_firstEvent = 0;
    uint32_t m_damage = 0;
    std::atomic<qint64> m_last{0};
    std::atomic<qint64> m_reports{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace mozhi::bench
