/*
 * Reads the library catalogue, orders and titles the chapters of its books, and flattens the
 * finished tree into numbered rows. parseCatalogue supplies the book list and the chapter orders;
 * sortChapters combines such orders with a natural comparison that understands Chinese numerals;
 * catalogueRows hands out the ids. The functions keep no state between calls. A catalogue or tree
 * that breaks the rules, such as an unknown class or too many rows, stops the work with a
 * runtime_error.
 */
#include "literature/Library.h"

#include "literature/Shared.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <climits>
#include <stdexcept>
#include <variant>

namespace mozhi::contentgen::lit {

namespace {

// A value that is no array gives an empty list; an element that is no string gives an empty string
// in its place.
QStringList strings(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

const QString& numeralChars() {
    static const QString chars = QStringLiteral("〇零一二两三四五六七八九十百千廿卅");
    return chars;
}

// Returns -1 for anything but a digit, including the units 十, 百 and 千, which chineseNumber handles
// itself.
int digitOf(QChar c) {
    static const QHash<QChar, int> digits = {{QChar(u'〇'), 0}, {QChar(u'零'), 0}, {QChar(u'一'), 1},
                                             {QChar(u'二'), 2}, {QChar(u'两'), 2}, {QChar(u'三'), 3},
                                             {QChar(u'四'), 4}, {QChar(u'五'), 5}, {QChar(u'六'), 6},
                                             {QChar(u'七'), 7}, {QChar(u'八'), 8}, {QChar(u'九'), 9}};
    return digits.value(c, -1);
}

// One piece of a name for natural ordering: a number, or a run of other text.
using Piece = std::variant<qint64, QString>;

// Cuts a name into numbers and text so that naturalLess can compare numbers by value: "卷十二" gives
// "卷" and 12, "说林上" gives "说林" and 1.
QList<Piece> pieces(const QString& name) {
    QString n = name;
    // 元年 is a first year without a numeral; as 一年 it sorts before 二年.
    n.replace(QStringLiteral("元年"), QStringLiteral("一年"));
    // A closing 上/中/下 counts as 1/2/3 (说林上, 说林下; 太甲上, 太甲中, 太甲下).
    if (n.size() > 1) {
        // The size check above leaves a name that is just 上, 中 or 下 as text.
        static const QString positions = QStringLiteral("上中下");
        const qsizetype p = positions.indexOf(n.back());
        if (p >= 0)
            n = n.left(n.size() - 1) + QString::number(p + 1);
    }
    QList<Piece> out;
    qsizetype i = 0;
    while (i < n.size()) {
        const QChar c = n.at(i);
        if (c.isDigit()) {
            qsizetype j = i;
            while (j < n.size() && n.at(j).isDigit())
                ++j;
            out << Piece(n.mid(i, j - i).toLongLong());
            i = j;
        } else if (numeralChars().contains(c)) {
            qsizetype j = i;
            while (j < n.size() && numeralChars().contains(n.at(j)))
                ++j;
            const int v = chineseNumber(n.mid(i, j - i));
            if (v >= 0)
                out << Piece(qint64(v));
            else
                out << Piece(n.mid(i, j - i));
            i = j;
        } else {
            qsizetype j = i;
            while (j < n.size() && !n.at(j).isDigit() && !numeralChars().contains(n.at(j)))
                ++j;
            out << Piece(n.mid(i, j - i));
            i = j;
        }
    }
    return out;
}

// Compares piece by piece, so "卷二" comes before "卷十" because 2 < 10, whatever the order of the
// characters.
bool naturalLess(const QString& a, const QString& b) {
    const QList<Piece> pa = pieces(a), pb = pieces(b);
    for (qsizetype i = 0; i < std::min(pa.size(), pb.size()); ++i) {
        const Piece& x = pa.at(i);
        const Piece& y = pb.at(i);
        if (x.index() != y.index())
            return x.index() < y.index(); // a number before text
        if (x != y)
            return x < y;
    }
    // When one name is the beginning of the other, the shorter comes first: "说林" before "说林上".
    if (pa.size() != pb.size())
        return pa.size() < pb.size();
    // "卷一" and "卷1" have equal pieces; comparing the names themselves still gives them a fixed
    // order.
    return a < b;
}

// 0 is front matter, 1 the body, 2 back matter. Front names must match whole, apart from a
// numbered 序 or 叙, while back names match by their beginning, so "附录一" is back matter.
int matterClass(const QString& name) {
    static const QSet<QString> front = {
        QStringLiteral("序"),         QStringLiteral("自序"),   QStringLiteral("序言"), QStringLiteral("序文"),
        QStringLiteral("叙"),         QStringLiteral("叙篇"),   QStringLiteral("题辞"), QStringLiteral("原序"),
        QStringLiteral("前言"),       QStringLiteral("序例"),   QStringLiteral("林序"), QStringLiteral("皇甫序"),
        QStringLiteral("卷首"),       QStringLiteral("总叙"),   QStringLiteral("凡例"), QStringLiteral("序说"),
        QStringLiteral("古今笑史序"), QStringLiteral("开经启"), QStringLiteral("楔子")};
    static const QRegularExpression frontNumbered(QStringLiteral("^(序|叙)[一二三四五六七八九十0-9]*$"));
    static const QStringList back = {QStringLiteral("附"),   QStringLiteral("跋"),   QStringLiteral("后序"),
                                     QStringLiteral("补遗"), QStringLiteral("卷末"), QStringLiteral("释音"),
                                     QStringLiteral("续添"), QStringLiteral("逸文")};
    if (front.contains(name) || frontNumbered.match(name).hasMatch())
        return 0;
    for (const QString& b : back) {
        if (name.startsWith(b))
            return 2;
    }
    return 1;
}

} // namespace

LibraryCatalogue parseCatalogue(const QJsonObject& json) {
    LibraryCatalogue c;
    // Filled from the divisions first, because each book's class is checked against it below.
    QSet<QString> classes;
    for (const QJsonValue& v : json.value(QStringLiteral("divisions")).toArray()) {
        const QJsonObject o = v.toObject();
        c.divisions << CatalogueDivision{o.value(QStringLiteral("name")).toString(),
                                         strings(o.value(QStringLiteral("classes")))};
        for (const QString& k : c.divisions.last().classes)
            classes.insert(k);
    }
    c.order = strings(json.value(QStringLiteral("order")));
    for (const QJsonValue& v : json.value(QStringLiteral("books")).toArray()) {
        const QJsonObject o = v.toObject();
        // A book that names no source gets "guwen".
        CatalogueBook b{o.value(QStringLiteral("title")).toString(), o.value(QStringLiteral("class")).toString(),
                        o.value(QStringLiteral("author")).toString(),
                        o.value(QStringLiteral("source")).toString(QStringLiteral("guwen")),
                        strings(o.value(QStringLiteral("order")))};
        if (!classes.contains(b.cls))
            throw std::runtime_error(
                QStringLiteral("catalogue: %1 is filed under unknown class %2").arg(b.title, b.cls).toStdString());
        c.books << b;
    }
    return c;
}

// Returns -1 for an empty string or any character that is no numeral. Without a unit the digits
// are read by position, so "一二〇" is 120; with one, each digit multiplies the unit after it, so
// "二十三" is 2 × 10 + 3.
int chineseNumber(const QString& numerals) {
    if (numerals.isEmpty())
        return -1;
    static const QString units = QStringLiteral("十百千廿卅");
    bool hasUnit = false;
    for (QChar c : numerals) {
        if (units.contains(c))
            hasUnit = true;
        else if (digitOf(c) < 0)
            return -1;
    }
    if (!hasUnit) {
        int v = 0;
        for (QChar c : numerals)
            v = v * 10 + digitOf(c);
        return v;
    }
    // digit is the one waiting for its unit, -1 when none is. In "一百零五" the 零 is replaced by 五
    // before any unit comes, giving 105.
    int total = 0, digit = -1;
    for (QChar c : numerals) {
        const int d = digitOf(c);
        if (d >= 0) {
            digit = d;
            continue;
        }
        int unit = 1;
        if (c == QChar(u'十'))
            unit = 10;
        else if (c == QChar(u'百'))
            unit = 100;
        else if (c == QChar(u'千'))
            unit = 1000;
        else if (c == QChar(u'廿') || c == QChar(u'卅')) {
            // These two carry their own tens, so they add 20 or 30 outright: "廿三" is 23.
            total += c == QChar(u'廿') ? 20 : 30;
            digit = -1;
            continue;
        }
        // A unit with no digit before it counts once: "十" is 10, "百二十" is 120.
        total += (digit < 0 ? 1 : digit) * unit;
        digit = -1;
    }
    if (digit > 0)
        total += digit;
    return total;
}

QStringList sortChapters(const QStringList& names, const QStringList& bookOrder, const QStringList& sharedOrder) {
    // Position in the book's list by the longest entry the name begins with.
    auto bookIndex = [&](const QString& name) {
        int best = -1;
        qsizetype bestLength = 0;
        for (int i = 0; i < bookOrder.size(); ++i) {
            const QString& e = bookOrder.at(i);
            // The longest entry wins, so with both "太甲" and "太甲上" in the list, "太甲上" takes its own
            // place. Of equal entries the first counts.
            if (!e.isEmpty() && name.startsWith(e) && e.size() > bestLength) {
                best = i;
                bestLength = e.size();
            }
        }
        return best;
    };
    int placedByBook = 0, placedShared = 0;
    for (const QString& n : names) {
        if (bookIndex(n) >= 0)
            ++placedByBook;
        if (sharedOrder.contains(n))
            ++placedShared;
    }
    // A list is used only if it places at least half of the names: 5 of 10 will do, 4 will not.
    // The second test keeps an empty name list from passing as 0 >= 0.
    const bool useBook = placedByBook * 2 >= names.size() && placedByBook > 0;
    const bool useShared = placedShared * 2 >= names.size() && placedShared > 0;
    struct Key {
        int matter;
        int place;
        int preface; // within the back matter a supplement's own preface comes first
        QString name;
    };
    QList<Key> keys;
    for (const QString& n : names) {
        // INT_MAX marks a name that no list places; within the body such names sort after the
        // placed ones.
        int place = INT_MAX;
        if (useBook && bookIndex(n) >= 0)
            place = bookIndex(n);
        else if (useShared && sharedOrder.contains(n))
            place = int(sharedOrder.indexOf(n));
        // A place in a list overrules the name: a listed 序 counts as body and stays where the list
        // has it, while an unlisted one goes to the front.
        const int matter = place == INT_MAX ? matterClass(n) : 1;
        keys << Key{matter, place, matter == 2 && n.contains(QChar(u'序')) ? 0 : 1, n};
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.matter != b.matter)
            return a.matter < b.matter;
        if (a.place != b.place)
            return a.place < b.place;
        if (a.preface != b.preface)
            return a.preface < b.preface;
        // Decides between names with the same place, such as "太甲上" and "太甲下" when the list only
        // has "太甲", and among those without a place.
        return naturalLess(a.name, b.name);
    });
    QStringList out;
    for (const Key& k : keys)
        out << k.name;
    return out;
}

