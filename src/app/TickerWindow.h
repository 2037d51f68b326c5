#pragma once

#include "app/OnlineServices.h"

#include <QWidget>
#include <optional>

class QNetworkAccessManager;
class QTimer;

namespace mozhi {

// The ticker window, created at start and never shown: a while after start it reads the maker's
// version number and its list of links, announces a new version, and then rotates the links'
// captions through the ticker labels of the reference windows. Silent on every failure, which
// stops it for the run; with no server set it sends nothing.
class TickerWindow : public QWidget {
    Q_OBJECT
public:
    struct Intervals {
        int loader = 6000;
        int reader = 20000;
        int rotation = 6000;
    };
    // Tests shorten the timers; the next window created uses them.
    static void setIntervals(const Intervals& intervals);
    static Intervals intervals();

    explicit TickerWindow(QWidget* parent = nullptr);
    ~TickerWindow() override;

    bool rotating() const;
    int pairCount() const { return int(m_pairs.size()); }

private:
    void load();
    void read();
    void rotate();
    void stop();

    QNetworkAccessManager* m_network;
    QTimer* m_loader;
    QTimer* m_reader;
    QTimer* m_rotation;
    std::optional<QString> m_versionText;
    std::optional<QString> m_tickerText;
    QList<online::TickerPair> m_pairs;
    int m_next = 0;
};

} // namespace mozhi
