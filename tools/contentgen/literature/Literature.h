#pragma once

#include "base/Build.h"
#include "literature/Shared.h"

namespace mozhi::contentgen {

// Poetry ("sici.idb", "sici.dbf"), the classical library ("zclb.db", "gdwx.dbf") and the
// short-text collections with the classical and synonym tables ("riched.dll").
void buildSici(const Paths& paths, Report& report);
void buildLibrary(const Paths& paths, Report& report);
void buildRiched(const Paths& paths, Report& report);

// The rows the windows of these files need at start-up, checked on the built files in folder.
QStringList checkLiterature(const QString& folder);

// Poetry reads the open data's famous lines only when they are there.
inline QList<Builder> literatureBuilders() {
    return {
        {QStringLiteral("sici"), {QStringLiteral("sici.idb"), QStringLiteral("sici.dbf")}, buildSici},
        {QStringLiteral("library"),
         {QStringLiteral("zclb.db"), QStringLiteral("gdwx.dbf")},
         buildLibrary,
         {QLatin1String(lit::GuwenCorpus::kArchive)}},
        {QStringLiteral("riched"),
         {QStringLiteral("riched.dll")},
         buildRiched,
         {QStringLiteral("jingmo/poem_sentences.json"), QStringLiteral("jingmo/proverbs.json"),
          QStringLiteral("idioms/byskidioms-12976.txt"), QStringLiteral("idioms/idiomsolitaire.csv"),
          QStringLiteral("xiehouyu/xiehouyu.json"), QStringLiteral("jingmo/riddles.json"),
          QStringLiteral("guess/guess.js"), QStringLiteral("jingmo/tongue_twisters.json"),
          QStringLiteral("dream/dreambook.json"), QStringLiteral("chars/char_common_detail.json"),
          QStringLiteral("chars/related.json"), QStringLiteral("wordnet/cow/wn-data-cmn.tab"),
          QStringLiteral("wordnet/wikt/wn-wikt-cmn.tab"), QLatin1String(lit::GuwenCorpus::kArchive)}},
    };
}

} // namespace mozhi::contentgen
