/*
 * Runs the ticker on three timers. The loader fetches the version page and then the link list, the
 * reader evaluates both texts once, and the rotation hands one pair after another to the ticker
 * labels. The steps share only member variables, so a failed request simply leaves its text empty
 * for read() to notice.
 */
#include "app/TickerWindow.h"

#include "app/WebClient.h"
#include "common/Action.h"
#include "common/LinkLabel.h"
#include "common/Platform.h"
#include "settings/SiteSettings.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTimer>

namespace mozhi {

namespace {
// A function-local static exists from its first use, so setIntervals() may be called before any
// window is made.
TickerWindow::Intervals& configured() {
    static TickerWindow::Intervals i;
    return i;
}

QTimer* singleTimer(QObject* parent, const char* name, int interval, bool singleShot) {
    auto* t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(interval);
    t->setSingleShot(singleShot);
    return t;
}
} // namespace

void TickerWindow::setIntervals(const Intervals& intervals) {
    configured() = intervals;
}
TickerWindow::Intervals TickerWindow::intervals() {
    return configured();
}

TickerWindow::TickerWindow(QWidget* parent)
    : QWidget(parent), m_network(new QNetworkAccessManager(this)),
      m_loader(singleTimer(this, "loaderTimer", configured().loader, true)),
      m_reader(singleTimer(this, "readerTimer", configured().reader, true)),
      m_rotation(singleTimer(this, "rotationTimer", configured().rotation, false)) {
    setObjectName(QStringLiteral("fz"));
    onAction(m_loader, &QTimer::timeout, this, &TickerWindow::load);
    onAction(m_reader, &QTimer::timeout, this, &TickerWindow::read);
    onAction(m_rotation, &QTimer::timeout, this, &TickerWindow::rotate);
    // The rotation timer is not started here; read() does that once there are pairs. By default
    // load() runs after 6 s and read() after 20 s, which leaves 14 s for both requests.
    if (SiteSettings::current().online()) {
        m_loader->start();
        m_reader->start();
    }
}

TickerWindow::~TickerWindow() = default;

bool TickerWindow::rotating() const {
    return m_rotation->isActive();
}

void TickerWindow::load() {
    m_loader->stop();
    const SiteSettings& site = SiteSettings::current();
    // The list is asked for only once the version page answered.
    web::fetch(*m_network, QUrl(site.address(online::kVersionPath)), web::tickerUserAgent(), this,
               [this](std::optional<QString> version) {
                   m_versionText = std::move(version);
                   // m_tickerText stays empty as well, so read() will stop the ticker.
                   if (!m_versionText)
                       return;
                   web::fetch(*m_network, QUrl(SiteSettings::current().address(online::kTickerPath)),
                              web::tickerUserAgent(), this,
                              [this](std::optional<QString> list) { m_tickerText = std::move(list); });
               });
}

void TickerWindow::read() {
    m_reader->stop();
    // The pages have had the gap between the timers to arrive; one that has not is a failure.
    if (!m_versionText || !m_tickerText)
        return stop();
    m_pairs = online::tickerPairs(online::splitTickerItems(*m_tickerText));
    QCoreApplication::processEvents();
    const std::optional<int> version = online::parseVersion(*m_versionText);
    if (!version)
        return stop();
    // The message has no parent because this window is never shown.
    if (*version > online::kAutomaticThreshold) {
        plainMessage(nullptr, online::kNewVersionText);
        openAddress(SiteSettings::current().homePage);
    }
    // A single pair is not rotated, and so never reaches the labels.
    if (m_pairs.size() > 1)
        m_rotation->start();
}

void TickerWindow::rotate() {
    // Wraps around: three pairs give 0, 1, 2, 0. The list cannot be empty here, as the timer
    // starts only with two or more.
    if (m_next >= m_pairs.size())
        m_next = 0;
    const online::TickerPair& pair = m_pairs[m_next];
    ticker::setLink(pair.address);
    ticker::setCaption(pair.caption);
    ++m_next;
}

void TickerWindow::stop() {
    m_rotation->stop();
    m_reader->stop();
}

} // namespace mozhi
