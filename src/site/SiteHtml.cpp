/*
 * Wraps content in the HTML shared by the site's pages and supplies their style sheet. Page
 * handlers build a body from the small helpers, which escape the text they are given, and pass it
 * to html(), which frames it through pageHtml() and encodes it as UTF-8. The frame links to the
 * style sheet by address, so the browser fetches it in a second request. The functions keep no
 * state between calls, and a body is placed as it stands, so escaping has to be finished before
 * the frame is added.
 */
#include "site/SiteHtml.h"

#include <QUrl>

namespace mozhi::site {

namespace {

// Dark on light in the program's blues; the fonts name the families the program installs, with
// Hanazono Mincho for the extension blocks.
const char kStyle[] = R"(
body { margin: 0; background: #f4f7fb; color: #1b2433;
       font: 16px/1.7 "Noto Sans CJK SC", "HanaMinA", "HanaMinB", sans-serif; }
header { background: #2f6fc2; color: #fff; padding: 10px 24px; font-size: 15px; }
header a { color: #fff; text-decoration: none; margin-right: 18px; }
main { max-width: 760px; margin: 18px auto; padding: 20px 28px; background: #fff; border: 1px solid #d5deea;
       border-radius: 6px; }
h1 { margin: 0 0 8px; font-size: 30px; color: #10223c; }
h1 .big { font-size: 96px; line-height: 1.1;
          font-family: "AR PL UKai CN", "Noto Serif CJK SC", "HanaMinA", "HanaMinB", serif; }
h2 { font-size: 19px; color: #10223c; margin: 20px 0 6px; }
a { color: #2f6fc2; }
.sub { color: #5a6b82; margin: 0 0 12px; }
table.facts { border-collapse: collapse; margin: 8px 0 16px; }
table.facts th { text-align: left; color: #5a6b82; font-weight: normal; padding: 2px 18px 2px 0;
                 vertical-align: top; word-break: keep-all; }
table.facts td { color: #00007f; padding: 2px 24px 2px 0; word-break: keep-all; }
.entry { white-space: pre-wrap; background: #f0fbff; border: 1px solid #d5e6ee; border-radius: 4px; padding: 12px 16px; }
.animation { float: right; width: 201px; height: 201px; border: 1px solid #d5deea; margin: 0 0 8px 16px; }
.kx { font-size: 160px; line-height: 1.15; font-family: "HanaMinA", "HanaMinB", "Noto Serif CJK SC", serif;
      color: #10223c; float: left; margin: 0 28px 8px 0; }
.kxwen { font-family: "Noto Serif CJK TC", "Noto Serif CJK SC", "HanaMinA", "HanaMinB", serif; font-size: 17px;
         line-height: 1.8; margin: 0 0 12px; }
.kxwen p { margin: 0 0 4px; text-indent: 2em; }
.kxwen p.kxwen-where { text-indent: 0; color: #5a6b82; font-size: 14px; }
.kxwen-yin { border-top: 1px solid #e1e8f0; padding-top: 6px; margin-top: 6px; }
img.kxr { width: 1em; height: 1em; vertical-align: -0.12em; }
.kxr-none { color: #a04000; }
.clear { clear: both; }
.licence { color: #7a889c; font-size: 13px; }
.en > span { display: block; }
.en-phonetic { color: #5a6b82; }
.en-pos, .en-domain { color: #2f6fc2; font-style: italic; margin-right: 6px; }
.en-pinyin { color: #00007f; }
.en-tags, .en-forms { color: #5a6b82; font-size: 14px; }
ul.works { columns: 2; padding-left: 20px; }
form textarea { width: 100%; box-sizing: border-box; font: inherit; padding: 6px; }
/* A small view (the intro window's web area): the page's own text only, without the frame. */
@media (max-height: 240px) {
  header, footer { display: none; }
  main { margin: 0; border: 0; border-radius: 0; padding: 6px 12px; }
  body { font-size: 14px; line-height: 1.5; }
  h1 { font-size: 20px; }
}
form button { margin-top: 6px; padding: 4px 18px; }
.note { color: #a04000; }
table.gloss { border-collapse: collapse; width: 100%; margin-top: 12px; }
table.gloss td { border-top: 1px solid #e1e8f0; padding: 6px 10px 6px 0; vertical-align: top; }
table.gloss td.word { white-space: nowrap; font-weight: bold; color: #10223c; }
footer { max-width: 760px; margin: 0 auto 24px; padding: 0 12px; color: #7a889c; font-size: 13px; }
)";

} // namespace

QByteArray styleSheet() {
    // Copies up to the terminating null character, so the style text must not contain one.
    return QByteArray(kStyle);
}

// Only the title is escaped here. The body is inserted as HTML, so a caller must have escaped each
// text in it. The "/site.css" address must stay the same as the route in resolve(), or the pages
// lose their style.
QString pageHtml(const QString& title, const QString& body) {
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\"><title>") +
           htmlEscape(title) + QStringLiteral("</title><link rel=\"stylesheet\" href=\"/site.css\"></head><body>") +
           QStringLiteral(
               "<header><a href=\"/about.html\">墨知大辞典</a><a href=\"/fy/\">英汉互译</a></header><main>") +
           body +
           QStringLiteral(
               "</main><footer>本页由墨知大辞典在本机生成，内容来自程序自带的词典文件。</footer></body></html>\n");
}

// The fourth member of Page keeps its default, so a page made here is not opened to other origins.
Page html(const QString& title, const QString& body) {
    return {200, "text/html; charset=utf-8", pageHtml(title, body).toUtf8()};
}

// Carries status 404 but has the usual frame, so the reader still gets the header links. render()
// answers with it when no route matches.
Page notFound() {
    return {404, "text/html; charset=utf-8",
            pageHtml(QStringLiteral("没有此页"), QStringLiteral("<p>没有此页。</p>")).toUtf8()};
}

QString entryBlock(const QString& text) {
    QString t = text;
    // The style shows this block with pre-wrap, where line breaks count, so they are brought to
    // one form first. Trimming then keeps blank lines at either end of the text from showing as
    // empty space in the box.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return QStringLiteral("<div class=\"entry\">") + htmlEscape(t.trimmed()) + QStringLiteral("</div>");
}

QString factsTable(const QList<std::pair<QString, QString>>& rows) {
    QString out = QStringLiteral("<table class=\"facts\">");
    for (const auto& [name, value] : rows) {
        // A value of blanks alone counts as empty too. When no row is left, the result is still a
        // table, only without rows.
        if (!value.trimmed().isEmpty())
            out += QStringLiteral("<tr><th>") + htmlEscape(name) + QStringLiteral("</th><td>") +
                   htmlEscape(value.trimmed()) + QStringLiteral("</td></tr>");
    }
    return out + QStringLiteral("</table>");
}

// Escaping is for the attribute, not for the address: the ampersand between two query keys is
// escaped here and restored by the browser. A value inside the address must already have gone
// through urlPart().
QString link(const QString& href, const QString& text) {
    return QStringLiteral("<a href=\"") + htmlEscape(href) + QStringLiteral("\">") + htmlEscape(text) +
           QStringLiteral("</a>");
}

QString urlPart(const QString& text) {
    // The encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing: 李 becomes
    // "%E6%9D%8E". A plus sign becomes "%2B", which formDecode() turns back into a plus and not
    // into a blank.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace mozhi::site
