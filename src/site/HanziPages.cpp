// The stroke-order animation page (hanzi-writer, its character data from the program folder)
// and the Kangxi dictionary's entry page, with the dictionary's own text and its glyph pictures.

#include "lookup/CharacterSearch.h"
#include "site/Routes.h"
#include "site/SiteHtml.h"
#include "site/SiteStore.h"
#include "store/Catalogue.h"
#include "store/DatabaseError.h"
#include "store/Gbk.h"
#include "store/KangxiText.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

namespace mozhi::site::pages {

namespace {

// The animation library and its data live in fixed places of the program folder; no part of a
// request ever names a file.
const QString kScript = QStringLiteral("web/hanzi-writer.min.js");
const QString kDataFolder = QStringLiteral("web/hanzi-writer-data/");
constexpr qint64 kLargestData = 1 << 20;
constexpr qint64 kLargestGlyph = 64 << 10; // the pictures are 50 × 50, a few hundred bytes

QByteArray readSmallFile(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return {};
    return file.readAll();
}

// A character's stroke data as a JavaScript literal, or nothing when there is none. The file is
// parsed and written out again, with '<' escaped, so it cannot close the script it sits in.
QString characterData(const QString& character) {
    const QByteArray bytes = readSmallFile(
        QDir(Catalogue::folder()).filePath(kDataFolder + character + QStringLiteral(".json")), kLargestData);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (bytes.isEmpty() || error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact)).replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
}

QString smallPage(const QString& title, const QString& head, const QString& body) {
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>") +
           htmlEscape(title) + QStringLiteral("</title><style>") +
           QStringLiteral(
               "html,body{margin:0;padding:0;border:0;width:201px;height:201px;overflow:hidden;background:#fff}"
               ".none{width:201px;height:201px}"
               ".none{display:flex;flex-direction:column;align-items:center;justify-content:center;"
               "color:#5a6b82;font:13px sans-serif}"
               ".none b{font:96px/1.1 \"Noto Serif CJK SC\",\"HanaMinA\",\"HanaMinB\",serif;color:#10223c}") +
           QStringLiteral("</style>") + head + QStringLiteral("</head><body>") + body +
           QStringLiteral("</body></html>\n");
}

// A text of the Kangxi dictionary as HTML: its glyph references become the pictures of the
// site's route, where the program folder has them, and everything else is escaped.
QString kangxiHtml(const QString& text) {
    static const QRegularExpression glyph(kangxitext::glyphPattern());
    const QDir folder(Catalogue::folder());
    QString out;
    qsizetype at = 0;
    for (auto it = glyph.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += htmlEscape(text.mid(at, m.capturedStart() - at));
        at = m.capturedEnd();
        const int number = m.captured(1).toInt();
        const QString name = QStringLiteral("kxr-") + m.captured(1);
        out += QFile::exists(folder.filePath(kangxitext::glyphFile(number)))
                   ? QStringLiteral("<img class=\"kxr\" src=\"/") + kangxitext::glyphFile(number) +
                         QStringLiteral("\" alt=\"") + name + QStringLiteral("\">")
                   // The mark for a glyph that cannot be set, as printers use it.
                   : QStringLiteral("<span class=\"kxr-none\" title=\"") + name + QStringLiteral("\">〓</span>");
    }
    return out + htmlEscape(text.mid(at));
}

// The entries of the dictionary's text that give the index character zi its text, each with
// where it stands; nothing for a file from before the text.
QString kangxiText(const QString& id, const QString& zi) {
    RowTable entries;
    try {
        entries =
            contentQuery(QStringLiteral("kangxi.db"),
                         QStringLiteral("select kxwen.* from kxzw join kxwen on kxwen.id=kxzw.wid where kxzw.id=") +
                             id + QStringLiteral(" order by kxzw.wid"));
    } catch (const DatabaseError&) {
        return {};
    }
    QString out;
    for (int r = 0; r < entries.rowCount(); ++r) {
        const QString headword = entries.valueAt(r, QStringLiteral("zi"));
        QString where = QStringLiteral("《康熙字典》") + htmlEscape(entries.valueAt(r, QStringLiteral("juan")));
        if (const QString page = entries.valueAt(r, QStringLiteral("page")); !page.isEmpty())
            where += QStringLiteral("，第 ") + htmlEscape(page) + QStringLiteral(" 页");
        if (headword != zi)
            where += QStringLiteral("，字头作「") + kangxiHtml(headword) + QStringLiteral("」");
        if (const QString variants = entries.valueAt(r, QStringLiteral("variants")); !variants.isEmpty())
            where += QStringLiteral("；异体：") + kangxiHtml(variants);
        out += QStringLiteral("<div class=\"kxwen\"><p class=\"kxwen-where\">") + where + QStringLiteral("</p>");
        for (const QString& section : entries.valueAt(r, QStringLiteral("wen")).split(kangxitext::sectionBreak())) {
            out += QStringLiteral("<div class=\"kxwen-yin\">");
            for (const QString& sense : section.split(kangxitext::kSenseBreak))
                out += QStringLiteral("<p>") + kangxiHtml(sense) + QStringLiteral("</p>");
            out += QStringLiteral("</div>");
        }
        out += QStringLiteral("</div>");
    }
    return out;
}

} // namespace

