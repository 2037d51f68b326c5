// The intro window's page: what the program holds, counted by the content builder's report in
// the program folder, and where the data comes from (compiled in, so the page never depends on
// files beside the program other than the report).

#include "site/Routes.h"
#include "site/SiteHtml.h"
#include "store/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace mozhi::site::pages {

namespace {

// A row ties one line of the content report to the label shown beside its count. The table string
// must equal the report's key exactly, file name, one space, table name, because it is used as a
// hash key. A spelling that differs counts as 0 and the row drops out of the page without any
// message. It is read as Latin-1, while the label is read as UTF-8 and so can hold Chinese.
struct Holding {
    const char* table; // "file table" as the report names it
    const char* what;
};

// The tables a reader counts, in the order of the main window's dictionaries.
const Holding kHoldings[] = {
    {"hanzi.edt azi", "新华字典汉字"},
    {"kangxi.db kangxi", "康熙字典字头"},
    {"ciyu.edt ciyu", "现代汉语词语"},
    {"chengyu.edt chengyu", "成语"},
    {"enci.edt enci", "英语单词（英汉）"},
    {"enci.dbf enci", "英汉、汉英词条合计"},
    {"sici.idb sici", "古诗词"},
    {"sici.idb poet", "诗人"},
    {"gdwx.dbf wenxue", "古典文学篇章"},
    {"riched.dll guzi", "古汉语字"},
    {"riched.dll guci", "古汉语词"},
    {"riched.dll fanyi", "近义词、反义词组"},
    {"riched.dll xhy", "歇后语"},
    {"riched.dll yanyu", "谚语"},
    {"riched.dll my", "名言"},
    {"riched.dll miyu", "谜语"},
    {"riched.dll naojin", "脑筋急转弯"},
    {"riched.dll rkouling", "绕口令"},
    {"riched.dll xiaohua", "笑话"},
    {"riched.dll meng", "周公解梦"},
};

// Three plain UTF-8 texts that become the cells of one table row, left to right. They are escaped
// when the page is built, so markup written here would show as text.
struct Source {
    const char* name;
    const char* use;
    const char* licence;
};

// Rows appear in this order. Several of these licences are named again in the closing paragraph of
// about(), so a change to one here needs the same change there.
const Source kSources[] = {
    {"Unicode Unihan 数据库、CJKRadicals（© Unicode, Inc.）", "汉字读音、笔画、部首、英文释义、康熙字典页码",
     "Unicode 数据文件与软件许可协议"},
    {"CC-CEDICT（MDBG）", "汉英词条", "CC BY-SA 4.0"},
    {"ECDICT（skywind3000）", "英汉词条、音标、词形", "MIT"},
    {"Princeton WordNet 3.0", "反义词关联", "WordNet 3.0 许可"},
    {"Chinese Open Wordnet；Wiktionary（经 Open Multilingual Wordnet）", "近义词组", "COW 许可；CC BY-SA 3.0"},
    {"Hanzi Writer 数据（David Chanin，源自 Make Me a Hanzi 与文鼎 AR PL 字体）", "笔顺动画", "Arphic Public License"},
    {"Rime 五笔、笔画码表", "86 版五笔编码、笔顺", "LGPL-3.0"},
    {"98wubi-tables（yanhuacuo）", "98 版五笔编码", "Unlicense"},
    {"mapull/chinese-dictionary（码谱）", "常用字解释、古汉语字义", "MIT"},
    {"pinyin-pro、pinyin-pro-data（zh-lx）", "字词拼音", "MIT；ISC"},
    {"cnchar、cnchar-data（theajack）", "部首、成语、词语解释、歇后语", "MIT"},
    {"chinese-idiom-db（By_syk）", "成语解释、出处、例句", "Apache-2.0"},
    {"IdiomSolitaire（oovm）", "成语及解释", "MPL-2.0"},
    {"chinese-poetry", "唐诗、宋诗、宋词、元曲等诗词与诗人小传", "MIT"},
    {"NiuTrans Classical-Modern", "古典文学篇章", "MIT"},
    {"chinese-xinhua（pwxcoo）", "歇后语", "MIT"},
    {"jingmo-data（贺丰宝）", "次常用字与生僻字解释、谜语、谚语、绕口令、名句", "MIT"},
    {"Guess（sdwh）", "谜语、脑筋急转弯", "MIT"},
    {"lantern-festival-riddles-zh（Pengyue Jiang）", "灯谜", "MIT"},
    {"ZhouGongDreamDictionary", "周公解梦原文", "公有领域；MIT"},
    {"开放康熙字典（ksanaforge/kangxizidian，中华开放古籍协会）", "《康熙字典》原文与字图", "GPL-3.0"},
    {"fortunes-zh", "谚语、增广贤文、古人名句", "GPL-3.0-or-later"},
    {"OpenCC", "繁简转换（生成数据时使用）", "Apache-2.0"},
    {"audio-cmn（Hugo Lopez，PLIDAM，INALCO；音节 Chen Wang 朗读，词语 Yue Tan 朗读）", "真人发音：汉字读音与词语录音",
     "CC BY-SA"},
    {"本项目编写的数据", "脑筋急转弯、绕口令、笑话、解梦条目，古典文学分类", "CC0 1.0"},
};

// "file table: N rows" lines of the report.
QHash<QString, qint64> reportCounts() {
    QHash<QString, qint64> counts;
    QFile file(QDir(Catalogue::folder()).filePath(QStringLiteral("content-report.txt")));
    // A report that is missing, cannot be opened or is larger than 4 MiB gives an empty hash. The
    // caller then shows a note in place of the counts, and the rest of the page still appears.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > (4 << 20))
        return counts;
    // The line "hanzi.edt azi: 7000 rows" gives the key "hanzi.edt azi" and the count 7000. At
    // most 12 digits are accepted, so the number always fits the 64-bit integer it is converted
    // to. The expression is static, so it is built once and reused by later calls.
    static const QRegularExpression line(QStringLiteral("^(\\S+ \\S+): ([0-9]{1,12}) rows$"));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        // Trimming removes stray white space at either end, which the anchored pattern would
        // otherwise reject. Lines of any other shape are skipped, and when a key occurs twice the
        // later count replaces the earlier.
        const auto m = line.match(QString::fromUtf8(raw).trimmed());
        if (m.hasMatch())
            counts.insert(m.captured(1), m.captured(2).toLongLong());
    }
    return counts;
}

} // namespace

