#pragma once

#include <QList>
#include <QWidget>

#include <array>
#include <memory>

namespace mozhi {

class Tfmmozhi;

// Every window of the program, in the order they are created at start.
enum class WindowId {
    mmozhi, cidan, sici, chengyu, tik, form3, endan, bh, bshun, kxbs, py, wb, xuexi, zid, dig, miyu,
    guyu, xiaohua, naojin, xhy, jinyi, meng, pywb, showpic, fanyi, mingyan, kangxi, bs, tts, z, gdwx, queren,
    count
};

// Creates and owns every window, once, hidden, in the fixed order; windows are shown and hidden
// afterwards, never destroyed until the program ends. Each window is a single instance that the
// others reach through here. A window that is not part of this build is simply absent.
class Suite {
public:
    Suite();
    ~Suite();
    Suite(const Suite&) = delete;
    Suite& operator=(const Suite&) = delete;

    // The suite of the running program (the last one created).
    static Suite* instance();

    QWidget* window(WindowId id) const { return m_windows[std::size_t(id)]; }
    template <typename T> T* get(WindowId id) const { return qobject_cast<T*>(window(id)); }
    Tfmmozhi* mainWindow() const;

    // The reference windows that opening one of their group hides first, in the order hidden.
    static const QList<WindowId>& closeallGroup();

    // Puts a window in an empty place of the suite, which then owns it (tests use this to stand
    // in for windows that are not part of the build).
    void adopt(WindowId id, QWidget* window);

private:
    void add(WindowId id, QWidget* window);

    std::array<QWidget*, std::size_t(WindowId::count)> m_windows{};
    QList<QWidget*> m_created; // in creation order, released in reverse
};

} // namespace mozhi
