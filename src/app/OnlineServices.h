#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace mozhi::online {

// The paths of the maker's server.
inline const QString kVersionPath = QStringLiteral("/en/ver.php?soft=kyt");
inline const QString kTickerPath = QStringLiteral("/en/haokyt.php");
inline const QString kActivationPingPath = QStringLiteral("/softtj.php?soft=kytindex&r=s&f=");

// The menu check announces a version above this; the automatic check one above kAutomaticThreshold.
inline constexpr int kMenuThreshold = 2000;
inline constexpr int kAutomaticThreshold = 3090;
// How long the menu check waits for the server before it gives up with the network message.
inline constexpr int kMenuCheckLimitMs = 10000;

inline const QString kNewVersionText = QStringLiteral("墨知大辞典发现最新版本，请到官方网站升级！");
inline const QString kUpToDateText = QStringLiteral("墨知大辞典已经是最新版本了，无需升级！");
inline const QString kNetworkText = QStringLiteral("请检查网络是否正常！");

// The server's version answer: a decimal integer, blanks around it ignored.
std::optional<int> parseVersion(const QString& answer);

// The ticker page's items: split at "|" and, outside double quotes, at runs of blanks and control
// characters; a quoted item keeps its blanks and reads "" as one quote. A "|" at the very end
// adds an empty item.
QStringList splitTickerItems(const QString& text);

struct TickerPair {
    QString caption;
    QString address;
};
// Caption-address pairs in page order; an odd last item is ignored.
QList<TickerPair> tickerPairs(const QStringList& items);

} // namespace mozhi::online
