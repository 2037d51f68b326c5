// The idiom files: "chengyu.edt" (idiom, pinyin keys, reduplication types, work table) and
// "chengyu.dbf" (explanation, source, example, synonyms), the union of by-syk's
// chinese-idiom-db, oovm/IdiomSolitaire and cnchar-idiom, stored in pinyin order.

#include "lexicon/Idioms.h"

#include "base/Text.h"
#include "lexicon/Formats.h"
#include "lexicon/Lexicon.h"
#include "lexicon/Pinyin.h"
#include "lexicon/Words.h"

#include <QHash>
#include <QJsonObject>
#include <algorithm>

namespace mozhi::contentgen {

namespace idioms {

namespace {

// The sources' pinyin with single spaces; some of it is typed with the IPA letter ɡ for g.
QString spaced(const QString& pinyin) {
    // The letter is replaced in a copy, before the text is split, so that a syllable typed with ɡ
    // compares equal to its entry in the set of known syllables.
    return pinyin::syllables(QString(pinyin).replace(QChar(0x0261), QLatin1Char('g'))).join(QLatin1Char(' '));
}

} // namespace

// Columns are taken by position: 1 is the idiom, 2 to 5 its pinyin, explanation, source and
// example. A row with fewer than six fields or a blank idiom is passed over, so the at() calls
// below stay in range.
QList<Idiom> readByskIdioms(const QString& csv) {
    QList<Idiom> out;
    for (const QStringList& r : formats::parseCsv(csv)) {
        if (r.size() < 6 || r.at(1).trimmed().isEmpty())
            continue;
        Idiom i;
        i.text = r.at(1).trimmed();
        i.pinyin = spaced(r.at(2));
        i.explanation = r.at(3).trimmed();
        i.source = r.at(4).trimmed();
        i.example = r.at(5).trimmed();
        out << i;
    }
    return out;
}

QList<Idiom> readSolitaireIdioms(const QString& csv) {
    QList<Idiom> out;
    const QList<QStringList> rows = formats::parseCsv(csv);
    for (qsizetype n = 0; n < rows.size(); ++n) {
        const QStringList& r = rows.at(n);
        // The first row is dropped just when its first cell reads "Idiom", so a file without a
        // header loses no idiom. Four fields are enough: the synonyms in column 4 are read with
        // value(), which gives an empty string where the row ends early.
        if (r.size() < 4 || (n == 0 && r.at(0) == QLatin1String("Idiom")) || r.at(0).trimmed().isEmpty())
            continue;
        Idiom i;
        i.text = r.at(0).trimmed();
        i.pinyin = spaced(r.at(1));
        i.explanation = r.at(3).trimmed();
        i.synonyms = r.value(4).trimmed();
        out << i;
    }
    return out;
}

// Fills nothing but the text and the first character's reading. An array element that is not an
// object reads as an empty one, has no text and is dropped.
QList<Idiom> readCncharIdioms(const QJsonArray& array) {
    QList<Idiom> out;
    for (const QJsonValue& v : array) {
        const QJsonObject o = v.toObject();
        Idiom i;
        i.text = o.value(QStringLiteral("idiom")).toString().trimmed();
        i.firstReading = o.value(QStringLiteral("first")).toString().trimmed();
        if (!i.text.isEmpty())
            out << i;
    }
    return out;
}

// The order of the lists is their precedence, and an idiom keeps the place where it first
// appeared. Idioms repeated within one list are merged in the same way as those of different
// lists.
QList<Idiom> mergeIdioms(const QList<QList<Idiom>>& lists) {
    QList<Idiom> out;
    // Holds positions in the result rather than pointers, because the result may move in memory
    // while it grows.
    QHash<QString, qsizetype> at;
    auto fill = [](QString& field, const QString& value) {
        if (field.isEmpty())
            field = value;
    };
    for (const QList<Idiom>& list : lists) {
        for (const Idiom& i : list) {
            const auto it = at.constFind(i.text);
            if (it == at.constEnd()) {
                at.insert(i.text, out.size());
                out << i;
                continue;
            }
            Idiom& m = out[*it];
            // An entry still without pinyin records no alternative here; the fill below makes the
            // new value its main pinyin. Given "", "yī" and "yí" in turn, the idiom ends with "yī"
            // as pinyin and "yí" in otherPinyin.
            if (!m.pinyin.isEmpty() && !i.pinyin.isEmpty() && i.pinyin != m.pinyin && !m.otherPinyin.contains(i.pinyin))
                m.otherPinyin << i.pinyin;
            fill(m.pinyin, i.pinyin);
            fill(m.explanation, i.explanation);
            fill(m.source, i.source);
            fill(m.example, i.example);
            fill(m.synonyms, i.synonyms);
            fill(m.firstReading, i.firstReading);
        }
    }
    return out;
}

// Counting by code point makes a character outside the BMP count once, and punctuation asks for no
// syllable. Tones are stripped just for the lookup; the syllables returned keep the marks of the
// candidate. The order of the candidates decides between several that fit.
QStringList choosePinyin(const QString& idiom, const QStringList& candidates, const QSet<QString>& knownSyllables) {
    qsizetype hanzi = 0;
    for (uint c : idiom.toUcs4())
        hanzi += QChar::script(c) == QChar::Script_Han;
    for (const QString& candidate : candidates) {
        const QStringList syllables = pinyin::syllables(candidate);
        bool fits = syllables.size() == hanzi;
        for (const QString& s : syllables)
            fits = fits && knownSyllables.contains(pinyin::plain(s));
        if (fits)
            return syllables;
    }
    return {};
}

// Each character gets the letter of its first appearance: in 一心一意, 一 is A, 心 is B, 一 is found
// again as A and 意 is C. Patterns outside the list, such as ABCD for four different characters,
// give an empty string.
QString reduplicationType(const QString& idiom) {
    static const QStringList types = {QStringLiteral("AABB"), QStringLiteral("ABAB"), QStringLiteral("ABBA"),
                                      QStringLiteral("AABC"), QStringLiteral("ABAC"), QStringLiteral("ABCA"),
                                      QStringLiteral("ABBC"), QStringLiteral("ABCB"), QStringLiteral("ABCC")};
    const QList<uint> chars = idiom.toUcs4();
    if (chars.size() != 4)
        return {};
    QList<uint> seen;
    QString pattern;
    for (uint c : chars) {
        qsizetype n = seen.indexOf(c);
        if (n < 0) {
            n = seen.size();
            seen << c;
        }
        pattern += QChar(char16_t(u'A' + n));
    }
    return types.contains(pattern) ? pattern : QString();
}

QString exampleWithIdiom(const QString& example, const QString& idiom) {
    // replace() changes the string it is called on, so it works on a copy of the constant
    // argument. Every ～ in the example is replaced.
    QString out = example;
    return out.replace(QChar(0xFF5E), idiom);
}

// Length is counted in code points and exactly eight still passes as an idiom. Chinese punctuation
// does not belong to the Han script, so a single ， is enough to make the text a saying.
bool isSaying(const QString& text) {
    const QList<uint> chars = text.toUcs4();
    return chars.size() > 8 ||
           std::any_of(chars.begin(), chars.end(), [](uint c) { return QChar::script(c) != QChar::Script_Han; });
}

QString sayingSource(const QString& source) {
    QString work = source.section(QStringLiteral("："), 0, 0).trimmed();
    while (work.endsWith(QStringLiteral("。")))
        work.chop(1);
    // The title marks must both be there and in order; a missing 》 gives -1, which is below any
    // valid opening position. What stands before the colon and runs past 40 UTF-16 units is taken
    // for running text, not a citation.
    const qsizetype open = work.indexOf(QStringLiteral("《")), close = work.lastIndexOf(QStringLiteral("》"));
    if (open < 0 || close < open || work.size() > 40)
        return QStringLiteral("俗语");
    return work;
}

QList<Idiom> readIdiomSources(const QString& dataFolder, const QString& inputsFolder) {
    // The order sets the precedence in mergeIdioms: the first list's fields win, the second fills
    // what they leave empty, and the third adds first readings and idioms the others lack.
    return mergeIdioms(
        {readByskIdioms(readText(dataFolder + QStringLiteral("/idioms/byskidioms-12976.txt"))),
         readSolitaireIdioms(readText(dataFolder + QStringLiteral("/idioms/idiomsolitaire.csv"))),
         readCncharIdioms(formats::readJson(inputsFolder + QStringLiteral("/json/cnchar-idiom.json")).array())});
}

} // namespace idioms

// Works in two passes: the first settles pinyin and explanation and collects rows, the second
// numbers the sorted rows and writes them. Ids can be given out only after the sort, since they
// carry the pinyin order into both files.
void buildChengyu(const Paths& paths, Report& report) {
    using namespace idioms;
    const QList<Idiom> merged = readIdiomSources(paths.data, paths.inputs);
    const words::PinyinDictionary dictionary = words::PinyinDictionary::load(paths.inputs);
    const QSet<QString> known = dictionary.syllables();
    const QHash<QString, QString> explanations =
        words::loadExplanations(paths.inputs + QStringLiteral("/npm/cnchar-data/explanation"));

    struct Row {
        QString key;
        Idiom idiom;
        QStringList syllables;
    };
    QList<Row> rows;
    int guessedPinyin = 0, borrowed = 0, unexplained = 0, sayings = 0;
    // Taken by value because a borrowed explanation is written into it before it goes into its
    // row.
    for (Idiom i : merged) {
        if (isSaying(i.text)) {
            ++sayings;
            continue;
        }
        QStringList syllables = choosePinyin(i.text, QStringList{i.pinyin} + i.otherPinyin, known);
        // Without a usable candidate the reading comes from the dictionary, and a known reading of
        // the first character replaces the first syllable. The check for an empty list protects
        // the access to element 0.
        if (syllables.isEmpty()) {
            syllables = dictionary.of(i.text);
            if (!i.firstReading.isEmpty() && !syllables.isEmpty())
                syllables[0] = i.firstReading;
            ++guessedPinyin;
        }
        // Given and dictionary pinyin both pass through here before the sort key is made, so the
        // key and the stored columns come from the same syllables.
        syllables = pinyin::citationTones(i.text, syllables);
        if (i.explanation.isEmpty()) {
            // The borrowed text is tested again after cleaning, so an idiom whose text cleans away
            // to nothing counts as unexplained, not as borrowed.
            i.explanation = words::cleanMeaning(explanations.value(i.text));
            if (i.explanation.isEmpty())
                ++unexplained;
            else
                ++borrowed;
        }
        rows.append({pinyin::sortKey(syllables), i, syllables});
    }
    // Merging left each text once, so the text settles every tie between equal keys and the ids do
    // not depend on the order std::sort leaves equal elements in.
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return std::tie(a.key, a.idiom.text) < std::tie(b.key, b.idiom.text); });

    ContentWriter edt(paths.out, QStringLiteral("chengyu.edt"));
    ContentWriter dbf(paths.out, QStringLiteral("chengyu.dbf"));
    auto& index =
        edt.table(QStringLiteral("chengyu"), {QStringLiteral("id"), QStringLiteral("chengyu"), QStringLiteral("py2"),
                                              QStringLiteral("pingyin"), QStringLiteral("sp")});
    const QHash<QString, int> ranks =
        formats::readFrequencyRanks(paths.inputs + QStringLiteral("/npm/@pinyin-pro/data/json/complete.json"));
    auto& keys = edt.table(QStringLiteral("cypy"), {QStringLiteral("id"), QStringLiteral("py"), QStringLiteral("tpy"),
                                                    QStringLiteral("sp"), QStringLiteral("fr")});
    auto& types = edt.table(QStringLiteral("xx"), {QStringLiteral("id"), QStringLiteral("chengyu"),
                                                   QStringLiteral("py2"), QStringLiteral("ts")});
    auto& detail =
        dbf.table(QStringLiteral("chengyu"),
                  {QStringLiteral("id"), QStringLiteral("diangu"), QStringLiteral("chuchu"), QStringLiteral("lizi"),
                   QStringLiteral("jinyi"), QStringLiteral("fanyi"), QStringLiteral("oth")})
            .mendPairs({QStringLiteral("diangu"), QStringLiteral("chuchu"), QStringLiteral("lizi")});
    // One id joins an idiom's rows in all four tables across the two files, so each row must be
    // written with the id of the same pass. Ids start at 1, and the last one is also the number of
    // idioms reported.
    int id = 0;
    QHash<QString, int> typeCounts;
    for (const Row& r : std::as_const(rows)) {
        ++id;
        const Idiom& i = r.idiom;
        const QString py2 = pinyin::firstToneless(r.syllables);
        index.add({id, i.text, py2, r.syllables.join(QLatin1Char(' ')), pinyin::initials(r.syllables)});
        keys.add({id, pinyin::joinedToneless(r.syllables), pinyin::joinedNumbered(r.syllables),
                  pinyin::initials(r.syllables), ranks.value(i.text, formats::kUnranked)});
        detail.add(
            {id, i.explanation, i.source, exampleWithIdiom(i.example, i.text), i.synonyms, QString(), QString()});
        // Just the idioms with one of the puzzle patterns get a row here, so the ids in this table
        // have gaps.
        const QString type = reduplicationType(i.text);
        if (!type.isEmpty()) {
            types.add({id, i.text, py2, type});
            ++typeCounts[type];
        }
    }
    edt.finish();
    dbf.finish();
    report.mended(dbf);
    QStringList counts;
    for (auto it = typeCounts.begin(); it != typeCounts.end(); ++it)
        counts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    // The hash gives its keys in no fixed order; sorting keeps the report line the same from run
    // to run.
    counts.sort();
    report.add(QStringLiteral("chengyu: %1 idioms; pinyin read by words for %2 (none given, or none that fits); %3 "
                              "explanations from cnchar-data, %4 "
                              "without; types: %5; %6 sayings left to the proverbs of riched.dll")
                   .arg(id)
                   .arg(guessedPinyin)
                   .arg(borrowed)
                   .arg(unexplained)
                   .arg(counts.join(QStringLiteral(", ")))
                   .arg(sayings));
}

} // namespace mozhi::contentgen
