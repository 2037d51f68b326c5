/*
 * Turns a request path into a page, or refuses it. resolve() matches the path against the fixed
 * routes, checks and decodes the parameters, and returns a handler that holds them by value; no
 * page is built until that handler is called. serves() stops at whether there is a handler, while
 * render() runs it and turns a missing route into 404 and a store error into 500. The validators
 * below resolve() decide what may reach the page functions, so a new route should take its
 * parameters through them.
 */
#include "site/SitePages.h"

#include "site/Routes.h"
#include "site/SiteHtml.h"
#include "store/DatabaseError.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace mozhi::site {

namespace {

using Handler = std::function<Page()>;

// The query of a fixed route: the keys it takes and no others, each at most once; values
// decoded. Nothing when a required key is missing or anything else is there.
std::optional<QHash<QString, QString>> queryOf(const QString& query, const QStringList& required,
                                               const QStringList& optional = {}) {
    QHash<QString, QString> values;
    // Splitting an empty string would give one empty pair, whose empty key would be refused.
    // Skipping it lets "/fy/?" pass like "/fy/".
    if (!query.isEmpty()) {
        for (const QString& pair : query.split(QLatin1Char('&'))) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            const QString key = eq < 0 ? pair : pair.left(eq);
            if ((!required.contains(key) && !optional.contains(key)) || values.contains(key))
                return std::nullopt;
            // Values are stored as they were sent, still percent-encoded, and the caller decodes
            // them. An encoded ampersand therefore cannot split a pair. A key without '=' counts
            // as present with an empty value.
            values.insert(key, eq < 0 ? QString() : pair.mid(eq + 1));
        }
    }
    for (const QString& key : required)
        if (!values.contains(key))
            return std::nullopt;
    return values;
}

// The cache is keyed by the address of the text, not by its characters, so pass string literals
// only: a reused buffer would find the pattern of its earlier content. Use the reference at once,
// as a later insertion may move the entries.
const QRegularExpression& pattern(const char* text) {
    // The routes' patterns live as long as the program; each is compiled once.
    static QHash<const char*, QRegularExpression> cache;
    auto it = cache.find(text);
    if (it == cache.end())
        it = cache.insert(text, QRegularExpression(QString::fromLatin1(text)));
    return *it;
}

