/*
 * Builds a table of synonyms and antonyms for Chinese words from wordnet data and a list of
 * character relations. readSynsets() groups Chinese words by synset id, readWordnet() draws links
 * between synsets from the WordNet data files, and readRelated() loads the character relations.
 * fanyiRows() takes such results as arguments, merges them, ranks the partners of each word and
 * sorts the rows by pinyin. The two wordnet readers must form ids alike, offset, hyphen and part
 * of speech, since fanyiRows() joins on them. The functions share no state.
 */
#include "literature/Synonyms.h"

#include "literature/Shared.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>

namespace mozhi::contentgen::lit {

// Returns an empty string for a lemma that is not wanted. In adjective and adverb synsets a final
// 的 or 地 is dropped, so "美丽+的" becomes 美丽 under an id ending in "-a" but 美丽的 under "-n". The size
// test keeps a lemma that is only that one character.
QString cleanLemma(const QString& lemma, const QString& synset) {
    QString w = lemma.trimmed();
    w.remove(QLatin1Char('+'));
    if ((synset.endsWith(QLatin1String("-a")) || synset.endsWith(QLatin1String("-s")) ||
         synset.endsWith(QLatin1String("-r"))) &&
        w.size() > 1 && (w.endsWith(QChar(u'的')) || w.endsWith(QChar(u'地'))))
        w.chop(1);
    // Measured after the ending is gone, so a five-character adjective ending in 的 still passes
    // with four.
    const int n = codePoints(w);
    if (n < 1 || n > 4)
        return {};
    for (uint c : w.toUcs4()) {
        if (QChar::script(c) != QChar::Script_Han)
            return {};
    }
    return w;
}

// Words from several files merge under one synset id, in file order and without repeats. A file
// that cannot be opened is skipped.
QMap<QString, QStringList> readSynsets(const QStringList& files) {
    QMap<QString, QStringList> out;
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList parts = line.split(QLatin1Char('\t'));
            if (parts.size() < 3 || parts.at(1) != QLatin1String("cmn:lemma"))
                continue;
            const QString word = cleanLemma(parts.at(2), parts.at(0));
            if (word.isEmpty())
                continue;
            // The entry is created only once a usable word is at hand, so no synset in the result
            // has an empty list.
            QStringList& words = out[parts.at(0)];
            if (!words.contains(word))
                words << word;
        }
    }
    return out;
}

WordnetLinks readWordnet(const QString& folder) {
    WordnetLinks out;
    const QList<QPair<QString, QChar>> files = {{QStringLiteral("data.noun"), QLatin1Char('n')},
                                                {QStringLiteral("data.verb"), QLatin1Char('v')},
                                                {QStringLiteral("data.adj"), QLatin1Char('a')},
                                                {QStringLiteral("data.adv"), QLatin1Char('r')}};
    // Satellite adjectives, marked "s" in pointers, stand in data.adj, whose synsets get "-a"
    // here, so their pointers must use "a" too.
    auto posOf = [](const QString& p) { return p == QLatin1String("s") ? QStringLiteral("a") : p; };
    for (const auto& [name, pos] : files) {
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        while (!f.atEnd()) {
            const QByteArray raw = f.readLine();
            if (raw.startsWith("  "))
                continue; // licence header
            const QList<QByteArray> head = raw.split('|').first().simplified().split(' ');
            if (head.size() < 4)
                continue;
            const QString self = QString::fromLatin1(head.at(0)) + QLatin1Char('-') + pos;
            bool ok = false;
            // The word count is hexadecimal in this format: "0a" means ten words.
            const int words = head.at(3).toInt(&ok, 16);
            if (!ok)
                continue;
            // Four fields come first, then two for each word. With 2 words the pointer count
            // stands at index 8.
            qsizetype i = 4 + 2 * words;
            if (i >= head.size())
                continue;
            const int pointers = head.at(i).toInt();
            ++i;
            // A pointer takes four fields: symbol, offset, part of speech, source and target. The
            // second condition stops at a line that ends early. The last field is not read, so an
            // antonym of single words links their whole synsets.
            for (int k = 0; k < pointers && i + 3 < head.size(); ++k, i += 4) {
                if (head.at(i) == "!")
                    out.antonyms.append({self, QString::fromLatin1(head.at(i + 1)) + QLatin1Char('-') +
                                                   posOf(QString::fromLatin1(head.at(i + 2)))});
                else if (head.at(i) == "@i")
                    out.instances.insert(self);
            }
        }
    }
    return out;
}

