// The entry pages of the Chinese dictionaries: characters, idioms, words, poems and poets. Each
// shows the entry in its window's own format.

#include "lookup/CharacterSearch.h"
#include "lookup/IdiomSearch.h"
#include "lookup/PoetrySearch.h"
#include "lookup/WordSearch.h"
#include "site/Routes.h"
#include "site/SiteHtml.h"
#include "site/SiteStore.h"
#include "store/Catalogue.h"

namespace mozhi::site::pages {

namespace {

// A poet's list can run to thousands of works; the page lists this many.
constexpr int kWorksShown = 3000;

// The name is encoded before it joins the query string, since it comes from the data and may hold
// characters that have a meaning in an address.
QString authorAddress(const QString& name) {
    return QStringLiteral("/shici/so.php?tid=2&wd=") + urlPart(name) + QStringLiteral("&f=");
}

} // namespace

// Works in two steps: the code finds the character's row in the index file, and that row's id then
// finds its explanation in a second file. Only a missing index row makes the page not found.
Page character(const QString& code) {
    using namespace characters;
    const RowTable azi = contentQuery(QStringLiteral("hanzi.edt"), entryByCode(code));
    if (azi.isEmpty())
        return notFound();
    auto field = [&](const char* name) { return azi.value(QString::fromLatin1(name)); };
    const QString zi = field("zi");
    // The values are matched to the members by position. All are strings, so two swapped ones
    // would still compile and show under the wrong label. The first member is left empty here.
    const CharacterFacts facts{QString(),     field("bs"),    field("py"),  field("wu86"),
                               field("wu98"), field("ucode"), field("bhs"), field("bishun")};
    QString body;
    // The swf column serves only as a flag that an animation is wanted. Its content is never used:
    // the frame's address is built from the requested code.
    if (!field("swf").trimmed().isEmpty())
        body += QStringLiteral("<iframe class=\"animation\" title=\"笔顺动画\" src=\"/ziswf2.php?code=") +
                htmlEscape(code) + QStringLiteral("\"></iframe>");
    body += QStringLiteral("<h1><span class=\"big\">") + htmlEscape(zi) + QStringLiteral("</span></h1>");
    body += factsTable({{QStringLiteral("部首"), facts.radical},
                        {QStringLiteral("拼音"), facts.pinyin},
                        {QStringLiteral("总笔画"), facts.strokes},
                        {QStringLiteral("86版五笔"), facts.wubi86},
                        {QStringLiteral("98版五笔"), facts.wubi98},
                        {QStringLiteral("Unicode"), facts.code},
                        {QStringLiteral("笔顺"), zhuanbishun(facts.strokeDigits)}});
    const RowTable detail = contentQuery(QStringLiteral("hanzi.dbf"), explanationById(field("id")));
    // Without an explanation row the page still shows the facts table and simply ends there.
    if (!detail.isEmpty())
        body +=
            entryBlock(entryText(detail.value(QStringLiteral("jbjs")), detail.value(QStringLiteral("xxjs")), facts));
    return html(zi + QStringLiteral(" - 墨知新华字典"), body + QStringLiteral("<div class=\"clear\"></div>"));
}

// The same statement is run on two files, so both must hold a chengyu table whose ids agree. The
// id is an integer, so joining it to the SQL text can add nothing but a number.
Page idiom(int id) {
    const QString statement = QStringLiteral("SELECT * FROM chengyu where id=") + QString::number(id);
    const RowTable index = contentQuery(QStringLiteral("chengyu.edt"), statement);
    if (index.isEmpty())
        return notFound();
    // An empty result here does not end the request: the table is handed to entryOf as it is, and
    // the index row alone decides whether the page exists.
    const RowTable detail = contentQuery(QStringLiteral("chengyu.dbf"), statement);
    const idioms::IdiomEntry e = idioms::entryOf(index, detail);
    const QString body = QStringLiteral("<h1>") + htmlEscape(e.chengyu) + QStringLiteral("</h1>") +
                         entryBlock(idioms::formatEntry(e, idioms::EntryFormat::Full));
    return html(e.chengyu + QStringLiteral(" - 墨知成语词典"), body);
}

// Index and detail files are asked with one shared statement, as for idioms. The headword comes
// from the index, the reading and the text from the detail.
Page word(int id) {
    const QString statement = words::wordEntryStatement(QString::number(id));
    const RowTable index = contentQuery(QStringLiteral("ciyu.edt"), statement);
    if (index.isEmpty())
        return notFound();
    const QString ci = index.value(QStringLiteral("ci"));
    const RowTable detail = contentQuery(QStringLiteral("ciyu.dbf"), statement);
    // Columns are read only when a row came back, so a word without detail is formatted with an
    // empty reading and an empty text.
    const QString py = detail.isEmpty() ? QString() : detail.value(QStringLiteral("py"));
    const QString nr = detail.isEmpty() ? QString() : detail.value(QStringLiteral("nr"));
    const QString body =
        QStringLiteral("<h1>") + htmlEscape(ci) + QStringLiteral("</h1>") + entryBlock(words::wordEntry(ci, py, nr));
    return html(ci + QStringLiteral(" - 墨知现代汉语词典"), body);
}

// Gathers one poem from three queries: its index row, its texts under the same id, and its poet.
// Only the first must succeed; members the others would fill stay empty.
Page poem(int id) {
    const QString statement = poetry::poemStatement(QString::number(id));
    const RowTable index = contentQuery(QStringLiteral("sici.idb"), statement);
    if (index.isEmpty())
        return notFound();
    poetry::Poem p;
    p.tm = index.value(QStringLiteral("tm"));
    p.zz = index.value(QStringLiteral("zz"));
    p.nd = index.value(QStringLiteral("nd"));
    p.tc = index.value(QStringLiteral("tc"));
    p.lb = index.value(QStringLiteral("lb"));
    const RowTable texts = contentQuery(QStringLiteral("sici.dbf"), statement);
    if (!texts.isEmpty()) {
        p.nr = texts.value(QStringLiteral("nr"));
        p.yw = texts.value(QStringLiteral("yw"));
        p.zs = texts.value(QStringLiteral("zs"));
        p.jx = texts.value(QStringLiteral("jx"));
    }
    // The poet is found by the name in the poem's own row, not by an id, so p.zz must be set
    // before this point.
    const RowTable poet = contentQuery(QStringLiteral("sici.idb"), poetry::poetStatement(p.zz));
    if (!poet.isEmpty())
        p.js = poet.value(QStringLiteral("js"));
    QString body = QStringLiteral("<h1>") + htmlEscape(p.tm) + QStringLiteral("</h1><p class=\"sub\">") +
                   htmlEscape(p.nd) + QStringLiteral(" · ");
    // A blank author gets no link, since the address would have no name to search for.
    body += p.zz.trimmed().isEmpty() ? QString() : link(authorAddress(p.zz), p.zz);
    // The formatter takes the whole poem, the poet's text included, so it has to run after all
    // three queries.
    body += QStringLiteral("</p>") + entryBlock(poetry::formatPoem(p));
    return html(p.tm + QStringLiteral(" - ") + p.zz + QStringLiteral(" - 墨知古诗词"), body);
}

Page author(const QString& name) {
    const RowTable works = contentQuery(QStringLiteral("sici.idb"), poetry::worksStatement(name));
    const RowTable poet = contentQuery(QStringLiteral("sici.idb"), poetry::poetStatement(name));
    // Either result is enough for a page: works whose poet has no row of his own, or a poet with
    // no works listed.
    if (works.isEmpty() && poet.isEmpty())
        return notFound();
    QString body = QStringLiteral("<h1>") + htmlEscape(name) + QStringLiteral("</h1>");
    if (!poet.isEmpty()) {
        body +=
            QStringLiteral("<p class=\"sub\">") + htmlEscape(poet.value(QStringLiteral("nd"))) + QStringLiteral("</p>");
        const QString js = poet.value(QStringLiteral("js"));
        if (!js.trimmed().isEmpty())
            body += entryBlock(js);
    }
    // The heading gives the number of rows the query returned, not the number listed. With 3500
    // works it says 3500, the note below announces the first 3000, and the loop stops after 3000
    // items.
    body += QStringLiteral("<h2>作品（%1）</h2>").arg(works.rowCount());
    if (works.rowCount() > kWorksShown)
        body += QStringLiteral("<p class=\"sub\">以下列出前 %1 首。</p>").arg(kWorksShown);
    body += QStringLiteral("<ul class=\"works\">");
    for (int row = 0; row < works.rowCount() && row < kWorksShown; ++row) {
        // Columns are read by position, 0 for the number in the address and 1 for the title, so
        // the works statement must keep selecting them in that order.
        const QString title = works.valueAt(row, 1).trimmed();
        // A blank title is replaced by a fixed label, because a link without text could not be
        // seen or clicked.
        body += QStringLiteral("<li>") +
                link(QStringLiteral("/shici/") + works.valueAt(row, 0) + QStringLiteral(".html"),
                     title.isEmpty() ? QStringLiteral("无题") : title) +
                QStringLiteral("</li>");
    }
    body += QStringLiteral("</ul>");
    return html(name + QStringLiteral(" - 墨知古诗词"), body);
}

} // namespace mozhi::site::pages
