// The local site's pages on a real program folder: render() of each route, as a request would
// run it, with medians and 95th percentiles. The translation aid is timed on the longest text
// it takes, in English and in Chinese.
//
//   bench_site [--folder DIR] [--runs N]

#include "Figures.h"
#include "site/SitePages.h"

#include <QCoreApplication>
#include <QUrl>

using namespace mozhi;
using namespace mozhi::bench;

namespace {

// Adds whole samples until the limit is reached and cuts the rest off, so the result has exactly
// kGlossLimit UTF-16 units and may end inside a word. With a limit of 500, the English sample of
// 95 characters is added six times, to 570, and cut to 500. The sample must not be empty, or the
// loop would not end.
QString longText(const QString& sample) {
    QString text;
    while (text.size() < site::kGlossLimit)
        text += sample;
    return text.left(site::kGlossLimit);
}

// Percent-encodes the UTF-8 bytes, so 李白 becomes %E6%9D%8E%E7%99%BD and a space becomes %20. The
// result is pure ASCII, which is why fromLatin1 loses nothing.
QString formQuery(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = setUp(app, 30);

    const QString english = longText(QStringLiteral(
        "The quick brown fox jumps over the lazy dog while the old man reads a newspaper in the garden. "));
    const QString chinese = longText(QStringLiteral(
        "春天来了，天下太平，人们在田野里辛勤劳动，孩子们在学校里认真学习科学文化知识，国家经济发展迅速，"
        "人民生活水平不断提高。"));
    // The paths are complete before any timing starts, so the encoding of the long texts is not
    // part of a page's figure.
    const QList<std::pair<QString, QString>> routes = {
        {QStringLiteral("character page"), QStringLiteral("/zidian/58A8.html")},
        {QStringLiteral("idiom page"), QStringLiteral("/chengyu/100_yi.html")},
        {QStringLiteral("word page"), QStringLiteral("/cidian/100000_a.html")},
        {QStringLiteral("English page"), QStringLiteral("/en/world.html")},
        {QStringLiteral("poem page"), QStringLiteral("/shici/2000.html")},
        {QStringLiteral("author page (李白)"),
         QStringLiteral("/shici/so.php?tid=2&wd=") + formQuery(QStringLiteral("李白")) + QStringLiteral("&f=")},
        {QStringLiteral("author page (陆游, 3000 of his works listed)"),
         QStringLiteral("/shici/so.php?tid=2&wd=") + formQuery(QStringLiteral("陆游")) + QStringLiteral("&f=")},
        {QStringLiteral("Kangxi page"), QStringLiteral("/kangxi2.php?id=1")},
        {QStringLiteral("stroke-order page"), QStringLiteral("/ziswf2.php?code=58A8")},
        {QStringLiteral("about page"), QStringLiteral("/about.html")},
        {QStringLiteral("translation aid, empty"), QStringLiteral("/fy/")},
        {QStringLiteral("translation aid, 2 English words"), QStringLiteral("/fy/?q=hello+world")},
        {QStringLiteral("translation aid, 4 Chinese characters"),
         QStringLiteral("/fy/?q=") + formQuery(QStringLiteral("天下太平"))},
        {QStringLiteral("translation aid, 500 characters of English"), QStringLiteral("/fy/?q=") + formQuery(english)},
        {QStringLiteral("translation aid, 500 characters of Chinese"), QStringLiteral("/fy/?q=") + formQuery(chinese)},
    };
    for (const auto& [what, path] : routes) {
        // Set from inside the timed lambda and shown in the label, so that a quick error page is
        // not mistaken for a quick page. It holds the status of the last run, and the label must
        // therefore be built after measure() has returned.
        int status = 0;
        const Figure f = measure(runs, [&] {
            const site::Page page = site::render(path);
            status = page.status;
            // Whole KiB, rounded down: a size of 1500 is told as 1, and one below 1024 as 0.
            return qint64(page.body.size() / 1024);
        });
        report(what + QStringLiteral(" [%1]").arg(status), f, "KiB");
    }
    return 0;
}