Page about() {
    // The report is read again on each call, so a page built after the report changes shows the
    // new numbers.
    const QHash<QString, qint64> counts = reportCounts();
    // A fixed locale keeps the digit grouping the same whatever the system's language: 12345 is
    // written as 12,345.
    const QLocale locale(QLocale::Chinese, QLocale::China);
    QString body = QStringLiteral("<h1>墨知大辞典</h1><p>集新华字典、康熙字典、现代汉语词典、成语词典、英汉双解词典、"
                                  "古诗词、古典文学与多种民俗小辞典于一体，全部内容随程序安装在本机，无需联网。</p>"
                                  "<h2>收录</h2>");
    QList<std::pair<QString, QString>> rows;
    for (const Holding& h : kHoldings) {
        const qint64 n = counts.value(QString::fromLatin1(h.table), 0);
        // A table absent from the report defaults to 0 and is left out just like an empty one.
        if (n > 0)
            rows.append({QString::fromUtf8(h.what), locale.toString(n) + QStringLiteral(" 条")});
    }
    body += rows.isEmpty() ? QStringLiteral("<p class=\"sub\">程序目录中没有内容报告，无法列出数目。</p>")
                           : factsTable(rows);
    body += QStringLiteral("<h2>数据来源</h2><p>内容由程序的生成工具从以下开放数据编制而成：</p><table class=\"facts\">"
                           "<tr><th>来源</th><th>用于</th><th>许可</th></tr>");
    for (const Source& s : kSources)
        body += QStringLiteral("<tr><td>") + htmlEscape(QString::fromUtf8(s.name)) + QStringLiteral("</td><td>") +
                htmlEscape(QString::fromUtf8(s.use)) + QStringLiteral("</td><td>") +
                htmlEscape(QString::fromUtf8(s.licence)) + QStringLiteral("</td></tr>");
    // This text goes in as ready markup, without escaping, unlike the table cells above it.
    body += QStringLiteral(
        "</table><p class=\"licence\">CC-CEDICT 部分的汉英词条依 CC BY-SA 4.0 发布；近义词组中源自 "
        "Wiktionary 的部分依 CC BY-SA 3.0 发布；笔顺动画数据依 Arphic Public License 发布，许可全文见程序目录中的 "
        "ARPHICPL.TXT；取自 fortunes-zh 的条目依 GPL-3.0-or-later 发布；《康熙字典》原文校录与字图依 GPL-3.0 "
        "发布，许可全文见程序目录中的 "
        "kangxi/LICENSE；真人发音的录音依 CC BY-SA 原样放在程序目录的 audio/ "
        "中，附其说明文件。各来源的详细署名见程序目录中的 "
        "credits.txt。</p>");
    return html(QStringLiteral("关于墨知大辞典"), body);
}

} // namespace mozhi::site::pages
