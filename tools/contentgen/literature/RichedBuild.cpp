// "riched.dll": the short-text collections (sayings, proverbs, two-part sayings, riddles, dreams,
// brain teasers, tongue twisters, jokes), the classical dictionary and the synonym/antonym groups.

#include "base/Text.h"
#include "lexicon/Idioms.h"
#include "literature/Classical.h"
#include "literature/Collections.h"
#include "literature/Literature.h"
#include "literature/Shared.h"
#include "literature/Synonyms.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace mozhi::contentgen {

using namespace lit;

namespace {

// Where the WordNet 3.0 database of Debian's wordnet-base package lies; its antonym links give the
// wordnets' Chinese synsets their antonyms.
const char* const kWordnetFolder = "/usr/share/wordnet";

// A missing key or a value that isn't a string gives an empty string, so the readers below need no
// checks of their own for incomplete entries.
QString str(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString();
}

// Keeps the first entry of each b text (sayings and proverbs are told apart by their text only).
QList<TextPair> uniqueByText(const QList<TextPair>& entries) {
    // Texts are compared by textKey, which drops punctuation, blanks and symbols: "有志者，事竟成。" and
    // "有志者事竟成" share one key, and the entry that came first stays with its own a. A text with
    // nothing but such characters has an empty key and is dropped.
    QSet<QString> seen;
    QList<TextPair> out;
    for (const TextPair& e : entries) {
        const QString key = textKey(e.b);
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        out << e;
    }
    return out;
}

// Builds the tables one step at a time. Each step collects entries from its sources in a list,
// drops repeats and writes its tables through m_writer, and no step reads what another one wrote.
// The order in which a step appends its sources matters, because where repeats are dropped by
// uniqueByText the earliest entry wins.
class RichedBuilder {
public:
    RichedBuilder(const Paths& paths, Report& report) : m_paths(paths), m_report(report) {
        const QString content = contentFolder(paths.data);
        m_folklore = content.isEmpty() ? QString() : QDir(content).filePath(QStringLiteral("folklore"));
        m_writer = std::make_unique<ContentWriter>(paths.out, QStringLiteral("riched.dll"));
    }
    void run();

private:
    QString data(const QString& rel) const { return QDir(m_paths.data).filePath(rel); }
    QString input(const QString& rel) const { return QDir(m_paths.inputs).filePath(rel); }
    QJsonArray folklore(const QString& name);
    void write(const QString& table, const QList<TextPair>& rows);
    QSet<QString> classicalPoets();
    void sayingsAndProverbs();
    void allegoricalSayings();
    void riddlesAndTeasers();
    void tongueTwisters();
    void dreams();
    void jokes();
    void classical();
    void synonyms();

