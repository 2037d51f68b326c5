#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <stdexcept>

class QWidget;

namespace mozhi {

// A first-run value that could not be recorded; the main window falls back to its small tool bar.
struct FirstRunError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline const QString kProgramKey = QStringLiteral("Software\\MoZhiKyt");
inline const QString kMenuExtKey = QStringLiteral("Software\\Microsoft\\Internet Explorer\\MenuExt");
inline const QString kMenuExtEntry = QStringLiteral("&墨知大辞典查询");

// The first-run steps against the registry layer, in order: records the first-run date, offers the
// desktop launcher once (askShortcut shows the question and makes the launcher on Yes), and adds
// the browser's context-menu entry under an existing key that lacks it. Returns the first-run date
// ("yyyymmdd", empty when the program key could not be opened); throws FirstRunError when a value
// cannot be written.
QString runFirstRunSteps(const QDate& today, const QString& lookupPage, const std::function<void()>& askShortcut);

// The desktop launcher of the running executable, named by the application title.
void makeDesktopShortcut();
// The question of the first run; Yes makes the launcher (makeDesktopShortcut unless told otherwise).
void askShortcut(QWidget* parent, const std::function<void()>& make = makeDesktopShortcut);

} // namespace mozhi
