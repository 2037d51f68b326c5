#include "site/SitePages.h"

#include "store/Catalogue.h"
#include "store/DatabaseError.h"
#include "windows/characters/CharacterSearch.h"
#include "windows/idioms/IdiomSearch.h"

#include <QRegularExpression>

namespace mozhi::site {

namespace {

const QString kStyle = QStringLiteral(R"(
body { margin: 0; background: #f4f7fb; color: #1b2433; font: 16px/1.7 "Noto Sans CJK SC", sans-serif; }
header { background: #2f6fc2; color: #fff; padding: 10px 24px; font-size: 15px; }
main { max-width: 760px; margin: 18px auto; padding: 20px 28px; background: #fff; border: 1px solid #d5deea;
       border-radius: 6px; }
h1 { margin: 0 0 8px; font-size: 30px; color: #10223c; }
h1 .big { font-size: 96px; line-height: 1.1; font-family: "AR PL UKai CN", "Noto Serif CJK SC", serif; }
table.facts { border-collapse: collapse; margin: 8px 0 16px; }
table.facts th { text-align: left; color: #5a6b82; font-weight: normal; padding: 2px 18px 2px 0; }
table.facts td { color: #00007f; padding: 2px 24px 2px 0; }
.entry { white-space: pre-wrap; background: #f0fbff; border: 1px solid #d5e6ee; border-radius: 4px; padding: 12px 16px; }
footer { max-width: 760px; margin: 0 auto 24px; color: #7a889c; font-size: 13px; }
)");

QString pageHtml(const QString& title, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\"><title>") +
           htmlEscape(title) + QStringLiteral("</title><link rel=\"stylesheet\" href=\"/site.css\"></head><body>") +
           QStringLiteral("<header>墨知大辞典</header><main>") + body +
           QStringLiteral("</main><footer>本页由墨知大辞典在本机生成，内容来自程序自带的词典文件。</footer></body></html>\n");
}

Page html(const QString& title, const QString& body) { return {200, "text/html; charset=utf-8", pageHtml(title, body).toUtf8()}; }

Page notFound()
{
    return {404, "text/html; charset=utf-8", pageHtml(QStringLiteral("没有此页"), QStringLiteral("<p>没有此页。</p>")).toUtf8()};
}

QString entryBlock(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return QStringLiteral("<div class=\"entry\">") + htmlEscape(t.trimmed()) + QStringLiteral("</div>");
}

QString factsTable(const QList<std::pair<QString, QString>>& rows)
{
    QString out = QStringLiteral("<table class=\"facts\">");
    for (const auto& [name, value] : rows) {
        if (!value.trimmed().isEmpty())
            out += QStringLiteral("<tr><th>") + htmlEscape(name) + QStringLiteral("</th><td>") +
                   htmlEscape(value.trimmed()) + QStringLiteral("</td></tr>");
    }
    return out + QStringLiteral("</table>");
}

Page characterPage(const QString& code)
{
    using namespace characters;
    const RowTable azi = Catalogue::query(QStringLiteral("hanzi.edt"), entryByCode(code));
    if (azi.isEmpty())
        return notFound();
    auto field = [&](const char* name) { return azi.value(QString::fromLatin1(name)); };
    const QString zi = field("zi");
    QString body = QStringLiteral("<h1><span class=\"big\">") + htmlEscape(zi) + QStringLiteral("</span></h1>");
    body += factsTable({{QStringLiteral("部首"), field("bs")},
                        {QStringLiteral("拼音"), field("py")},
                        {QStringLiteral("总笔画"), field("bhs")},
                        {QStringLiteral("86版五笔"), field("wu86")},
                        {QStringLiteral("98版五笔"), field("wu98")},
                        {QStringLiteral("Unicode"), field("ucode")},
                        {QStringLiteral("笔顺"), zhuanbishun(field("bishun"))}});
    const RowTable detail = Catalogue::query(QStringLiteral("hanzi.dbf"), explanationById(field("id")));
    if (!detail.isEmpty()) {
        QString text = detail.value(QStringLiteral("jbjs"));
        const QString more = detail.value(QStringLiteral("xxjs"));
        if (!more.trimmed().isEmpty())
            text += QStringLiteral("\n\n≡字义详解≡\n") + more;
        body += entryBlock(text);
    }
    return html(zi + QStringLiteral(" - 墨知新华字典"), body);
}

Page idiomPage(int id)
{
    const QString statement = QStringLiteral("SELECT * FROM chengyu where id=") + QString::number(id);
    const RowTable index = Catalogue::query(QStringLiteral("chengyu.edt"), statement);
    if (index.isEmpty())
        return notFound();
    const RowTable detail = Catalogue::query(QStringLiteral("chengyu.dbf"), statement);
    const idioms::IdiomEntry e = idioms::entryOf(index, detail);
    const QString body = QStringLiteral("<h1>") + htmlEscape(e.chengyu) + QStringLiteral("</h1>") +
                         entryBlock(idioms::formatEntry(e, idioms::EntryFormat::Full));
    return html(e.chengyu + QStringLiteral(" - 墨知成语词典"), body);
}

const QRegularExpression& characterRoute()
{
    static const QRegularExpression rx(QStringLiteral("^/zidian/([0-9A-Fa-f]{1,8})\\.html$"));
    return rx;
}

const QRegularExpression& idiomRoute()
{
    // The idiom window's page: id and pinyin key; the key only names the page.
    static const QRegularExpression rx(QStringLiteral("^/chengyu/([0-9]{1,12})_([A-Za-z]{0,40})\\.html$"));
    return rx;
}

} // namespace

QString htmlEscape(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;")); }

std::optional<QString> codePoint(const QString& text)
{
    static const QRegularExpression rx(QStringLiteral("^[0-9A-Fa-f]{4,6}$"));
    if (!rx.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return text.toUpper();
}

std::optional<int> recordId(const QString& text)
{
    static const QRegularExpression rx(QStringLiteral("^[0-9]{1,9}$"));
    if (!rx.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

bool serves(const QString& pathAndQuery)
{
    if (pathAndQuery == QLatin1String("/site.css"))
        return true;
    if (const auto m = characterRoute().match(pathAndQuery); m.hasMatch())
        return codePoint(m.captured(1)).has_value();
    if (const auto m = idiomRoute().match(pathAndQuery); m.hasMatch())
        return recordId(m.captured(1)).has_value();
    return false;
}

Page render(const QString& pathAndQuery)
{
    if (pathAndQuery == QLatin1String("/site.css"))
        return {200, "text/css; charset=utf-8", kStyle.toUtf8()};
    try {
        if (const auto m = characterRoute().match(pathAndQuery); m.hasMatch()) {
            if (const auto code = codePoint(m.captured(1)))
                return characterPage(*code);
        }
        if (const auto m = idiomRoute().match(pathAndQuery); m.hasMatch()) {
            if (const auto id = recordId(m.captured(1)))
                return idiomPage(*id);
        }
    } catch (const DatabaseError& e) {
        Q_UNUSED(e); // the store has reported it; the page says no more than that
        return {500, "text/plain; charset=utf-8", QByteArrayLiteral("content file unreadable")};
    }
    return notFound();
}

bool hostAllowed(const QByteArray& host, quint16 port)
{
    const QByteArray p = ":" + QByteArray::number(port);
    const QByteArray h = host.trimmed().toLower();
    return h == "127.0.0.1" + p || h == "localhost" + p;
}

} // namespace mozhi::site
