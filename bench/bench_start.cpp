// Start-up as the user sees it: from exec of a command to its main window mapped on the X server
// of DISPLAY, and the CPU the started process (with its children) had used by then.
//
//   bench_start [--runs N] [--settle MS] --title TEXT -- COMMAND [ARGS...]
//
// The main window is the first window of the started process whose title contains TEXT when it
// is mapped (a splash screen before it does not count). Each run ends the process (its process
// group) and waits SETTLE ms (default 1000) before the next.

#include "ProcessTree.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// The steady clock does not jump when the system time is set. Its starting point is arbitrary, so
// only differences between two readings mean anything.
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The 0 lets the server create the atom if no client has used the name yet. Waiting for the reply
// costs a round trip, and a failed request gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// The length is in units of 4 bytes, so at most 4096 bytes of a title are read. A missing property
// comes back with format 0 and gives an empty value, which titled() takes as the sign to try the
// older name. The bytes are copied before the reply is freed.
QByteArray property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 1024), nullptr);
    QByteArray value;
    if (r && r->format == 8)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    return value;
}

struct Run {
    // Below zero means that no matching window has been seen. The waiting loop and the caller both
    // test for it.
    double mappedMs = -1;
    double cpuSeconds = 0;
};

Run once(xcb_connection_t* c, char** command, const QByteArray& title, int limitMs) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Reports windows created or mapped directly under the root. It is selected before the fork,
    // so the command cannot create a window unnoticed, and the atom replies awaited next show that
    // the server has already handled it.
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    xcb_flush(c);
    // Throws away events left from the run before, which could otherwise be taken for windows of
    // this one.
    while (xcb_generic_event_t* e = xcb_poll_for_event(c))
        std::free(e);

    // Taken before the fork, so the fork and the exec are part of the measured start.
    const double t0 = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        // Parent and child both set the group, so it exists whichever of them runs first, and the
        // kill by group below finds it.
        setpgid(0, 0);
        execvp(command[0], command);
        // Leaves without running the exit handlers copied from the parent. A command that cannot
        // be started is noticed only as a run without a window, once limitMs is over.
        _exit(127);
    }
    setpgid(child, child);
    Run run;
    auto titled = [&](xcb_window_t w) {
        QByteArray name = property(c, w, netName, utf8);
        if (name.isEmpty())
            name = property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        return name.contains(title);
    };
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (run.mappedMs < 0 && nowMs() - t0 < limitMs) {
        // The 50 ms bound the wait so that the time limit is checked even when nothing happens.
        // Events that arrive while a reply is awaited sit in xcb's own queue, where poll does not
        // see them, so the inner loop reads until that queue is empty.
        poll(&fd, 1, 50);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            // The top bit marks events sent by another client and is masked off before the type is
            // compared.
            const uint8_t type = e->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const xcb_window_t w = reinterpret_cast<xcb_create_notify_event_t*>(e)->window;
                // Selected on the window itself, so its mapping is still reported when a window
                // manager has moved it into a frame and it is no longer a child of the root. The
                // same mapping may then arrive twice, and the test of mappedMs keeps the first
                // time.
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
                // Mapped before the selection took: seen now.
                xcb_get_window_attributes_reply_t* a =
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
                if (a && a->map_state != XCB_MAP_STATE_UNMAPPED && titled(w) && run.mappedMs < 0)
                    run.mappedMs = nowMs() - t0;
                std::free(a);
            } else if (type == XCB_MAP_NOTIFY && run.mappedMs < 0) {
                const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
                if (titled(w))
                    run.mappedMs = nowMs() - t0;
            }
            std::free(e);
        }
        if (run.mappedMs >= 0)
            run.cpuSeconds = mozhi::bench::processTree(child, true, false).cpuSeconds;
    }
    // The negative number addresses the whole process group. The child gets up to 50 × 100 ms to
    // end by itself, and SIGKILL then takes whatever is left of the group. The last waitpid
    // collects the child if the loop has not, and otherwise returns at once.
    kill(-child, SIGTERM);
    for (int i = 0; i < 50 && waitpid(child, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
    return run;
}

// Sorts its own copy, which must hold at least one value. With 10 values the median is at index 5
// and the 95th percentile at index 9 (9.5 cut down), which is the largest.
std::pair<double, double> medianP95(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, size_t(double(v.size()) * 0.95))]};
}

} // namespace

int main(int argc, char* argv[]) {
    int runs = 10;
    int settle = 1000;
    QByteArray title;
    // Declared outside the loop because it marks where the command begins. argv ends with a null
    // pointer, so argv + i is already the list execvp needs.
    int i = 1;
    for (; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = atoi(argv[++i]);
        else if (a == "--settle" && i + 1 < argc)
            settle = atoi(argv[++i]);
        else if (a == "--title" && i + 1 < argc)
            title = argv[++i];
        else if (a == "--") {
            ++i;
            break;
        }
    }
    // Without "--" the loop runs to the end, so i >= argc covers a missing separator as well as a
    // missing command.
    if (i >= argc || title.isEmpty()) {
        std::fprintf(stderr, "usage: bench_start [--runs N] [--settle MS] --title TEXT -- COMMAND [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for.
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bench_start: no X display\n");
        return 1;
    }
    std::vector<double> mapped;
    std::vector<double> cpu;
    for (int r = 0; r < runs; ++r) {
        const Run run = once(c, argv + i, title, 20000);
        if (run.mappedMs < 0) {
            std::fprintf(stderr, "bench_start: no window titled \"%s\" within 20 s\n", title.constData());
            return 1;
        }
        mapped.push_back(run.mappedMs);
        cpu.push_back(run.cpuSeconds * 1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(settle));
    }
    const auto [m, mp] = medianP95(mapped);
    const auto [u, up] = medianP95(cpu);
    std::printf(
        "exec → main window mapped %9.1f ms median %9.1f ms p95 | CPU to it %7.0f ms median %7.0f ms p95 (%d runs)\n",
        m, mp, u, up, runs);
    xcb_disconnect(c);
    return 0;
}
