#pragma once

#include "base/Build.h"

namespace mozhi::contentgen {

// Characters ("hanzi.edt", "hanzi.dbf"), idioms ("chengyu.edt", "chengyu.dbf"), words
// ("ciyu.edt", "ciyu.dbf"), English ("enci.edt", "enci.dbf") and Kangxi ("kangxi.db").
void buildHanzi(const Paths& paths, Report& report);
void buildChengyu(const Paths& paths, Report& report);
void buildCiyu(const Paths& paths, Report& report);
void buildEnci(const Paths& paths, Report& report);
void buildKangxi(const Paths& paths, Report& report);

// The rows the windows of these files need at start-up, checked on the built files in folder.
QStringList checkLexicon(const QString& folder);

inline QList<Builder> lexiconBuilders() {
    return {
        {QStringLiteral("hanzi"),
         {QStringLiteral("hanzi.edt"), QStringLiteral("hanzi.dbf")},
         buildHanzi,
         {QStringLiteral("wubi98/wubi98-full.txt"), QStringLiteral("chars/char_base.json"),
          QStringLiteral("chars/char_common_detail.json"), QStringLiteral("chars/jingmo")}},
        {QStringLiteral("chengyu"),
         {QStringLiteral("chengyu.edt"), QStringLiteral("chengyu.dbf")},
         buildChengyu,
         {QStringLiteral("idioms/byskidioms-12976.txt"), QStringLiteral("idioms/idiomsolitaire.csv")}},
        {QStringLiteral("ciyu"), {QStringLiteral("ciyu.edt"), QStringLiteral("ciyu.dbf")}, buildCiyu},
        {QStringLiteral("enci"), {QStringLiteral("enci.edt"), QStringLiteral("enci.dbf")}, buildEnci},
        {QStringLiteral("kangxi"), {QStringLiteral("kangxi.db")}, buildKangxi, {QStringLiteral("kangxi/xml")}},
    };
}

} // namespace mozhi::contentgen
