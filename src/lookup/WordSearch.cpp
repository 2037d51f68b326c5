/*
 * Builds the SQL text and the display text of the word, synonym and classical dictionaries; it
 * runs no statement itself. Search texts pass through likeText and ids through sqlEscape before
 * they are joined into a statement. The entry functions take column values the caller has already
 * read and put them under headings. Punctuation is replaced only once an entry is put together, so
 * the replacements reach headings and values alike.
 */
#include "lookup/WordSearch.h"

#include "lookup/EntryText.h"
#include "store/Gbk.h"
#include "store/Sql.h"

namespace mozhi::words {

namespace {

// The long dash of the meanings, shown as a hyphen and a blank.
QString plainDashes(const QString& text) {
    // Each U+2014 is replaced singly, so a double dash comes out as "- - ". The trailing blank
    // stays unless the caller trims.
    QString out = text;
    out.replace(QChar(0x2014), QStringLiteral("- "));
    return out;
}

// Adds the outer quotes only; quotes inside the value must already be escaped.
QString quoted(const QString& value) {
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

} // namespace

// ---- The word dictionary ----------------------------------------------------------------

QString allWordsStatement() {
    return QStringLiteral("select id,ci as 词语 from ciyu");
}

std::optional<QString> typeAheadStatement(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QStringLiteral("SELECT id,ci as 词语 FROM ciyu ");
    // No value means "leave the list alone", unlike the empty text above, which brings back every
    // word.
    if (!gbk::containsDoubleByte(text))
        return std::nullopt;
    return quickStatement(QuickMode::Start, text);
}

std::optional<QString> pinyinStatement(const forms::Pinyin& typed) {
    const std::optional<forms::KeyQuery> key = forms::keyQuery(typed, QStringLiteral("cipy"));
    if (!key)
        return std::nullopt;
    // Rows are found and ordered on cipy and joined to ciyu by id for the word; ci settles ties in
    // the key's order, and the list stops at 400.
    return QStringLiteral("SELECT ciyu.id as id,ci as 词语 FROM cipy,ciyu WHERE ") + key->where +
           QStringLiteral(" AND ciyu.id=cipy.id ORDER BY ") + key->order + QStringLiteral(",ci LIMIT 400");
}

QString quickSearchProblem(QuickMode mode, const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QStringLiteral("请输入要查询的内容?");
    if (!gbk::containsDoubleByte(text))
        return QStringLiteral("请输入汉字再检索?");
    // Length is measured in GBK bytes, two for a Chinese character: 天 gives 2 and is refused, 天下
    // gives 4 and passes.
    if (mode == QuickMode::Meaning && gbk::byteLength(text) < 4)
        return QStringLiteral("查词义至少要输入两个汉字！");
    return {};
}

// The place of the percent sign makes the mode: after the text for Start, before it for End, on
// both sides for Middle. The escape clause belongs to the LIKE and so must stand before "order
// by". The text is not trimmed here.
QString quickStatement(QuickMode mode, const QString& text) {
    const LikeText l = likeText(text);
    switch (mode) {
    case QuickMode::Start:
        return QStringLiteral("SELECT id,ci as 词语 FROM ciyu where ci like '") + l.text + QStringLiteral("%'") +
               l.escape + QStringLiteral(" order by ci asc");
    case QuickMode::End:
        return QStringLiteral("select  id,ci as 词语 from ciyu where ci like '%") + l.text + QStringLiteral("'") +
               l.escape + QStringLiteral(" order by ci asc");
    case QuickMode::Middle:
        return QStringLiteral("select  id,ci as 词语 from ciyu where ci like '%") + l.text + QStringLiteral("%'") +
               l.escape + QStringLiteral(" order by ci asc");
    case QuickMode::Meaning:
        break;
    }
    // Meaning mode ignores the text: its list shows the words whose ids are in tmpid, so tmpid
    // must be filled first.
    return meaningListStatement();
}

QString meaningStatement(const QString& text) {
    const LikeText l = likeText(text);
    return QStringLiteral("SELECT * FROM ciyu where nr like '%") + l.text + QStringLiteral("%'") + l.escape;
}

// Must name the same table and column as meaningStatement, since the index search and the scan
// have to find the same rows.
textsearch::Contains meaningSearch(const QString& text) {
    return {QStringLiteral("ciyu"), {QStringLiteral("nr")}, text};
}

QString meaningListStatement() {
    return QStringLiteral("select ciyu.id as id,ci as 词语 from ciyu ,tmpid where tmpid.id=ciyu.id");
}

QString wordEntryStatement(const QString& id) {
    return QStringLiteral("SELECT * FROM ciyu where id=") + quoted(sqlEscape(id)) + QStringLiteral(" limit 1");
}

QString wordEntry(const QString& ci, const QString& py, const QString& nr) {
    // A blank pinyin drops the whole line, heading included.
    const QString pinyin = py.trimmed().isEmpty() ? QString() : entryLine(QStringLiteral("【拼音】："), py);
    const QString text =
        entryLine(QStringLiteral("【词语】："), ci) + pinyin + entryLine(QStringLiteral("【词义】："), {}) + nr;
    return plainDashes(text).trimmed();
}

// ---- Synonyms and antonyms --------------------------------------------------------------

QString synonymListStatement() {
    return QStringLiteral("select id,a as 词语,c as 近义词 from fanyi where c<>''");
}

// In fanyi, a is the word, b its antonyms and c its synonyms; rows with an empty b have nothing to
// list.
QString antonymListStatement() {
    return QStringLiteral("select id, a as 词语,b as 反义词 from fanyi where b<>''");
}

QString synonymSearchStatement(const QString& text) {
    const LikeText l = likeText(text);
    return QStringLiteral("select id,a as 词语,c as 近义词 from fanyi where c<>''  and a like '%") + l.text +
           QStringLiteral("%'") + l.escape + QStringLiteral(" or c like  '%") + l.text + QStringLiteral("%'") +
           l.escape + QStringLiteral(" ");
}

QString antonymSearchStatement(const QString& text) {
    const LikeText l = likeText(text);
    return QStringLiteral("select id, a as 词语,b as 反义词 from fanyi where b<>''  and (a like '%") + l.text +
           QStringLiteral("%'") + l.escape + QStringLiteral(" or b like  '%") + l.text + QStringLiteral("%'") +
           l.escape + QStringLiteral(")  ");
}

QString fanyiEntryStatement(const QString& id) {
    return QStringLiteral("SELECT * FROM fanyi where id=") + quoted(sqlEscape(id)) + QStringLiteral(" limit 1");
}

QStringList splitItems(const QString& list) {
    // The comma-text reading of a string list: white space around items is skipped, a quoted
    // item may hold commas and blanks (a doubled quote inside stands for one), a comma at the
    // very end adds an empty last item.
    QStringList items;
    // Blanks are the units 1 to 32. The ideographic space is not among them and stays inside an
    // item.
    const auto blank = [](QChar c) { return c.unicode() <= u' ' && c.unicode() != 0; };
    qsizetype i = 0;
    const qsizetype n = list.size();
    while (i < n && blank(list.at(i)))
        ++i;
    while (i < n) {
        QString item;
        if (list.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (list.at(i) == QLatin1Char('"')) {
                    // A doubled quote is tested before a closing one, so "a""b" reads as a"b.
                    // Without a closing quote the item runs to the end of the list.
                    if (i + 1 < n && list.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += list.at(i++);
            }
        } else {
            const qsizetype start = i;
            // At a comma this takes nothing, which gives the empty item of "a,,b"; the comma is
            // stepped over below, so the loop still moves on.
            while (i < n && !blank(list.at(i)) && list.at(i) != QLatin1Char(','))
                ++i;
            item = list.mid(start, i - start);
        }
        items << item;
        while (i < n && blank(list.at(i)))
            ++i;
        if (i < n && list.at(i) == QLatin1Char(',')) {
            // "a," gives a and an empty item, but "a, " gives only a, because the comma is not the
            // last unit.
            if (i + 1 == n)
                items << QString();
            ++i;
            while (i < n && blank(list.at(i)))
                ++i;
        }
    }
    return items;
}

QStringList itemsToLookUp(const QString& wordList) {
    QStringList chosen;
    const QStringList items = splitItems(wordList);
    for (qsizetype position = 0; position < items.size(); ++position) {
        const QString& item = items.at(position);
        if (item.isEmpty())
            continue;
        // Positions count empty items too: in "a,,b,c,d,e" the empty one uses a place, so a, b, c
        // and d are chosen and e, at position 5, is not.
        if (position > 4)
            break;
        chosen << item;
    }
    return chosen;
}

QString partnersEntry(const QString& a, const QString& b, const QString& c, Partners kind, const MeaningOf& meaningOf,
                      const Progress& progress) {
    const QString antonymLine = b.isEmpty() ? QString() : entryLine(QStringLiteral("【反义词】："), b);
    const QString synonymLine = c.isEmpty() ? QString() : entryLine(QStringLiteral("【近义词】："), c);
    const bool synonyms = kind == Partners::Synonyms;
    // The word goes first, so its own meaning leads. The list is built from the raw columns, as
    // splitItems needs the commas that are replaced in the head lines below.
    const QString wordList = a + QLatin1Char(',') + (synonyms ? c : b);
    QString text = entryLine(QStringLiteral("【词　语】："), a) +
                   (synonyms ? synonymLine + antonymLine : antonymLine + synonymLine);
    // Done before any meaning is appended, so commas inside the meanings survive.
    text.replace(QLatin1Char(','), QChar(0x3000));
    text += kCrLf;

    const QString separator = QStringLiteral("- ").repeated(28);
    QString dots;
    for (const QString& item : itemsToLookUp(wordList)) {
        // Three dots are added per item, found or not: the third item shows nine.
        dots += QStringLiteral("...");
        if (progress)
            progress(QStringLiteral("数据正在载入..") + dots);
        const std::optional<Meaning> m = meaningOf(item);
        // An item the dictionary lacks leaves neither separator nor heading.
        if (!m)
            continue;
        text += separator + kCrLf + entryLine(QStringLiteral("【词语】："), m->ci) + m->nr + kCrLf;
    }
    return plainDashes(plainQuotes(text)).trimmed();
}

// ---- Classical Chinese ------------------------------------------------------------------

QString guziListStatement() {
    return QStringLiteral("select id,a as 文言文字 from guzi");
}

QString guciListStatement() {
    return QStringLiteral("select id,a as 文言,b as 释义 from guci");
}

// The same rows as guziListStatement, under the column heading that guziSearchStatement uses.
QString guziRefreshStatement() {
    return QStringLiteral("select id,a as 文言字 from guzi ");
}

QString guciRefreshStatement() {
    return QStringLiteral("select id,a as 文言,b as 释义 from guci ");
}

QString guziSearchStatement(const QString& text) {
    const LikeText l = likeText(text);
    return QStringLiteral("select id,a as 文言字 from guzi where a like '%") + l.text + QStringLiteral("%'") + l.escape;
}

QString guciSearchStatement(const QString& text) {
    const LikeText l = likeText(text);
    return QStringLiteral("select id,a as 文言,b as 释义 from guci where a like '%") + l.text + QStringLiteral("%'") +
           l.escape;
}

QString classicalEntryStatement(Classical kind, const QString& id) {
    // Every kind but Characters reads guci.
    const QString table = kind == Classical::Characters ? QStringLiteral("guzi") : QStringLiteral("guci");
    return QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" where id=") + quoted(sqlEscape(id)) +
           QStringLiteral(" limit 1");
}

QString classicalEntry(Classical kind, const QString& a, const QString& b) {
    QString text =
        kind == Classical::Characters ? QStringLiteral("【文】：") + a + kCrLf + b : a + QStringLiteral("　－－　") + b;
    // Each ellipsis character becomes three dots, so a Chinese double ellipsis gives six.
    text.replace(QChar(0x2026), QStringLiteral("..."));
    text = plainDashes(plainQuotes(text));
    // Only the ASCII question mark becomes a middle dot; the full-width one stays.
    text.replace(QLatin1Char('?'), QChar(0x00B7));
    return text;
}

} // namespace mozhi::words