    // The paths are copied, but the report is only referenced, so it must outlive the builder.
    Paths m_paths;
    Report& m_report;
    // Empty when no content folder was found; folklore() then returns empty arrays and run() says
    // so in the progress output.
    QString m_folklore;
    std::unique_ptr<ContentWriter> m_writer;
};

// Only absence is tolerated here: a missing folder or file is reported and gives an empty array,
// so the table is made from its other sources. A file that exists but isn't a JSON array throws
// from readJsonArray.
QJsonArray RichedBuilder::folklore(const QString& name) {
    if (m_folklore.isEmpty() || !QFileInfo::exists(QDir(m_folklore).filePath(name))) {
        m_report.progress(QStringLiteral("  no folklore file %1: only the open data").arg(name));
        return {};
    }
    return readJsonArray(QDir(m_folklore).filePath(name));
}

// Numbers the rows from 1 in list order, so an entry inserted or dropped early shifts the ids of
// all rows after it. After the loop the last id is also the row count, which the progress line
// prints.
void RichedBuilder::write(const QString& table, const QList<TextPair>& rows) {
    auto& t = m_writer->table(table, {"id", "a", "b"}).mendPairs({"a", "b"});
    qint64 id = 0;
    for (const TextPair& r : rows)
        t.add({++id, r.a, r.b});
    m_report.progress(QStringLiteral("  %1: %2").arg(table).arg(id));
}

// Names of the classical poets (chinese-poetry's author files) that the fortune file's
// attributions may name, with the few earlier and later classical poets it quotes.
QSet<QString> RichedBuilder::classicalPoets() {
    const QString dist = input(QStringLiteral("npm/chinese-poetry/dist"));
    // The names from the Tang and Song author files are collected first so that one
    // toSimplifiedAll call converts them together; only the converted forms enter the set.
    QStringList traditional;
    QSet<QString> poets = {
        QStringLiteral("佚名"),   QStringLiteral("敦煌"),   QStringLiteral("陶渊明"), QStringLiteral("曹操"),
        QStringLiteral("曹植"),   QStringLiteral("屈原"),   QStringLiteral("荀子"),   QStringLiteral("司马相如"),
        QStringLiteral("刘彻"),   QStringLiteral("卓文君"), QStringLiteral("鲍照"),   QStringLiteral("纳兰性德"),
        QStringLiteral("唐寅"),   QStringLiteral("黄景仁"), QStringLiteral("郑燮"),   QStringLiteral("林则徐"),
        QStringLiteral("蒋士铨"), QStringLiteral("查慎行"), QStringLiteral("高鼎"),   QStringLiteral("杨慎"),
        QStringLiteral("徐有贞"), QStringLiteral("俞彦"),   QStringLiteral("王琪"),   QStringLiteral("乐婉"),
        QStringLiteral("苏麟"),   QStringLiteral("张埜"),   QStringLiteral("丘处机"), QStringLiteral("徐再思"),
        QStringLiteral("马致远"), QStringLiteral("张可久"), QStringLiteral("张鸣善"), QStringLiteral("元好问"),
        QStringLiteral("赵秉文"), QStringLiteral("葛长庚"), QStringLiteral("袁枚"),   QStringLiteral("龚自珍")};
    // These files are optional: without them the set still holds the names listed above and
    // whatever the other files give.
    for (const char* file : {"quantangshi/authors.tang.json", "quantangshi/authors.song.json"}) {
        for (const QJsonValue& v : readOptionalJsonArray(QDir(dist).filePath(QLatin1String(file))))
            traditional << str(v.toObject(), "name");
    }
    for (const QString& n : toSimplifiedAll(traditional))
        poets.insert(n);
    // The names of this file and the next go into the set as they are, without the conversion used
    // above. An author who occurs many times takes one place in the set.
    for (const QJsonValue& v : readOptionalJsonArray(QDir(dist).filePath(QStringLiteral("songci/author.song.json"))))
        poets.insert(str(v.toObject(), "name"));
    for (const QJsonValue& v : readOptionalJsonArray(QDir(dist).filePath(QStringLiteral("yuanqu/yuanqu.json"))))
        poets.insert(str(v.toObject(), "author"));
    return poets;
}

// Fills two lists side by side, with the source in a and the text in b, and writes them at the
// end. Since uniqueByText keeps the first of equal texts, the order of the blocks decides which
// source label a text carries: the jingmo files come before the fortunes, those before 增广贤文, and
// the idiom sources come last.
void RichedBuilder::sayingsAndProverbs() {
    QList<TextPair> sayings, proverbs;
    for (const QJsonValue& v : readJsonArray(data(QStringLiteral("jingmo/poem_sentences.json")))) {
        const QJsonObject o = v.toObject();
        sayings << TextPair{str(o, "from").trimmed(), normalizeLines(str(o, "content"))};
    }
    for (const QJsonValue& v : readJsonArray(data(QStringLiteral("jingmo/proverbs.json"))))
        proverbs << TextPair{QStringLiteral("谚语"), normalizeLines(str(v.toObject(), "content"))};

    // fortunes-zh: only traditional proverbs and classical sayings (its licence and its modern
    // quotations rule out the rest).
    const QString fortunes = QStringLiteral("/usr/share/games/fortunes/chinese");
    // A QMap keeps its keys sorted, so the counts are reported in the same order on every run.
    QMap<QString, int> taken; // what fortunes-zh gave, by source
    // The fortune file is optional, and the poets' names are loaded only when it is there, since
    // nothing else needs them.
    if (QFileInfo::exists(fortunes)) {
        const QSet<QString> poets = classicalPoets();
        for (const Fortune& f : parseFortunes(readText(fortunes))) {
            QString source;
            switch (classifyFortune(f.attribution, poets, &source)) {
            case FortuneUse::Proverb:
                proverbs << TextPair{source, f.text};
                ++taken[source];
                break;
            case FortuneUse::Saying:
                sayings << TextPair{source, f.text};
                // Groups the counts for the report only; the stored source is unchanged. Any
                // source that contains 论语 counts under 《论语》, one with 菜根谭 or 道德经 counts under its
                // own full text, and every other one falls into the poets' group, so the list
                // doesn't grow by a label for each poet.
                ++taken[source.contains(QStringLiteral("论语")) ? QStringLiteral("《论语》")
                        : source.contains(QStringLiteral("菜根谭")) || source.contains(QStringLiteral("道德经"))
                            ? source
                            : QStringLiteral("classical poets' lines")];
                break;
            case FortuneUse::Skip:
                break;
            }
        }
    }
    QStringList counts;
    for (auto it = taken.cbegin(); it != taken.cend(); ++it)
        counts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    m_report.progress(QStringLiteral("  fortunes-zh entries taken: %1").arg(counts.join(QStringLiteral(", "))));

    // 增广贤文 as chinese-poetry gives it, saying by saying.
    const QJsonObject zg =
        readJson(input(QStringLiteral("npm/chinese-poetry/dist/mengxue/zengguangxianwen.json"))).object();
    QStringList lines;
    // The paragraphs of all parts go into one list in reading order before conversion, because
    // joinCouplets works on the whole sequence of lines and not on a single part.
    for (const QJsonValue& part : zg.value(QStringLiteral("content")).toArray()) {
        for (const QJsonValue& l : part.toObject().value(QStringLiteral("paragraphs")).toArray())
            lines << l.toString();
    }
    for (const QString& s : joinCouplets(toSimplifiedAll(lines)))
        proverbs << TextPair{QStringLiteral("《增广贤文》"), s};

    // The sayings that the idiom sources list among their idioms, which the idiom files leave out.
    QSet<QString> known;
    // Holds the keys of the proverbs gathered so far, not of the sayings, so an idiom-source
    // saying that is also in the sayings list is still added here.
    for (const TextPair& p : std::as_const(proverbs))
        known.insert(textKey(p.b));
    int fromIdioms = 0, already = 0;
    for (const idioms::Idiom& i : idioms::readIdiomSources(m_paths.data, m_paths.inputs)) {
        if (!idioms::isSaying(i.text))
            continue;
        if (known.contains(textKey(i.text))) {
            ++already;
            continue;
        }
        // Adding the key at once makes a second occurrence within the idiom sources count as
        // already there. uniqueByText would drop the repeat anyway, but the two reported numbers
        // would then be wrong.
        known.insert(textKey(i.text));
        proverbs << TextPair{idioms::sayingSource(i.source), i.text};
        ++fromIdioms;
    }
    m_report.add(QStringLiteral("riched: %1 sayings from the idiom sources added to the proverbs (yanyu), %2 more "
                                "already there")
                     .arg(fromIdioms)
                     .arg(already));

    // Each list loses its repeats on its own, so the same text may stand in both tables.
    write(QStringLiteral("my"), uniqueByText(sayings));
    write(QStringLiteral("yanyu"), uniqueByText(proverbs));
}

// Joins the two source files, both required, into one list before removing repeats, so that a
// saying found in both is handled once.
void RichedBuilder::allegoricalSayings() {
    QList<TextPair> all;
    int split = 0;
    for (const QString& path :
         {data(QStringLiteral("xiehouyu/xiehouyu.json")), input(QStringLiteral("json/cnchar-xhy.json"))}) {
        for (const QJsonValue& v : readJsonArray(path)) {
            const QJsonObject o = v.toObject();
            const TextPair saying{str(o, "riddle").trimmed(), str(o, "answer").trimmed()};
            // Such a pair is counted and left out whole; no attempt is made to put its halves
            // together again.
            if (splitInsideBracket(saying))
                ++split;
            else
                all << saying;
        }
    }
    m_report.progress(QStringLiteral("  %1 two-part sayings split inside a bracket left out").arg(split));
    write(QStringLiteral("xhy"), uniquePairs(all));
}

// Gathers riddles from three sources and brain teasers from two. The riddles are written before
// the folklore file is read, because that file adds only to the teasers.
void RichedBuilder::riddlesAndTeasers() {
    QList<Riddle> riddles;
    int cut = 0;
    for (const QJsonValue& v : readJsonArray(data(QStringLiteral("jingmo/riddles.json")))) {
        const QJsonObject o = v.toObject();
        // An empty result means the riddle can't be used; here it is counted for the progress
        // line.
        const auto r = splitRiddleKind(str(o, "puzzle"), str(o, "answer"));
        if (r)
            riddles << *r;
        else
            ++cut;
    }
    // The Guess collection: riddles, and the brain teasers among them.
    QList<TextPair> teasers;
    const QJsonArray guess = parseScriptArray(readText(data(QStringLiteral("guess/guess.js"))));
    QStringList raw;
    for (const QJsonValue& v : guess) {
        const QJsonObject o = v.toObject();
        // Each entry must append exactly two strings, even when one is empty: the loop below finds
        // the question of entry i at 2 * i and its answer at 2 * i + 1, so entry 3 reads positions
        // 6 and 7. Skipping a string would shift all later pairs.
        raw << str(o, "ques") << str(o, "ans");
    }
    const QStringList simple = toSimplifiedAll(raw);
    for (int i = 0; i < guess.size(); ++i) {
        // The hint is taken from the source entry, not from the converted list. It decides whether
        // the entry is a teaser, and for a riddle it also supplies the kind.
        const QString hint = str(guess.at(i).toObject(), "hint");
        const QString q = normalizeLines(simple.at(2 * i)), a = normalizeLines(simple.at(2 * i + 1));
        if (isBrainTeaserHint(hint))
            teasers << TextPair{q, a};
        else
            riddles << Riddle{q, normalizeRiddleKind(hint), a};
    }
    for (const QJsonValue& v : readOptionalJsonArray(input(QStringLiteral("json/lantern-festival-riddles.json")))) {
        const QJsonObject o = v.toObject();
        if (const auto r = splitRiddleKind(str(o, "question"), str(o, "answer")))
            riddles << *r;
    }
    QSet<QString> seen;
    // This table has three text columns, so it can't go through write() and does its own numbering
    // and removal of repeats.
    auto& miyu = m_writer->table(QStringLiteral("miyu"), {"id", "a", "b", "c"}).mendPairs({"a", "b", "c"});
    qint64 id = 0;
    for (const Riddle& r : std::as_const(riddles)) {
        // Question and answer together make the key, so one question with two different answers
        // stays as two rows, while a repeat that differs only in kind is dropped. textKey removes
        // "|" as a symbol, so the separator can't occur in either half and "ab|c" never equals
        // "a|bc".
        const QString key = textKey(r.text) + QLatin1Char('|') + textKey(r.answer);
        if (textKey(r.text).isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        miyu.add({++id, r.text, r.kind, r.answer});
    }
    m_report.progress(QStringLiteral("  miyu: %1 (%2 riddles cut short left out)").arg(id).arg(cut));

    for (const QJsonValue& v : folklore(QStringLiteral("naojin.json"))) {
        const QJsonObject o = v.toObject();
        teasers << TextPair{normalizeLines(str(o, "q")), normalizeLines(str(o, "a"))};
    }
    write(QStringLiteral("naojin"), uniquePairs(teasers));
}

// Repeats are found by the text and not by the title: a twister that both sources hold under
// different titles appears once, with the title of the jingmo file.
void RichedBuilder::tongueTwisters() {
    QList<TextPair> all;
    for (const QJsonValue& v : readJsonArray(data(QStringLiteral("jingmo/tongue_twisters.json")))) {
        const QJsonObject o = v.toObject();
        all << TextPair{str(o, "title").trimmed(), compactLines(str(o, "content"))};
    }
    for (const QJsonValue& v : folklore(QStringLiteral("rkouling.json"))) {
        const QJsonObject o = v.toObject();
        all << TextPair{str(o, "title").trimmed(), compactLines(str(o, "text"))};
    }
    write(QStringLiteral("rkouling"), uniqueByText(all));
}

// Turns each line of the dream book into a dream and its reading, with the full source line quoted
// below the reading, then adds the folklore entries in the same two-column shape.
void RichedBuilder::dreams() {
    const QJsonObject book = readJson(data(QStringLiteral("dream/dreambook.json"))).object();
    // Maps section numbers to their names, so that each entry, which holds only the number, can
    // quote its section.
    QHash<int, QString> sections;
    for (const QJsonValue& v : book.value(QStringLiteral("sections")).toArray())
        sections.insert(v.toObject().value(QStringLiteral("id")).toInt(), str(v.toObject(), "zhHans"));
    QList<TextPair> all;
    for (const QJsonValue& v : book.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString line = str(o, "zhHans").trimmed();
        const TextPair split = splitDreamLine(line);
        // One arg() call with three strings fills all the markers in a single pass. With chained
        // calls, a "%2" inside the dream text would be taken for a marker.
        all << TextPair{split.a, QStringLiteral("%1。\n\n《周公解梦·%2》原文：%3")
                                     .arg(split.b, sections.value(o.value(QStringLiteral("section")).toInt()), line)};
    }
    for (const QJsonValue& v : folklore(QStringLiteral("meng.json"))) {
        const QJsonObject o = v.toObject();
        QString dream = str(o, "dream").trimmed();
        // Only the two characters of a leading 梦见 are removed: "梦见大海" becomes "大海". The words stay
        // when they occur later in the text.
        if (dream.startsWith(QStringLiteral("梦见")))
            dream = dream.mid(2);
        QString reading = normalizeLines(str(o, "reading"));
        if (!str(o, "section").trimmed().isEmpty())
            reading += QStringLiteral("\n\n（%1）").arg(str(o, "section").trimmed());
        all << TextPair{dream, reading};
    }
    write(QStringLiteral("meng"), uniquePairs(all));
}

void RichedBuilder::jokes() {
    QList<TextPair> all;
    for (const QJsonValue& v : folklore(QStringLiteral("xiaohua.json"))) {
        const QJsonObject o = v.toObject();
        all << TextPair{str(o, "title").trimmed(), normalizeLines(str(o, "text"))};
    }
    // Counted after removing repeats and before the book is added. uniqueByText keeps first
    // entries, so all of these survive the second pass and the difference of the two sizes is
    // exactly what the book added: 100 before and 350 after means 250.
    const qsizetype ours = uniqueByText(all).size();
    // 笑林广记 of the classical corpus, each joke with its book and section after it.
    const QString book = QStringLiteral("笑林广记");
    // Unpacks just this one book into a temporary folder that belongs to the object, so the object
    // must stay alive while readJokeBook reads from it.
    const GuwenCorpus corpus(m_paths.data, {book});
    QStringList bySection;
    for (const JokeSection& section : readJokeBook(corpus.book(book))) {
        for (const TextPair& joke : section.jokes)
            all << TextPair{joke.a, QStringLiteral("%1\n\n（《%2·%3》）").arg(joke.b, book, section.name)};
        bySection << QStringLiteral("%1 %2").arg(section.name).arg(section.jokes.size());
    }
    const QList<TextPair> jokes = uniqueByText(all);
    m_report.add(QStringLiteral("riched: %1 jokes of %2 added to the jokes (xiaohua) after our %3: %4; %5 left out")
                     .arg(jokes.size() - ours)
                     .arg(book)
                     .arg(ours)
                     .arg(bySection.join(QStringLiteral(", ")), jokeSectionsLeftOut().join(QStringLiteral(", "))));
    write(QStringLiteral("xiaohua"), jokes);
}

// One pass over the character file fills both tables. A character without a classical entry gives
// no row in the first, but its words are still read for the second.
void RichedBuilder::classical() {
    QList<TextPair> chars, words;
    QSet<QString> seenWords;
    for (const QJsonValue& v : readJsonArray(data(QStringLiteral("chars/char_common_detail.json")))) {
        const QJsonObject o = v.toObject();
        if (const auto c = classicalCharacter(o))
            chars << TextPair{c->a, c->b};
        for (const ClassicalEntry& w : classicalWords(o)) {
            // A word may be listed under several characters; the first listing is kept. The
            // comparison is by exact text, not by textKey.
            if (seenWords.contains(w.a))
                continue;
            seenWords.insert(w.a);
            words << TextPair{w.a, w.b};
        }
    }
    write(QStringLiteral("guzi"), chars);
    write(QStringLiteral("guci"), words);
}

void RichedBuilder::synonyms() {
    QMap<QString, QStringList> synsets = readSynsets(
        {data(QStringLiteral("wordnet/cow/wn-data-cmn.tab")), data(QStringLiteral("wordnet/wikt/wn-wikt-cmn.tab"))});
    const WordnetLinks wordnet = readWordnet(QLatin1String(kWordnetFolder));
    const QList<QPair<QString, QString>>& links = wordnet.antonyms;
    // Removed before the rows are made, so these synsets give neither synonyms nor antonyms, and
    // the synset count reported at the end is without them.
    for (const QString& instance : wordnet.instances)
        synsets.remove(instance);
    // A missing database doesn't stop the build; the table then has fewer antonyms, and the
    // message tells why.
    if (links.isEmpty())
        m_report.progress(QStringLiteral("  no WordNet database in %1: antonyms only from the character relations")
                              .arg(QLatin1String(kWordnetFolder)));
    QHash<QString, QString> pinyin;
    const QJsonObject chars = readJson(input(QStringLiteral("json/pinyin-pro-chars.json"))).object();
    // Only the first reading listed for a character is used, with its tone removed.
    for (auto it = chars.begin(); it != chars.end(); ++it)
        pinyin.insert(it.key(), toneless(it.value().toArray().first().toString()));
    const QList<FanyiRow> rows =
        fanyiRows(synsets, links, readRelated(data(QStringLiteral("chars/related.json"))), pinyin);
    auto& t = m_writer->table(QStringLiteral("fanyi"), {"id", "a", "b", "c"});
    qint64 id = 0, withSynonyms = 0, withAntonyms = 0;
    for (const FanyiRow& r : rows) {
        // Antonyms go into b and synonyms into c, each list as one string joined by ASCII commas;
        // a word without any gets an empty string there.
        t.add({++id, r.word, r.antonyms.join(QLatin1Char(',')), r.synonyms.join(QLatin1Char(','))});
        withSynonyms += r.synonyms.isEmpty() ? 0 : 1;
        withAntonyms += r.antonyms.isEmpty() ? 0 : 1;
    }
    m_report.progress(
        QStringLiteral("  fanyi: %1 words, %2 with synonyms, %3 with antonyms (%4 synsets, %5 antonym links)")
            .arg(id)
            .arg(withSynonyms)
            .arg(withAntonyms)
            .arg(synsets.size())
            .arg(links.size()));
}

// finish() must come after all the steps, since each of them adds tables to the writer, and the
// mending is reported once the writer is done. When a required source can't be read, the exception
// leaves this method before finish() is called.
void RichedBuilder::run() {
    m_report.progress(m_folklore.isEmpty() ? QStringLiteral("  no content folder found: no folklore files")
                                           : QStringLiteral("  folklore files from %1").arg(m_folklore));
    sayingsAndProverbs();
    allegoricalSayings();
    riddlesAndTeasers();
    tongueTwisters();
    dreams();
    jokes();
    classical();
    synonyms();
    m_writer->finish();
    m_report.mended(*m_writer);
}

} // namespace

void buildRiched(const Paths& paths, Report& report) {
    RichedBuilder(paths, report).run();
}

} // namespace mozhi::contentgen