Page strokeOrder(char32_t codePoint) {
    const QString character = QString::fromUcs4(&codePoint, 1);
    const QString data = characterData(character);
    if (data.isEmpty()) {
        const QString page = smallPage(character + QStringLiteral(" - 笔顺"), QString(),
                                       QStringLiteral("<div class=\"none\"><b>") + htmlEscape(character) +
                                           QStringLiteral("</b>此字暂无笔顺动画</div>"));
        return {200, "text/html; charset=utf-8", page.toUtf8()};
    }
    // A 田字格 behind the character, the strokes in the program's dark blue, the stroke being
    // written in its light blue; the animation loops.
    const QString grid = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"201\" height=\"201\" "
        "style=\"position:absolute;left:0;top:0\">"
        "<g stroke=\"#d5deea\" stroke-dasharray=\"4 4\"><line x1=\"0\" y1=\"0\" x2=\"201\" y2=\"201\"/>"
        "<line x1=\"201\" y1=\"0\" x2=\"0\" y2=\"201\"/><line x1=\"100.5\" y1=\"0\" x2=\"100.5\" y2=\"201\"/>"
        "<line x1=\"0\" y1=\"100.5\" x2=\"201\" y2=\"100.5\"/></g></svg>");
    QString js = QStringLiteral("<script src=\"/web/hanzi-writer.min.js\"></script><script>\nvar data = ") + data +
                 QStringLiteral(";\nHanziWriter.create('embed_hsk0', String.fromCodePoint(0x%1), {\n")
                     .arg(uint(codePoint), 0, 16) +
                 QStringLiteral("  width: 201, height: 201, padding: 12, showOutline: true,\n"
                                "  strokeColor: '#10223c', radicalColor: '#2f6fc2', highlightColor: '#2f6fc2',\n"
                                "  outlineColor: '#d5deea', strokeAnimationSpeed: 1, delayBetweenStrokes: 250,\n"
                                "  delayBetweenLoops: 1200,\n"
                                "  charDataLoader: function (c, onComplete) { onComplete(data); }\n"
                                "}).loopCharacterAnimation();\n</script>");
    const QString page =
        smallPage(character + QStringLiteral(" - 笔顺"), QString(),
                  QStringLiteral("<div style=\"position:relative\">") + grid +
                      QStringLiteral("<div id=\"embed_hsk0\" "
                                     "style=\"position:absolute;left:0;top:0;width:201px;height:201px\"></div></div>") +
                      js);
    return {200, "text/html; charset=utf-8", page.toUtf8()};
}

Page strokeOrderScript() {
    const QByteArray script = readSmallFile(QDir(Catalogue::folder()).filePath(kScript), 4 << 20);
    if (script.isEmpty())
        return notFound();
    return {200, "text/javascript; charset=utf-8", script};
}