// The one table of routes: a handler for a path whose parameters are all valid, else nothing.
// serves() and render() both go through it, so they can never disagree.
std::optional<Handler> resolve(const QString& pathAndQuery) {
    const qsizetype q = pathAndQuery.indexOf(QLatin1Char('?'));
    const QString path = q < 0 ? pathAndQuery : pathAndQuery.left(q);
    const QString query = q < 0 ? QString() : pathAndQuery.mid(q + 1);
    // Kept apart from the query text so that a bare '?' still counts: "/about.html?" has an empty
    // query but does not match the plain routes.
    const bool hasQuery = q >= 0;

    if (!hasQuery) {
        if (path == QLatin1String("/site.css"))
            return Handler([] { return Page{200, "text/css; charset=utf-8", styleSheet()}; });
        if (path == QLatin1String("/web/hanzi-writer.min.js"))
            return Handler(&pages::strokeOrderScript);
        if (path == QLatin1String("/about.html"))
            return Handler(&pages::about);
        if (const auto m = pattern("^/zidian/([0-9A-Fa-f]{1,8})\\.html$").match(path); m.hasMatch()) {
            // The pattern takes 1 to 8 digits, but codePoint() decides: "/zidian/41.html" matches
            // and is then refused for having fewer than four. The handler copies the code because
            // the optional is gone by the time it runs.
            if (const auto code = codePoint(m.captured(1)))
                return Handler([code = *code] { return pages::character(code); });
            return std::nullopt;
        }
        // A glyph picture of the Kangxi text: only its number names the file.
        if (const auto m = pattern("^/kangxi/kxr-([0-9]{5})\\.png$").match(path); m.hasMatch())
            return Handler([number = m.captured(1).toInt()] { return pages::kangxiGlyph(number); });
        // Idiom and word pages: the id and the pinyin key; the key only names the page.
        if (const auto m = pattern("^/chengyu/([0-9]{1,12})_([A-Za-z]{0,40})\\.html$").match(path); m.hasMatch()) {
            // Ten to twelve digits fit the pattern but not recordId(), so such an address ends
            // here without a page.
            if (const auto id = recordId(m.captured(1)))
                return Handler([id = *id] { return pages::idiom(id); });
            return std::nullopt;
        }
        if (const auto m = pattern("^/cidian/([0-9]{1,12})_([A-Za-z0-9]{0,60})\\.html$").match(path); m.hasMatch()) {
            if (const auto id = recordId(m.captured(1)))
                return Handler([id = *id] { return pages::word(id); });
            return std::nullopt;
        }
        if (const auto m = pattern("^/shici/([0-9]{1,12})\\.html$").match(path); m.hasMatch()) {
            if (const auto id = recordId(m.captured(1)))
                return Handler([id = *id] { return pages::poem(id); });
            return std::nullopt;
        }
        // The 400 bounds the encoded form, where one letter may take several escapes;
        // englishWord() bounds the decoded word at 64.
        if (const auto m = pattern("^/en/([^/?#]{1,400})\\.html$").match(path); m.hasMatch()) {
            if (const auto word = englishWord(m.captured(1)))
                return Handler([word = *word] { return pages::english(word); });
            return std::nullopt;
        }
    }
    // The readings of a text as the language engine gives them, for the 汉字转拼音 page.
    if (path == QLatin1String("/pinyin.json")) {
        if (const auto values = queryOf(query, {QStringLiteral("q")}, {QStringLiteral("tone")})) {
            // The default applies only when the key is absent. An explicit "tone=" gives an empty
            // value, which the next check refuses.
            const QString tone = values->value(QStringLiteral("tone"), QStringLiteral("symbol"));
            if (tone != QLatin1String("symbol") && tone != QLatin1String("num") && tone != QLatin1String("none"))
                return std::nullopt;
            // Cut after decoding, so the limit counts characters of the text and cannot split a
            // percent escape.
            const QString text = formDecode(values->value(QStringLiteral("q"))).left(kPinyinLimit);
            return Handler([text, tone] { return pages::pinyin(text, tone); });
        }
        return std::nullopt;
    }
    // Stands before the check for a query because the page also opens without one, with an empty
    // text.
    if (path == QLatin1String("/fy/")) {
        if (const auto values = queryOf(query, {}, {QStringLiteral("q")})) {
            const QString text = glossText(values->value(QStringLiteral("q")));
            return Handler([text] { return pages::gloss(text); });
        }
        return std::nullopt;
    }
    if (!hasQuery)
        return std::nullopt;
    if (path == QLatin1String("/ziswf2.php")) {
        const auto values = queryOf(query, {QStringLiteral("code")});
        const auto code = values ? codePoint(values->value(QStringLiteral("code"))) : std::nullopt;
        if (!code)
            return std::nullopt;
        // Cannot fail: codePoint() has already accepted these 4 to 6 hex digits.
        const char32_t cp = code->toUInt(nullptr, 16);
        // Only an ideograph names a data file, so no code point can make a path of its own.
        if (QChar::script(cp) != QChar::Script_Han)
            return std::nullopt;
        return Handler([cp] { return pages::strokeOrder(cp); });
    }
    if (path == QLatin1String("/kangxi2.php")) {
        const auto values = queryOf(query, {QStringLiteral("id")});
        if (const auto id = values ? recordId(values->value(QStringLiteral("id"))) : std::nullopt)
            return Handler([id = *id] { return pages::kangxi(id); });
        return std::nullopt;
    }
    if (path == QLatin1String("/shici/so.php")) {
        // The poetry window's form: tid=2 (search by author), wd the name, f empty.
        const auto values = queryOf(query, {QStringLiteral("tid"), QStringLiteral("wd")}, {QStringLiteral("f")});
        // A missing f reads as empty and passes; an f with content is refused.
        if (!values || values->value(QStringLiteral("tid")) != QLatin1String("2") ||
            !values->value(QStringLiteral("f")).isEmpty())
            return std::nullopt;
        if (const auto name = authorName(values->value(QStringLiteral("wd"))))
            return Handler([name = *name] { return pages::author(name); });
        return std::nullopt;
    }
    return std::nullopt;
}

