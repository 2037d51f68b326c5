#include "store/GbkLike.h"

#include "store/Gbk.h"

#define SQLITE_HAS_CODEC 1
#include <QByteArrayMatcher>
#include <algorithm>
#include <optional>
#include <sqlcipher/sqlite3.h>

namespace mozhi {

namespace {

using Byte = unsigned char;

Byte fold(Byte c) {
    return (c >= 'A' && c <= 'Z') ? Byte(c + 32) : c;
}

bool sameChar(const Byte* a, qsizetype alen, const Byte* b, qsizetype blen) {
    if (alen != blen)
        return false;
    if (alen == 1)
        return fold(a[0]) == fold(b[0]);
    for (qsizetype i = 0; i < alen; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// What a pattern asks of every text, worked out once per statement (SQLite keeps it with the
// pattern while the pattern stays the same): the fewest bytes a matching text has, and, for
// "%literal%", the literal's byte search, made ready once. Without it a pasted pattern of
// thousands of characters was read again for each of hundreds of thousands of rows.
struct Prepared {
    qsizetype fewestBytes = 0;
    std::optional<QByteArrayMatcher> literal; // "%literal%" with nothing case or wildcard inside
    int escape = -1;
};

// The text of "%text%" where it holds no wildcard and no ASCII letter (whose case would matter):
// the long-text searches, found with a byte search.
std::optional<QByteArrayView> plainLiteral(QByteArrayView pattern, int escape) {
    const qsizetype pn = pattern.size();
    if (escape >= 0 || pn < 3 || pattern.front() != '%' || pattern.back() != '%')
        return std::nullopt;
    const QByteArrayView inner = pattern.sliced(1, pn - 2);
    const bool plain = std::none_of(inner.begin(), inner.end(), [](char c) {
        return c == '%' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    return plain ? std::optional(inner) : std::nullopt;
}

Prepared* prepare(QByteArrayView pattern, int escape) {
    auto* prepared = new Prepared;
    prepared->escape = escape;
    const auto* p = reinterpret_cast<const Byte*>(pattern.data());
    const qsizetype pn = pattern.size();
    for (qsizetype i = 0; i < pn;) {
        if (p[i] == '%' && escape != '%') {
            ++i;
            continue;
        }
        if (escape >= 0 && p[i] == Byte(escape) && i + 1 < pn)
            ++i;
        const qsizetype n = p[i] == '_' && escape != '_' ? 1 : gbk::sequenceLength(p + i, pn - i);
        prepared->fewestBytes += n; // '_' takes one character: at least one byte
        i += n;
    }
    if (const std::optional<QByteArrayView> literal = plainLiteral(pattern, escape))
        prepared->literal.emplace(literal->toByteArray());
    return prepared;
}

// "%literal%": found with a byte search and kept only where the hit starts on a character of
// the text; the character walk runs only up to the hits, not over every text. Matching character
// by character, a content search over 110,000 poems took most of 200 ms.
bool containsLiteral(const QByteArrayMatcher& literal, QByteArrayView text) {
    const auto* t = reinterpret_cast<const Byte*>(text.data());
    const qsizetype tn = text.size();
    qsizetype boundary = 0; // the start of a character of the text, walked forward only
    qsizetype from = 0;
    while (true) {
        const qsizetype hit = literal.indexIn(text, from);
        if (hit < 0)
            return false;
        while (boundary < hit)
            boundary += gbk::sequenceLength(t + boundary, tn - boundary);
        if (boundary == hit)
            return true;
        from = boundary; // the hit began inside a character: look again from the next one
    }
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* pattern = sqlite3_value_text(argv[0]);
    const auto* text = sqlite3_value_text(argv[1]);
    if (!pattern || !text)
        return; // NULL
    int escape = -1;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        if (!e || sqlite3_value_bytes(argv[2]) != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    const QByteArrayView p(reinterpret_cast<const char*>(pattern), sqlite3_value_bytes(argv[0]));
    const QByteArrayView t(reinterpret_cast<const char*>(text), sqlite3_value_bytes(argv[1]));
    auto* prepared = static_cast<Prepared*>(sqlite3_get_auxdata(ctx, 0));
    if (!prepared || prepared->escape != escape) {
        prepared = prepare(p, escape);
        sqlite3_set_auxdata(ctx, 0, prepared, [](void* data) { delete static_cast<Prepared*>(data); });
        // SQLite may have dropped it at once (a pattern that changes from row to row): ask again.
        if (sqlite3_get_auxdata(ctx, 0) != prepared) {
            sqlite3_result_int(ctx, gbkLike(p, t, escape) ? 1 : 0);
            return;
        }
    }
    if (t.size() < prepared->fewestBytes)
        sqlite3_result_int(ctx, 0);
    else if (prepared->literal)
        sqlite3_result_int(ctx, containsLiteral(*prepared->literal, t) ? 1 : 0);
    else
        sqlite3_result_int(ctx, gbkLike(p, t, escape) ? 1 : 0);
}

// "%text%" for a caller without a prepared pattern.
std::optional<bool> containsLiteral(QByteArrayView pattern, QByteArrayView text, int escape) {
    const std::optional<QByteArrayView> literal = plainLiteral(pattern, escape);
    if (!literal)
        return std::nullopt;
    if (literal->size() > text.size())
        return false;
    return containsLiteral(QByteArrayMatcher(literal->toByteArray()), text);
}

} // namespace

bool gbkLike(QByteArrayView pattern, QByteArrayView text, int escape) {
    if (const std::optional<bool> found = containsLiteral(pattern, text, escape))
        return *found;
    const auto* p = reinterpret_cast<const Byte*>(pattern.data());
    const auto* t = reinterpret_cast<const Byte*>(text.data());
    const qsizetype pn = pattern.size();
    const qsizetype tn = text.size();
    qsizetype pi = 0, ti = 0;
    qsizetype starP = -1, starT = 0; // after the last '%': where the pattern resumes, where the text did

    while (ti < tn) {
        if (pi < pn) {
            const Byte c = p[pi];
            if (c == '%' && escape != '%') {
                while (pi < pn && p[pi] == '%')
                    ++pi;
                starP = pi;
                starT = ti;
                continue;
            }
            const qsizetype tl = gbk::sequenceLength(t + ti, tn - ti);
            if (c == '_' && escape != '_') {
                ++pi;
                ti += tl;
                continue;
            }
            qsizetype at = pi;
            if (escape >= 0 && c == Byte(escape) && pi + 1 < pn)
                at = pi + 1;
            const qsizetype pl = gbk::sequenceLength(p + at, pn - at);
            if (sameChar(p + at, pl, t + ti, tl)) {
                pi = at + pl;
                ti += tl;
                continue;
            }
        }
        if (starP < 0)
            return false;
        // Let the last '%' swallow one more character and try again from there.
        starT += gbk::sequenceLength(t + starT, tn - starT);
        ti = starT;
        pi = starP;
    }
    while (pi < pn && p[pi] == '%' && escape != '%')
        ++pi;
    return pi == pn;
}

int registerGbkLike(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    return rc;
}

} // namespace mozhi