// folders runs from the outermost to the chapter itself; only the last two levels enter the title.
QString chapterTitle(const QStringList& folders) {
    if (folders.isEmpty())
        return {};
    if (folders.size() == 1)
        return folders.first();
    const QString part = folders.at(folders.size() - 2);
    const QString chapter = folders.last();
    // A chapter that already begins with its part needs no prefix: "说林" and "说林上" give "说林上".
    if (chapter == part || chapter.startsWith(part))
        return chapter;
    // These names only say that the part is undivided, so the part's own name is the title.
    if (chapter == QStringLiteral("全文") || chapter == QStringLiteral("全篇") || chapter == QStringLiteral("正文"))
        return part;
    return part + QStringLiteral("·") + chapter;
}

QString formatChapterText(const QString& text) {
    QStringList out;
    for (const QString& line : normalizeLines(text).split(QLatin1Char('\n'))) {
        if (!line.isEmpty())
            out << QStringLiteral("　　") + line;
    }
    return out.join(QLatin1Char('\n'));
}

// Ids fall into fixed ranges: categories from 1 to 42, books from 43 to 1449, volumes from 1451.
// Each row points to its parent's id and counts its direct children. Divisions and classes without
// books get no row.
QList<LbRow> catalogueRows(const QList<LibraryDivisionNode>& tree) {
    QList<LbRow> categories, books, volumes;
    qint64 nextCategory = 1, nextBook = 43, nextVolume = 1451;
    // Keeps the row as an index because categories is still growing, and the node as a pointer
    // into tree, which outlives it.
    QList<QPair<int, const LibraryClassNode*>> classes; // (row of the class, node)
    for (const LibraryDivisionNode& d : tree) {
        int used = 0;
        for (const LibraryClassNode& k : d.classes)
            used += k.books.isEmpty() ? 0 : 1;
        if (!used)
            continue;
        categories << LbRow{nextCategory, d.name, 0, nextCategory, used, {}};
        ++nextCategory;
    }
    // Index of the division's row from the first loop. It moves on only past divisions that have
    // books, exactly those that got a row, so both loops must skip by the same rule.
    int division = 0;
    for (const LibraryDivisionNode& d : tree) {
        bool any = false;
        for (const LibraryClassNode& k : d.classes) {
            if (k.books.isEmpty())
                continue;
            any = true;
            categories << LbRow{nextCategory, k.name, categories.at(division).yid, nextCategory, k.books.size(), {}};
            classes.append({int(categories.size() - 1), &k});
            ++nextCategory;
        }
        if (any)
            ++division;
    }
    // Book ids start at 43, so one more category would collide with the first book.
    if (nextCategory - 1 > 42)
        throw std::runtime_error("library: more than 42 categories");
    for (const auto& [row, k] : classes) {
        for (const LibraryBookNode& b : k->books) {
            // 43 to 1449 is 1407 ids; checked before an id is handed out.
            if (nextBook > 1449)
                throw std::runtime_error("library: more than 1407 books");
            const qint64 bookId = nextBook++;
            books << LbRow{bookId, b.title, categories.at(row).yid, bookId, b.volumes.size(), b.author};
            for (const QString& v : b.volumes) {
                volumes << LbRow{nextVolume, v, bookId, nextVolume, 0, b.author};
                ++nextVolume;
            }
        }
    }
    // Parents come before their children, and the ids rise through the whole list.
    return categories + books + volumes;
}

} // namespace mozhi::contentgen::lit
