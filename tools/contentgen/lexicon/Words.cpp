// The word files: "ciyu.edt" (id, word) and "ciyu.dbf" (pinyin, page key, meaning), the words
// of cnchar-data with their Chinese explanations and the common modern words it lacks with
// CC-CEDICT's English, pinyin from pinyin-pro and @pinyin-pro/data, stored in pinyin order.

#include "lexicon/Words.h"

#include "lexicon/Formats.h"
#include "lexicon/Lexicon.h"
#include "lexicon/Pinyin.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

namespace mozhi::contentgen {

namespace words {

// This is the one place where m_words and m_longest change, and they must change together: of()
// tries no part longer than m_longest, so a longer key put in without raising it would not be
// found as a whole.
void PinyinDictionary::add(const QString& word, const QString& pinyin) {
    // A blank reading is refused rather than stored, which leaves the word open for a later source
    // that does have a reading.
    if (word.isEmpty() || pinyin.trimmed().isEmpty() || m_words.contains(word))
        return;
    m_words.insert(word, pinyin);
    m_longest = std::max(m_longest, word.size());
}

PinyinDictionary PinyinDictionary::load(const QString& inputs) {
    // The three loops below run in order of precedence, because add() keeps the first reading it
    // gets. Moving one changes which reading wins for a word that two sources share.
    PinyinDictionary d;
    const QJsonObject fixed = formats::readJson(inputs + QStringLiteral("/json/pinyin-pro-words.json"))
                                  .object()
                                  .value(QStringLiteral("words"))
                                  .toObject();
    for (auto it = fixed.begin(); it != fixed.end(); ++it)
        d.add(it.key(), it.value().toString());
    const QJsonObject complete =
        formats::readJson(inputs + QStringLiteral("/npm/@pinyin-pro/data/json/complete.json")).object();
    // The value is a list of readings and the first is taken. An empty list gives an undefined
    // JSON value, hence an empty string, which add() refuses.
    for (auto it = complete.begin(); it != complete.end(); ++it)
        d.add(it.key(), it.value().toArray().at(0).toString());
    const QJsonObject chars = formats::readJson(inputs + QStringLiteral("/json/pinyin-pro-chars.json")).object();
    for (auto it = chars.begin(); it != chars.end(); ++it)
        d.add(it.key(), it.value().toArray().at(0).toString());
    return d;
}

QSet<QString> PinyinDictionary::syllables() const {
    QSet<QString> out;
    // Readings that differ in tone alone fall together in the set: "mā" and "má" both leave "ma".
    for (const QString& p : m_words)
        for (const QString& s : pinyin::syllables(p))
            out.insert(pinyin::plain(s));
    return out;
}

// Greedy matching: at each position the longest known part wins, and the search goes on after it
// without ever going back. If AB, ABC and D are known, "ABCD" is read as ABC then D. Unknown text
// adds nothing, so the result can have fewer syllables than the text has characters.
QStringList PinyinDictionary::of(const QString& text) const {
    QStringList out;
    qsizetype i = 0;
    while (i < text.size()) {
        bool found = false;
        // Lengths count UTF-16 units. The window is cut to what is left of the text: with
        // m_longest 4 and two units left, it starts at 2.
        for (qsizetype len = std::min(m_longest, text.size() - i); len > 0; --len) {
            const QString part = text.mid(i, len);
            const auto it = m_words.constFind(part);
            if (it == m_words.constEnd())
                continue;
            // citationTones() lines syllables up with characters, so it gets the matched part and
            // that part's own syllables, not the whole text.
            out << pinyin::citationTones(part, pinyin::syllables(*it));
            i += len;
            found = true;
            break;
        }
        if (!found)
            i += text.at(i).isHighSurrogate() ? 2 : 1;
    }
    return out;
}

QString cleanMeaning(const QString& text) {
    QString t = text;
    t.replace(QChar(0xFE50), QChar(0xFF0C)).replace(QChar(0xFE51), QChar(0x3001));
    // This also turns "\r\n" into "\n", the only line break that the pattern for "2." below looks
    // for.
    t.replace(QRegularExpression(QStringLiteral("[ \\t]*\\r?\\n")), QStringLiteral("\n"));
    t = t.trimmed();
    // "2." counts as a second sense only at the start of a line. "1.甲" becomes "甲", while
    // "1.甲\n2.乙" keeps both numbers, and a "2." in the middle of a sentence does not save the
    // "1.".
    static const QRegularExpression second(QStringLiteral("(^|\\n)2\\."));
    if (t.startsWith(QLatin1String("1.")) && !second.match(t).hasMatch())
        t = t.mid(2).trimmed();
    return t;
}

QStringList wordsToGloss(const QStringList& common, const QSet<QString>& explained,
                         const QHash<QString, QList<formats::CedictEntry>>& cedict) {
    QStringList out;
    for (const QString& w : common)
        if (w.size() > 1 && !explained.contains(w) && cedict.contains(w))
            out << w;
    return out;
}

QHash<QString, QString> loadExplanations(const QString& folder) {
    QHash<QString, QString> out;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        const QJsonObject o = formats::readJson(QDir(folder).filePath(f)).object();
        // insert() replaces, so when two files explain the same word, the file later in name order
        // wins, the reverse of PinyinDictionary::add().
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(it.key(), it.value().toString());
    }
    return out;
}

} // namespace words

