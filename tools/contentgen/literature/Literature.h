#pragma once

#include "base/Build.h"

namespace mozhi::contentgen {

// Poetry ("sici.idb", "sici.dbf"), the classical library ("zclb.db", "gdwx.dbf") and the
// short-text collections with the classical and synonym tables ("riched.dll").
void buildSici(const Paths& paths, Report& report);
void buildLibrary(const Paths& paths, Report& report);
void buildRiched(const Paths& paths, Report& report);

// The rows the windows of these files need at start-up, checked on the built files in folder.
QStringList checkLiterature(const QString& folder);

inline QList<Builder> literatureBuilders() {
    return {
        {QStringLiteral("sici"), {QStringLiteral("sici.idb"), QStringLiteral("sici.dbf")}, buildSici},
        {QStringLiteral("library"), {QStringLiteral("zclb.db"), QStringLiteral("gdwx.dbf")}, buildLibrary},
        {QStringLiteral("riched"), {QStringLiteral("riched.dll")}, buildRiched},
    };
}

} // namespace mozhi::contentgen