bool isControl(QChar c) {
    // The format category covers invisible characters such as zero-width joiners and direction
    // marks. Line breaks and tabs count as controls, so glossText() has to except them.
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

} // namespace

QString htmlEscape(const QString& text) {
    // The apostrophe comes last: replaced earlier, the ampersand of its own escape would be
    // escaped again.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

std::optional<QString> codePoint(const QString& text) {
    static const QRegularExpression rx(QStringLiteral("^[0-9A-Fa-f]{4,6}$"));
    if (!rx.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    // Six hex digits reach FFFFFF, beyond the last Unicode code point, and the surrogate range
    // holds no characters of its own.
    if (!ok || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return text.toUpper();
}

std::optional<int> recordId(const QString& text) {
    static const QRegularExpression rx(QStringLiteral("^[0-9]{1,9}$"));
    if (!rx.match(text).hasMatch())
        return std::nullopt;
    // Nine digits give at most 999999999, which fits an int; ten could overflow it.
    return text.toInt();
}

QString formDecode(const QString& value) {
    QString v = value;
    // Plus signs go first, so that an encoded one survives: "a%2Bb+c" becomes "a+b c". The other
    // order would turn both into blanks.
    v.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(v.toUtf8());
}

std::optional<QString> englishWord(const QString& encoded) {
    const QString word = formDecode(encoded);
    if (word.isEmpty() || word.size() > 64 || word.trimmed().isEmpty())
        return std::nullopt;
    for (const QChar c : word) {
        // Letters and digits of any script pass, not only Latin ones. The test sees one UTF-16
        // unit at a time, so a character outside the basic plane is refused by its surrogates.
        if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && c != QLatin1Char('-') && c != QLatin1Char('\'') &&
            c != QLatin1Char('.'))
            return std::nullopt;
    }
    return word;
}

std::optional<QString> authorName(const QString& encoded) {
    const QString name = formDecode(encoded).trimmed();
    if (name.isEmpty() || name.size() > 32)
        return std::nullopt;
    for (const QChar c : name)
        if (isControl(c) || c == QChar::ReplacementCharacter)
            return std::nullopt;
    return name;
}

QString glossText(const QString& encoded) {
    QString text = formDecode(encoded).left(kGlossLimit);
    // If the cut at 500 units falls inside a pair, the leading half is dropped and 499 remain.
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    // Replaced one for one, so the length stays the same. A carriage return becomes a blank while
    // its line feed stays.
    for (QChar& c : text)
        if (isControl(c) && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return text;
}

bool serves(const QString& pathAndQuery) {
    // The handler is not run, so this is true for a well-formed id whose record does not exist;
    // render() finds that out.
    return resolve(pathAndQuery).has_value();
}

Page render(const QString& pathAndQuery) {
    const auto handler = resolve(pathAndQuery);
    if (!handler)
        return notFound();
    // The content is read while the handler runs, so the call itself must be inside the try.
    // Exceptions other than DatabaseError pass on to the caller.
    try {
        return (*handler)();
    } catch (const DatabaseError& e) {
        Q_UNUSED(e); // the store has reported it; the page says no more than that
        return {500, "text/plain; charset=utf-8", QByteArrayLiteral("content file unreadable")};
    }
}

bool hostAllowed(const QByteArray& host, quint16 port) {
    const QByteArray p = ":" + QByteArray::number(port);
    const QByteArray h = host.trimmed().toLower();
    // The port must be there: with port 8080 "LocalHost:8080" passes, while "localhost" alone or
    // an empty header does not.
    return h == "127.0.0.1" + p || h == "localhost" + p;
}

} // namespace mozhi::site