// Collects all words first, sorts them, and only then numbers them, since the id is the place in
// pinyin order. The same id ties together the rows of the three tables in the two files.
void buildCiyu(const Paths& paths, Report& report) {
    const words::PinyinDictionary dictionary = words::PinyinDictionary::load(paths.inputs);
    const QHash<QString, QString> explanations =
        words::loadExplanations(paths.inputs + QStringLiteral("/npm/cnchar-data/explanation"));
    report.progress(QStringLiteral("  %1 explanations read").arg(explanations.size()));

    // The sort key is worked out once per word here, so that the comparisons in std::sort need not
    // build it again.
    struct Word {
        QString key;
        QString ci;
        QStringList syllables;
        QString meaning;
    };
    QList<Word> list;
    list.reserve(explanations.size());
    // "empty" counts explanations, not lost words: a word counted there can still enter the list
    // through its CC-CEDICT gloss.
    int empty = 0, guessed = 0;
    auto add = [&](const QString& word, const QString& meaning) {
        const QStringList syllables = dictionary.of(word);
        // A word that the dictionary lacks as a whole adds 1 here; its syllables then come from
        // the shorter parts that of() finds.
        guessed += !dictionary.contains(word);
        list.append({pinyin::sortKey(syllables), word, syllables, meaning});
    };
    QSet<QString> explained;
    for (auto it = explanations.begin(); it != explanations.end(); ++it) {
        const QString meaning = words::cleanMeaning(it.value());
        if (meaning.isEmpty()) {
            ++empty;
            continue;
        }
        add(it.key(), meaning);
        // Words skipped above for an empty meaning stay out of this set, which is what lets
        // wordsToGloss() pick them up.
        explained.insert(it.key());
    }
    // Common modern words that cnchar-data leaves out (一定, 银行 …): CC-CEDICT's English.
    QHash<QString, QList<formats::CedictEntry>> cedict;
    for (const formats::CedictEntry& e : formats::readCedict(paths.inputs + QStringLiteral("/json/cedict_ts.u8")))
        cedict[e.simplified] << e;
    const QStringList modern =
        formats::readJson(paths.inputs + QStringLiteral("/npm/@pinyin-pro/data/json/modern.json")).object().keys();
    const QStringList glossed = words::wordsToGloss(modern, explained, cedict);
    // Commoner words come first among words of the same pinyin.
    const QHash<QString, int> ranks =
        formats::readFrequencyRanks(paths.inputs + QStringLiteral("/npm/@pinyin-pro/data/json/complete.json"));
    for (const QString& w : glossed)
        add(w, formats::cedictGloss(cedict.value(w)));
    // The word itself breaks ties between equal keys. The explanations come out of a QHash, whose
    // order can change from run to run, so without the tie-break words of the same pinyin could
    // get different ids each time.
    std::sort(list.begin(), list.end(),
              [](const Word& a, const Word& b) { return std::tie(a.key, a.ci) < std::tie(b.key, b.ci); });

    ContentWriter edt(paths.out, QStringLiteral("ciyu.edt"));
    ContentWriter dbf(paths.out, QStringLiteral("ciyu.dbf"));
    auto& index = edt.table(QStringLiteral("ciyu"), {QStringLiteral("id"), QStringLiteral("ci")});
    auto& detail = dbf.table(QStringLiteral("ciyu"),
                             {QStringLiteral("id"), QStringLiteral("py"), QStringLiteral("py1"), QStringLiteral("nr")})
                       .mendPairs({QStringLiteral("nr")});
    auto& keys = edt.table(QStringLiteral("cipy"), {QStringLiteral("id"), QStringLiteral("py"), QStringLiteral("tpy"),
                                                    QStringLiteral("sp"), QStringLiteral("fr")});
    int id = 0;
    for (const Word& w : std::as_const(list)) {
        ++id;
        index.add({id, w.ci});
        // The rank is stored with the keys and plays no part in the sort above; a word without a
        // rank gets kUnranked.
        keys.add({id, pinyin::joinedToneless(w.syllables), pinyin::joinedNumbered(w.syllables),
                  pinyin::initials(w.syllables), ranks.value(w.ci, formats::kUnranked)});
        detail.add({id, w.syllables.join(QLatin1Char(' ')), pinyin::joinedToneless(w.syllables), w.meaning});
    }
    edt.finish();
    dbf.finish();
    report.mended(dbf);
    report.add(QStringLiteral("ciyu: %1 words (%2 common words with CC-CEDICT's English only), %3 empty explanations "
                              "left out; pinyin of %4 words pieced together from shorter words")
                   .arg(id)
                   .arg(glossed.size())
                   .arg(empty)
                   .arg(guessed));
}

} // namespace mozhi::contentgen