// Entries that are not strings come out as empty strings, which link() in fanyiRows() ignores.
QList<CharRelations> readRelated(const QString& path) {
    QList<CharRelations> out;
    auto strings = [](const QJsonValue& v) {
        QStringList l;
        for (const QJsonValue& x : v.toArray())
            l << x.toString();
        return l;
    };
    for (const QJsonValue& v : readOptionalJsonArray(path)) {
        const QJsonObject o = v.toObject();
        out << CharRelations{o.value(QStringLiteral("char")).toString(), strings(o.value(QStringLiteral("synonyms"))),
                             strings(o.value(QStringLiteral("antonyms")))};
    }
    return out;
}

QList<FanyiRow> fanyiRows(const QMap<QString, QStringList>& synsets, const QList<QPair<QString, QString>>& antonymLinks,
                          const QList<CharRelations>& related, const QHash<QString, QString>& charPinyin,
                          int maxItems) {
    // word -> (other word -> strength, first seen)
    struct Link {
        int strength = 0;
        int seen = 0;
    };
    QHash<QString, QHash<QString, Link>> syn, ant;
    // Counts up across both tables, so no two links share a seen value, and ties in strength have
    // a definite order.
    int clock = 0;
    auto link = [&](QHash<QString, QHash<QString, Link>>& table, const QString& a, const QString& b) {
        if (a.isEmpty() || b.isEmpty() || a == b)
            return;
        // Indexing creates a missing link with strength 0, which is how a first sighting is
        // recognised.
        Link& l = table[a][b];
        if (l.strength == 0)
            l.seen = ++clock;
        ++l.strength;
    };
    // Visits each pair in both orders, so the relation is mutual. Two words that share three
    // synsets reach strength 3.
    for (auto it = synsets.cbegin(); it != synsets.cend(); ++it) {
        for (const QString& a : it.value()) {
            for (const QString& b : it.value())
                link(syn, a, b);
        }
    }
    for (const auto& [s1, s2] : antonymLinks) {
        const QStringList a = synsets.value(s1), b = synsets.value(s2);
        for (const QString& x : a) {
            for (const QString& y : b) {
                link(ant, x, y);
                link(ant, y, x);
            }
        }
    }
    // Synonyms are linked only from the character to its partner, antonyms in both directions.
    for (const CharRelations& r : related) {
        for (const QString& s : r.synonyms)
            link(syn, r.ch, s);
        for (const QString& s : r.antonyms) {
            link(ant, r.ch, s);
            link(ant, s, r.ch);
        }
    }
    auto ordered = [&](const QHash<QString, Link>& others) {
        QList<QPair<QString, Link>> list;
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            list.append({it.key(), it.value()});
        // The hash yields its entries in no fixed order; strength, then seen, makes the cut at
        // maxItems repeatable.
        std::sort(list.begin(), list.end(), [](const auto& x, const auto& y) {
            if (x.second.strength != y.second.strength)
                return x.second.strength > y.second.strength;
            return x.second.seen < y.second.seen;
        });
        QStringList out;
        for (const auto& p : list) {
            if (out.size() >= maxItems)
                break;
            out << p.first;
        }
        return out;
    };
    QSet<QString> words;
    for (auto it = syn.cbegin(); it != syn.cend(); ++it)
        words.insert(it.key());
    for (auto it = ant.cbegin(); it != ant.cend(); ++it)
        words.insert(it.key());
    // A character without pinyin becomes "~", which sorts after the ASCII letters. The blank
    // between syllables sorts before letters, so "an" plus a further syllable precedes "ang".
    auto sortKey = [&](const QString& w) {
        QStringList syllables;
        for (uint c : w.toUcs4()) {
            const QString p = charPinyin.value(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
            syllables << (p.isEmpty() ? QStringLiteral("~") : p);
        }
        return syllables.join(QLatin1Char(' '));
    };
    QList<QPair<QString, FanyiRow>> rows;
    for (const QString& w : std::as_const(words))
        rows.append({sortKey(w), FanyiRow{w, ordered(ant.value(w)), ordered(syn.value(w))}});
    // The word itself decides between homophones, whose keys are equal.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second.word < b.second.word;
    });
    QList<FanyiRow> out;
    for (const auto& r : rows) {
        // Each word collected has at least one link, so a row is empty on both sides only when
        // maxItems lets nothing through.
        if (!r.second.synonyms.isEmpty() || !r.second.antonyms.isEmpty())
            out << r.second;
    }
    return out;
}

} // namespace mozhi::contentgen::lit
