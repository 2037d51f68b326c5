/*
 * Times drawing in one X window by stamping its damage events with the steady clock. The
 * constructor starts the thread only once the Damage extension has answered; otherwise
 * m_connection stays null and watch() does nothing. The thread writes m_last and m_reports, while
 * settle() reads m_last on the caller's thread and keeps Qt's events moving. Call watch() before
 * settle(), since no damage is reported until a window is chosen.
 */
#include "ScreenWatch.h"

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace mozhi::bench {

ScreenWatch::ScreenWatch() {
    if (!std::getenv("DISPLAY"))
        return;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
    xcb_damage_query_version_reply_t* version =
        ext && ext->present ? xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr) : nullptr;
    if (!version) {
        xcb_disconnect(c);
        return;
    }
    std::free(version);
    m_connection = c;
    m_firstEvent = ext->first_event;
    m_thread = std::thread([this] { run(); });
}

ScreenWatch::~ScreenWatch() {
    if (!m_connection)
        return;
    m_stop = true;
    m_thread.join();
    xcb_disconnect(m_connection);
}

qint64 ScreenWatch::now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ScreenWatch::watch(quint64 window) {
    if (!m_connection)
        return;
    if (m_damage)
        xcb_damage_destroy(m_connection, m_damage);
    m_damage = xcb_generate_id(m_connection);
    // Raw rectangles: one report per drawing, none merged away while the reports are not read.
    xcb_damage_create(m_connection, m_damage, xcb_drawable_t(window), XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(m_connection);
}

void ScreenWatch::run() {
    pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    while (!m_stop) {
        if (poll(&fd, 1, 20) <= 0)
            continue;
        // Empties the queue before polling again: one read of the socket can bring in several
        // events, and poll() does not wake for those already in memory.
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_connection)) {
            if ((e->response_type & 0x7f) == m_firstEvent + XCB_DAMAGE_NOTIFY) {
                m_last = now();
                ++m_reports;
            }
            std::free(e);
        }
        if (xcb_connection_has_error(m_connection))
            return;
    }
}

double ScreenWatch::settle(qint64 since, int quietMs, int limitMs) {
    const qint64 quiet = qint64(quietMs) * 1000000;
    const qint64 limit = since + qint64(limitMs) * 1000000;
    for (;;) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
        const qint64 t = now();
        const qint64 last = m_last.load();
        // Quiet counts from since when the last stamp is older, so earlier damage cannot end the
        // wait at once. With quietMs 50 and the last damage 30 ms after since, the loop ends at
        // about 80 ms and returns 30.
        const qint64 from = std::max(last, since);
        if (t - from >= quiet || t >= limit)
            return last > since ? double(last - since) / 1e6 : -1;
    }
}

} // namespace mozhi::bench
