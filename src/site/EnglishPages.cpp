// The English dictionary's entry pages and the translation aid, which glosses a text word by
// word from the same dictionary (its English headwords, and its Chinese ones from CC-CEDICT):
// the Chinese is cut into words and read by the language engine, as the reader cuts and reads it.

#include "lookup/Language.h"
#include "site/Routes.h"
#include "site/SiteHtml.h"
#include "site/SiteStore.h"
#include "store/Catalogue.h"
#include "store/Sql.h"

#include <QHash>
#include <QRegularExpression>

namespace mozhi::site::pages {

namespace {

const QString kFile = QStringLiteral("enci.dbf");

// An entry body in the dictionary's shorthand (<S C="x">…</S>, "||" between parts) as HTML. Only
// the shorthand becomes markup, each part a span of class "en-x"; every other character is
// escaped text, so a body can never bring markup of its own.
QString bodyHtml(const QString& body) {
    static const QRegularExpression token(QStringLiteral(R"re(<S C="([A-Za-z]{1,20})">|</S>|\|\|)re"));
    QString out = QStringLiteral("<div class=\"en\">");
    int open = 0;
    qsizetype pos = 0;
    for (auto it = token.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += htmlEscape(body.mid(pos, m.capturedStart() - pos));
        pos = m.capturedEnd();
        const QString t = m.captured();
        if (t == QLatin1String("||")) {
            if (open > 0) // between top-level parts the parts' own blocks break the line
                out += QStringLiteral("<br>");
        } else if (t == QLatin1String("</S>")) {
            if (open > 0) {
                out += QStringLiteral("</span>");
                --open;
            }
        } else {
            out += QStringLiteral("<span class=\"en-") + m.captured(1).toLower() + QStringLiteral("\">");
            ++open;
        }
    }
    out += htmlEscape(body.mid(pos));
    for (; open > 0; --open)
        out += QStringLiteral("</span>");
    return out + QStringLiteral("</div>");
}

QString inList(const QStringList& values) {
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString& v : values)
        quoted.append(QLatin1Char('\'') + sqlEscape(v) + QLatin1Char('\''));
    return QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The body of each of these headwords the dictionary holds: the first by number.
QHash<QString, QString> bodiesOf(const QStringList& titles) {
    QHash<QString, QString> bodies;
    if (titles.isEmpty())
        return bodies;
    const RowTable rows = contentQuery(kFile, QStringLiteral("select title,a from enci where title in ") +
                                                  inList(titles) + QStringLiteral(" order by id"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString title = rows.valueAt(r, 0);
        if (!bodies.contains(title))
            bodies.insert(title, rows.valueAt(r, 1));
    }
    return bodies;
}

QString englishAddress(const QString& word) {
    QString encoded = urlPart(word);
    return QStringLiteral("/en/") + encoded.replace(QStringLiteral("%20"), QStringLiteral("+")) +
           QStringLiteral(".html");
}

} // namespace

Page english(const QString& word) {
    const QHash<QString, QString> bodies = bodiesOf({word, word.toLower()});
    const QString title = bodies.contains(word) ? word : word.toLower();
    if (!bodies.contains(title))
        return notFound();
    const QString body = QStringLiteral("<h1>") + htmlEscape(title) + QStringLiteral("</h1>") + bodyHtml(bodies[title]);
    return html(title + QStringLiteral(" - 墨知英语词典"), body);
}

Page gloss(const QString& text) {
    QString body =
        QStringLiteral("<h1>英汉互译</h1><form method=\"get\" action=\"/fy/\">"
                       "<textarea name=\"q\" rows=\"4\" maxlength=\"%1\" placeholder=\"输入英文或中文句子\">")
            .arg(kGlossLimit) +
        htmlEscape(text) +
        QStringLiteral("</textarea><br><button type=\"submit\">释义</button></form>"
                       "<p class=\"note\">逐词释义，并非整句翻译：英文逐词列出词典的词条，"
                       "中文按词语切分（依常用词的词频和词典的词条），标出拼音，列出英文释义。</p>");
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        const std::shared_ptr<const language::Engine> engine = language::shared();
        const language::Reading reading = language::read(*engine, trimmed);
        // The words to gloss, each with the title it is looked up by (a traditional word by its
        // simplified form) and its reading in the sentence.
        struct Glossed {
            QString shown, key, pinyin;
        };
        QList<Glossed> glossed;
        QStringList titles;
        for (std::size_t i = 0; i < reading.pieces.size(); ++i) {
            const segment::Piece& p = reading.pieces[i];
            const QString part = trimmed.mid(p.start, p.length);
            if (p.kind == segment::Kind::Latin) {
                glossed.append({part, part, QString()});
                titles << part << part.toLower();
            } else if (p.kind == segment::Kind::Word || p.kind == segment::Kind::Unknown) {
                const QString key = segment::keyOf(trimmed, p, engine->words());
                glossed.append({part, key, language::marked(reading.syllables[i])});
                titles << key;
            }
        }
        titles.removeDuplicates();
        const QHash<QString, QString> bodies = bodiesOf(titles);

        body += QStringLiteral("<table class=\"gloss\">");
        for (const auto& [shown, key, pinyin] : glossed) {
            QString title = key;
            if (!bodies.contains(title))
                title = title.toLower();
            const bool found = bodies.contains(title);
            body +=
                QStringLiteral("<tr><td class=\"word\">") +
                (found ? link(englishAddress(title), shown) : htmlEscape(shown)) +
                (pinyin.isEmpty() ? QString()
                                  : QStringLiteral("<br><span class=\"py\">%1</span>").arg(htmlEscape(pinyin))) +
                QStringLiteral("</td><td>") +
                (found ? bodyHtml(bodies[title]) : QStringLiteral("<span class=\"sub\">（词典中没有此词）</span>")) +
                QStringLiteral("</td></tr>");
        }
        body += QStringLiteral("</table>");
    }
    return html(QStringLiteral("英汉互译 - 墨知大辞典"), body);
}

} // namespace mozhi::site::pages