Page kangxiGlyph(int number) {
    const QByteArray png =
        readSmallFile(QDir(Catalogue::folder()).filePath(kangxitext::glyphFile(number)), kLargestGlyph);
    if (png.isEmpty())
        return notFound();
    return {200, "image/png", png};
}

Page kangxi(int id) {
    const QString n = QString::number(id);
    const RowTable entry =
        contentQuery(QStringLiteral("kangxi.db"), QStringLiteral("select * from kangxi where id=") + n);
    if (entry.isEmpty())
        return notFound();
    const QString zi = entry.value(QStringLiteral("zi"));
    const QString bs = entry.value(QStringLiteral("bs"));
    RowTable facts;
    try {
        facts = contentQuery(QStringLiteral("kangxi.db"), QStringLiteral("select * from kxzi where id=") + n);
    } catch (const DatabaseError&) {
        // A content file from before the facts table: the page shows the character and radical.
    }
    auto fact = [&](const char* name) { return facts.isEmpty() ? QString() : facts.value(QString::fromLatin1(name)); };

    QString code;
    for (const char32_t cp : zi.toUcs4())
        code += QString::number(cp, 16).toUpper();
    QString place;
    if (!fact("page").isEmpty())
        place = QStringLiteral("第 %1 页，第 %2 字").arg(fact("page"), fact("position"));
    QString strokes;
    if (!fact("strokes").isEmpty())
        strokes = QStringLiteral("部外 %1 画").arg(fact("strokes"));
    if (!fact("total").isEmpty())
        strokes +=
            (strokes.isEmpty() ? QString() : QStringLiteral("，")) + QStringLiteral("总笔画 %1").arg(fact("total"));

    QString body = QStringLiteral("<div class=\"kx\">") + htmlEscape(zi) + QStringLiteral("</div>");
    const QString text = kangxiText(n, zi);
    body += text;
    if (!text.isEmpty())
        body += QStringLiteral("<div class=\"clear\"></div>");
    body += factsTable({{QStringLiteral("部首"), bs},
                        {QStringLiteral("笔画"), strokes},
                        {QStringLiteral("康熙字典"), place},
                        {QStringLiteral("读音"), fact("mandarin")},
                        {QStringLiteral("汉语大字典 读音"), fact("hanyu")},
                        {QStringLiteral("繁体"), fact("traditional")},
                        {QStringLiteral("简体"), fact("simplified")},
                        {QStringLiteral("Unicode"), QStringLiteral("U+") + code},
                        {QStringLiteral("英文释义"), fact("definition")}});
    // The character dictionary has only GBK characters: a link when this is one of them.
    if (zi.size() == 1 && gbk::encode(zi).size() == 2) {
        const RowTable azi = contentQuery(QStringLiteral("hanzi.edt"), characters::entryByCharacter(zi));
        if (!azi.isEmpty())
            body += QStringLiteral("<p>") +
                    link(QStringLiteral("/zidian/") + azi.value(QStringLiteral("ucode")).trimmed() +
                             QStringLiteral(".html"),
                         QStringLiteral("在墨知新华字典中查看“") + zi + QStringLiteral("”")) +
                    QStringLiteral("</p>");
    }
    body += QStringLiteral(
        "<div class=\"clear\"></div><p class=\"licence\">读音、释义、异体与康熙字典页码取自 Unicode 汉字数据库 "
        "Unihan（© Unicode, Inc.，依 Unicode 数据文件与软件许可协议使用）。</p>");
    if (!text.isEmpty())
        body += QStringLiteral("<p class=\"licence\">《康熙字典》原文（1716 年）及字图取自《开放康熙字典》"
                               "（ksanaforge/kangxizidian，中华开放古籍协会）的校录本，依 GPL-3.0 使用。</p>");
    return html(zi + QStringLiteral(" - 墨知康熙字典"), body);
}

} // namespace mozhi::site::pages
