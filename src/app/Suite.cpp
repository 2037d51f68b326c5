#include "app/Suite.h"

#include "app/Tfmmozhi.h"

namespace mozhi {

namespace {
Suite* g_instance = nullptr;
}

Suite::Suite()
{
    g_instance = this;
    try {
        add(WindowId::mmozhi, new Tfmmozhi);
    } catch (...) {
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
            delete *it;
        m_created.clear();
        g_instance = nullptr;
        throw;
    }
}

Suite::~Suite()
{
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
        delete *it;
    if (g_instance == this)
        g_instance = nullptr;
}

Suite* Suite::instance() { return g_instance; }

Tfmmozhi* Suite::mainWindow() const { return get<Tfmmozhi>(WindowId::mmozhi); }

void Suite::adopt(WindowId id, QWidget* window)
{
    Q_ASSERT(!m_windows[std::size_t(id)]);
    add(id, window);
}

void Suite::add(WindowId id, QWidget* window)
{
    m_windows[std::size_t(id)] = window;
    m_created << window;
}

const QList<WindowId>& Suite::closeallGroup()
{
    using enum WindowId;
    static const QList<WindowId> group = {zid,   chengyu, cidan, endan, sici, mingyan, xhy,    miyu,
                                          guyu,  meng,    naojin, xiaohua, pywb, jinyi, kangxi};
    return group;
}

} // namespace mozhi
