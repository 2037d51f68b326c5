#include "app/Suite.h"

#include "app/TForm3.h"
#include "app/Tfdig.h"
#include "app/Tfmmozhi.h"
#include "app/Tfqueren.h"
#include "app/Tfshowpic.h"
#include "app/Tfz.h"
#include "common/Action.h"
#include "speech/Tftts.h"
#include "windows/characters/Tfbh.h"
#include "windows/characters/Tfbs.h"
#include "windows/characters/Tfbshun.h"
#include "windows/characters/Tfkangxi.h"
#include "windows/characters/Tfkxbs.h"
#include "windows/characters/Tfpy.h"
#include "windows/characters/Tfpywb.h"
#include "windows/characters/Tfshouxie.h"
#include "windows/characters/Tfwb.h"
#include "windows/characters/Tfxuexi.h"
#include "windows/characters/Tfzid.h"
#include "windows/english/Tfendan.h"
#include "windows/english/Tffanyi.h"
#include "windows/idioms/Tfchengyu.h"
#include "windows/collections/Tfcollection.h"
#include "windows/idioms/Tftik.h"
#include "windows/poetry/Tfsici.h"
#include "windows/words/Tfcidan.h"
#include "windows/words/Tfguyu.h"
#include "windows/words/Tfjinyi.h"
#include "windows/literature/Tfgdwx.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

namespace mozhi {

namespace {
Suite* g_instance = nullptr;
// How long each window takes to create: "mozhi.startup.debug=true" in QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcStartup, "mozhi.startup", QtWarningMsg)
QElapsedTimer g_sinceLast;
}

Suite::Suite()
{
    g_instance = this;
    windows::clear();
    g_sinceLast.start();
    try {
        auto* main = new Tfmmozhi;
        add(WindowId::mmozhi, main);
        add(WindowId::cidan, new Tfcidan);
        add(WindowId::sici, new Tfsici);
        add(WindowId::chengyu, new Tfchengyu);
        add(WindowId::tik, new Tftik);
        auto* intro = new TForm3;
        add(WindowId::form3, intro);
        add(WindowId::endan, new Tfendan);
        add(WindowId::bh, new Tfbh);
        add(WindowId::bshun, new Tfbshun);
        add(WindowId::kxbs, new Tfkxbs);
        add(WindowId::py, new Tfpy);
        add(WindowId::wb, new Tfwb);
        add(WindowId::xuexi, new Tfxuexi);
        add(WindowId::zid, new Tfzid);
        add(WindowId::dig, new Tfdig);
        add(WindowId::miyu, new Tfmiyu);
        add(WindowId::guyu, new Tfguyu);
        add(WindowId::xiaohua, new Tfxiaohua);
        add(WindowId::naojin, new Tfnaojin);
        add(WindowId::xhy, new Tfxhy);
        add(WindowId::jinyi, new Tfjinyi);
        add(WindowId::meng, new Tfmeng);
        add(WindowId::pywb, new Tfpywb);
        add(WindowId::showpic, new Tfshowpic);
        add(WindowId::fanyi, new Tffanyi);
        add(WindowId::mingyan, new Tfmingyan);
        add(WindowId::kangxi, new Tfkangxi);
        add(WindowId::bs, new Tfbs);
        add(WindowId::shouxie, new Tfshouxie);
        add(WindowId::tts, new Tftts);
        add(WindowId::z, new Tfz);
        add(WindowId::gdwx, new Tfgdwx);
        auto* queren = new Tfqueren;
        add(WindowId::queren, queren);

        main->updateAvailable();
        onAction(intro, &TForm3::checkUpdate, main, &Tfmmozhi::checkVersion);
        QObject::connect(queren, &Tfqueren::endProgram, main, &Tfmmozhi::quitRequested);
    } catch (...) {
        release();
        g_instance = nullptr;
        throw;
    }
}

Suite::~Suite()
{
    release();
    if (g_instance == this)
        g_instance = nullptr;
}

void Suite::release()
{
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
        delete *it;
    m_created.clear();
    windows::clear();
}

Suite* Suite::instance() { return g_instance; }

Tfmmozhi* Suite::mainWindow() const { return get<Tfmmozhi>(WindowId::mmozhi); }

void Suite::adopt(WindowId id, QWidget* window)
{
    // The same in every build: a second window for one place is a fault of the caller.
    if (windows::find(id))
        qFatal("Suite::adopt: window %d is already part of the suite", int(id));
    add(id, window);
    if (Tfmmozhi* main = mainWindow())
        main->updateAvailable();
}

void Suite::replace(WindowId id, QWidget* standIn)
{
    if (QWidget* old = windows::find(id))
        old->hide();
    add(id, standIn);
    if (Tfmmozhi* main = mainWindow())
        main->updateAvailable();
}

void Suite::add(WindowId id, QWidget* window)
{
    qCDebug(lcStartup, "%-12s %7.1f ms", qPrintable(window->objectName()), double(g_sinceLast.nsecsElapsed()) / 1e6);
    g_sinceLast.start();
    windows::set(id, window);
    m_created << window;
}

const QList<WindowId>& Suite::closeallGroup()
{
    using enum WindowId;
    static const QList<WindowId> group = {zid,  chengyu, cidan,  endan,   sici, mingyan, xhy,   miyu,
                                          guyu, meng,    naojin, xiaohua, pywb, jinyi,   kangxi};
    return group;
}

} // namespace mozhi
