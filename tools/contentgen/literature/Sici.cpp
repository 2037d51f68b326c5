// The poetry file pair: "sici.idb" (titles, authors, dynasty, genre, category; poets) and
// "sici.dbf" (texts, notes, appreciations), from the chinese-poetry package.

#include "base/Text.h"
#include "literature/Literature.h"
#include "literature/Poetry.h"
#include "literature/Shared.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace mozhi::contentgen {

using namespace lit;

namespace {

// How many Song shi the file keeps, the best known first by the popularity data: with all Tang
// shi, ci, qu and the small collections this makes about 110,000 poems.
constexpr int kSongShiKept = 20000;

// One row of the output. The first six fields but text go to the index table in write(); text,
// notes and appreciation go to the detail table. run() fills it by position for the Tang
// supplement, so the field order is part of its use.
struct Poem {
    QString title, author, nd, tc, lb, text, notes, appreciation;
};

// One author within one dynasty. add() creates it by position and counts works; bio stays empty
// until write() fills it in a copy. famous, works and order serve only to sort the poets.
struct Poet {
    QString name, nd, bio;
    int famous = 0;
    int works = 0;
    int order = 0;
};

// Accepts both shapes a field may have. A bare string gives a one-element list, since toArray() is
// empty for a string; an array gives its strings in order; a missing value gives an empty list.
QStringList stringList(const QJsonValue& v) {
    QStringList out;
    if (v.isString())
        out << v.toString();
    for (const QJsonValue& x : v.toArray()) {
        if (x.isString())
            out << x.toString();
    }
    return out;
}

// The numbered files of a folder ("poet.tang.3000.json"), in number order.
QList<QPair<int, QString>> numberedFiles(const QString& folder, const QString& stem) {
    // The stem is escaped so that its dots match only dots, and the anchors demand digits alone
    // between stem and extension. For the stem "ci.song", "ci.song.1000.json" matches while
    // "ci.song.2019y.json" does not.
    const QRegularExpression re(QStringLiteral("^%1\\.(\\d+)\\.json$").arg(QRegularExpression::escape(stem)));
    QList<QPair<int, QString>> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = re.match(name);
        if (m.hasMatch())
            out.append({m.captured(1).toInt(), QDir(folder).filePath(name)});
    }
    // Sorting the pairs compares the numbers first. By name alone "poet.tang.10000.json" would
    // come before "poet.tang.2000.json", and the poem ids follow from this order.
    std::sort(out.begin(), out.end());
    return out;
}

// Maps a poem's id to its tone patterns. An absent file gives an empty map, so that lookups in
// readShi() yield an empty list; of two entries with the same id the later one stays.
QHash<QString, QStringList> strainsOf(const QString& path) {
    QHash<QString, QStringList> out;
    for (const QJsonValue& v : readOptionalJsonArray(path)) {
        const QJsonObject o = v.toObject();
        out.insert(o.value(QStringLiteral("id")).toString(), stringList(o.value(QStringLiteral("strains"))));
    }
    return out;
}

// Only the title is reduced by textKey(), so "将进酒·君不见" and "将进酒 君不见" share a key. The author is
// compared as given, so both sides must bring the same script and no stray blanks.
QString famousKey(const QString& author, const QString& title) {
    return author + QLatin1Char('|') + textKey(title);
}

// Gathers the poems of every collection in memory, then writes both files in one go. Each reader
// turns its own JSON layout into Poem values and hands them to add(), which also registers the
// poet. The lookup tables must be filled before the readers that use them, and write() must come
// last.
class SiciBuilder {
public:
    SiciBuilder(const Paths& paths, Report& report)
        : m_dist(QDir(paths.inputs).filePath(QStringLiteral("npm/chinese-poetry/dist"))), m_paths(paths),
          m_report(report) {}

    void run();

private:
    QString file(const QString& rel) const { return QDir(m_dist).filePath(rel); }
    void loadFamous();
    void loadComponents();
    void add(Poem p);
    void readShijing();
    void readChuci();
    void readCaocao();
    void readShi(const QString& stem, PoemCollection collection, const QSet<QPair<int, int>>* keep);
    QSet<QPair<int, int>> chooseSongShi();
    void readWudai();
    void readCi();
    void readQu();
    void readNalan();
    void loadBiographies();
    void write();

    QString m_dist;
    Paths m_paths;
    Report& m_report;
    // The position in this list decides the id: write() numbers the poems from 1 in this order, so
    // reordering the readers in run() renumbers them.
    QList<Poem> m_poems;
    // The dynasty is part of the key, so one name found under two dynasties makes two poets with
    // separate work counts.
    QHash<QString, Poet> m_poets; // name|nd
    // Keys of m_poets in order of first appearance. The hash has no stable order of its own, and
    // write() derives the order of the dynasties from this list.
    QStringList m_poetOrder;
    QSet<QString> m_famous;            // author|title key of the poems famous lines come from
    QHash<QString, int> m_famousLines; // author -> famous lines
    QHash<QString, QString> m_components;
    QHash<QString, QString> m_appreciations; // author|title key -> modern appreciation
    QHash<QString, QString> m_bios[4];       // Tang shi, Song shi, ci, Southern Tang
};

// Must run before the first add(), which copies the line count into each new poet, and before
// chooseSongShi(), which looks poems up in m_famous. Without the sentence file both tables stay
// empty and no poem or poet is raised.
void SiciBuilder::loadFamous() {
    // The author is the shortest text before the first 《 and the title runs to the last 》, so
    // title marks nested inside a title are kept. "李白《将进酒》" gives 李白 and 将进酒.
    static const QRegularExpression from(QStringLiteral("^(.*?)《(.*)》"));
    for (const QJsonValue& v :
         readOptionalJsonArray(QDir(m_paths.data).filePath(QStringLiteral("jingmo/poem_sentences.json")))) {
        const QRegularExpressionMatch m = from.match(v.toObject().value(QStringLiteral("from")).toString());
        if (!m.hasMatch())
            continue;
        m_famous.insert(famousKey(m.captured(1).trimmed(), m.captured(2)));
        // Counts lines, not poems: two famous lines of one poem add 2 here but leave a single key
        // in m_famous.
        ++m_famousLines[m.captured(1).trimmed()];
    }
}

// Fills two tables that readShi() needs: replacements for characters that the source spells by
// their parts, and appreciations by author and title. Both files are required; a missing one
// throws and ends the build.
void SiciBuilder::loadComponents() {
    const QJsonObject map = readJson(file(QStringLiteral("quantangshi/表面结构字.json"))).object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        // A key may list several fonts. The first one is taken, and a key with an empty list gets
        // no entry.
        const QJsonArray fonts = it.value().toArray();
        if (!fonts.isEmpty())
            m_components.insert(it.key(), fonts.first().toObject().value(QStringLiteral("font")).toString());
    }
    for (const QJsonValue& v : readJsonArray(file(QStringLiteral("shuimotangshi/shuimotangshi.json")))) {
        const QJsonObject o = v.toObject();
        // The key is built from the names as they stand in this file, while readShi() looks up
        // with simplified ones, so an entry is found only where the two spellings agree.
        m_appreciations.insert(
            famousKey(o.value(QStringLiteral("author")).toString(), o.value(QStringLiteral("title")).toString()),
            normalizeLines(o.value(QStringLiteral("prologue")).toString()));
    }
}

// The one way into m_poems. It normalises text, title and author for every reader, so the readers
// need not do so, but they must set nd beforehand because it is part of the poet's key.
void SiciBuilder::add(Poem p) {
    p.text = normalizeLines(p.text);
    // Leaving before the poet is looked up means that a poem without text neither takes an id nor
    // creates or credits a poet.
    if (p.text.isEmpty())
        return;
    p.title = cleanText(p.title);
    p.author = cleanText(p.author).trimmed();
    if (p.author.isEmpty())
        p.author = QStringLiteral("佚名");
    const QString key = p.author + QLatin1Char('|') + p.nd;
    auto it = m_poets.find(key);
    if (it == m_poets.end()) {
        // The famous count is found by name alone, so namesakes in two dynasties both receive it.
        // order takes the list size before the key is appended, which is the poet's own index
        // there.
        it = m_poets.insert(key, Poet{p.author, p.nd, {}, m_famousLines.value(p.author), 0, int(m_poetOrder.size())});
        m_poetOrder << key;
    }
    ++it->works;
    m_poems << std::move(p);
}

// Every poem gets the author 佚名, and its place in the book becomes the note: chapter 国风 and
// section 周南 give "出自《诗经·国风·周南》。". The two-argument arg() fills both places at once, so a percent
// sign in the first value is not taken for a place.
void SiciBuilder::readShijing() {
    for (const QJsonValue& v : readJsonArray(file(QStringLiteral("shijing/shijing.json")))) {
        const QJsonObject o = v.toObject();
        const QStringList lines = stringList(o.value(QStringLiteral("content")));
        Poem p;
        p.title = cleanTitle(o.value(QStringLiteral("title")).toString());
        p.author = QStringLiteral("佚名");
        p.nd = dynastyOf(PoemCollection::Shijing);
        p.tc = genreFromForm(lines, {});
        p.text = lines.join(QLatin1Char('\n'));
        p.notes =
            QStringLiteral("出自《诗经·%1·%2》。")
                .arg(o.value(QStringLiteral("chapter")).toString(), o.value(QStringLiteral("section")).toString());
        add(std::move(p));
    }
}

// The author is taken from each record; where it is missing, add() puts 佚名 in its place.
void SiciBuilder::readChuci() {
    for (const QJsonValue& v : readJsonArray(file(QStringLiteral("chuci/chuci.json")))) {
        const QJsonObject o = v.toObject();
        const QStringList lines = stringList(o.value(QStringLiteral("content")));
        Poem p;
        p.title = cleanTitle(o.value(QStringLiteral("title")).toString());
        p.author = o.value(QStringLiteral("author")).toString();
        p.nd = dynastyOf(PoemCollection::Chuci);
        p.tc = genreFromForm(lines, {});
        p.text = lines.join(QLatin1Char('\n'));
        add(std::move(p));
    }
}

// The author is set here for the whole file. The title is assigned before shiGenre() is called
// because that call takes it as an argument.
void SiciBuilder::readCaocao() {
    for (const QJsonValue& v : readJsonArray(file(QStringLiteral("caocaoshiji/caocao.json")))) {
        const QJsonObject o = v.toObject();
        const QStringList lines = stringList(o.value(QStringLiteral("paragraphs")));
        Poem p;
        p.title = cleanTitle(o.value(QStringLiteral("title")).toString());
        p.author = QStringLiteral("曹操");
        p.nd = dynastyOf(PoemCollection::Caocao);
        p.tc = shiGenre(lines, {}, p.title, false);
        p.text = lines.join(QLatin1Char('\n'));
        add(std::move(p));
    }
}

// Tang or Song shi, file by file; keep (file number, index) selects poems when given.
void SiciBuilder::readShi(const QString& stem, PoemCollection collection, const QSet<QPair<int, int>>* keep) {
    for (const auto& [number, path] : numberedFiles(file(QStringLiteral("quantangshi")), stem)) {
        const QJsonArray poems = readJsonArray(path);
        // The strains file bears the same stem and number as the poem file, and its entries are
        // joined to the poems by id, not by position.
        const QHash<QString, QStringList> strains =
            strainsOf(file(QStringLiteral("strains/json/%1.%2.json").arg(stem).arg(number)));
        QList<QJsonObject> chosen;
        QStringList raw;
        for (int i = 0; i < poems.size(); ++i) {
            // i counts the skipped poems too. chooseSongShi() stores positions in the complete
            // array of a file, so counting only the chosen ones would pick the wrong poems.
            if (keep && !keep->contains({number, i}))
                continue;
            const QJsonObject o = poems.at(i).toObject();
            chosen << o;
            // Each chosen poem adds exactly three strings: title, author, text. The loop below
            // relies on this stride; the poem at index 2 of chosen is read from 6, 7 and 8. The
            // component replacement comes first, so the conversion works on the replaced
            // characters.
            raw << cleanTitle(o.value(QStringLiteral("title")).toString())
                << o.value(QStringLiteral("author")).toString()
                << replaceComponents(stringList(o.value(QStringLiteral("paragraphs"))).join(QLatin1Char('\n')),
                                     m_components);
        }
        // One call converts a whole file's strings together instead of three for each poem.
        const QStringList simple = toSimplifiedAll(raw);
        for (int i = 0; i < chosen.size(); ++i) {
            const QJsonObject& o = chosen.at(i);
            bool section = false;
            Poem p;
            // section is filled by this call and handed to shiGenre() below, so the title has to
            // be stripped first.
            p.title = stripBalladSection(simple.at(3 * i), &section);
            p.author = simple.at(3 * i + 1);
            p.nd = dynastyOf(collection);
            // The genre is judged from the paragraphs as the source has them, not from the
            // converted text. A poem without a strains entry passes an empty list.
            p.tc = shiGenre(stringList(o.value(QStringLiteral("paragraphs"))),
                            strains.value(o.value(QStringLiteral("id")).toString()), p.title, section);
            p.lb = categoryFromTags(stringList(o.value(QStringLiteral("tags"))));
            p.text = simple.at(3 * i + 2);
            p.notes = toSimplified(stringList(o.value(QStringLiteral("notes"))).join(QLatin1Char('\n')));
            // Looked up with the simplified author and the stripped title, before add() cleans
            // them; no match leaves the appreciation empty.
            p.appreciation = m_appreciations.value(famousKey(p.author, p.title));
            add(std::move(p));
        }
    }
}

// The Song shi to keep: ranked by the median of their search-engine counts (as percentiles, since
// the engines count on different scales), raised for poems that famous lines come from or that
// carry a theme or anthology tag, lowered for titles such as 句 whose counts mean nothing.
QSet<QPair<int, int>> SiciBuilder::chooseSongShi() {
    // file and index name a poem for readShi(). counts holds exactly four values, one for each
    // engine in a fixed order, which the percentile loops below index without checking the size.
    struct Candidate {
        int file, index;
        QList<double> counts;
        double bonus;
    };
    QList<Candidate> all;
    for (const auto& [number, path] : numberedFiles(file(QStringLiteral("quantangshi")), QStringLiteral("poet.song"))) {
        const QJsonArray poems = readJsonArray(path);
        QList<RankEntry> ranks;
        for (const QJsonValue& v :
             readOptionalJsonArray(file(QStringLiteral("rank/poet/poet.song.rank.%1.json").arg(number)))) {
            const QJsonObject o = v.toObject();
            RankEntry r{o.value(QStringLiteral("author")).toString(), o.value(QStringLiteral("title")).toString(), {}};
            // This order gives positions 0 to 3 of counts their meaning. An engine missing from a
            // record counts as 0.
            for (const char* e : {"baidu", "so360", "bing", "google"})
                r.counts << o.value(QLatin1String(e)).toDouble();
            ranks << r;
        }
        QList<QPair<QString, QString>> keys;
        // Author and title alternate, so poem i finds its simplified author at 2 * i and its title
        // at 2 * i + 1.
        QStringList names;
        for (const QJsonValue& v : poems) {
            const QJsonObject o = v.toObject();
            keys.append({o.value(QStringLiteral("author")).toString(), o.value(QStringLiteral("title")).toString()});
            names << keys.last().first << keys.last().second;
        }
        // Matching uses the names as the poem files spell them. The result has one entry for each
        // poem, an index into ranks, negative where no rank record fits.
        const QList<int> match = matchRanks(keys, ranks);
        const QStringList simple = toSimplifiedAll(names);
        for (int i = 0; i < poems.size(); ++i) {
            const QJsonObject o = poems.at(i).toObject();
            double bonus = 0;
            // The percentile part of a score stays below 1, so this bonus alone lifts a poem above
            // any that has none.
            if (m_famous.contains(famousKey(simple.at(2 * i), simple.at(2 * i + 1))))
                bonus += 1.0;
            for (const QString& tag : stringList(o.value(QStringLiteral("tags")))) {
                // The loop ends at the first fitting tag: a poem with five such tags gains 0.5,
                // just like a poem with one.
                if (!categoryFromTags({tag}).isEmpty() || tag.contains(QStringLiteral("诗"))) {
                    bonus += 0.5;
                    break;
                }
            }
            if (isGenericTitle(simple.at(2 * i + 1)))
                bonus -= 1.0;
            // A poem without a rank record gets four zeros rather than an empty list. It lands at
            // percentile 0 and can still be kept through its bonus.
            all << Candidate{number, i, match.at(i) >= 0 ? ranks.at(match.at(i)).counts : QList<double>{0, 0, 0, 0},
                             bonus};
        }
    }
    QList<QList<double>> sorted(4);
    for (const Candidate& c : std::as_const(all)) {
        for (int e = 0; e < 4; ++e)
            sorted[e] << c.counts.at(e);
    }
    for (auto& s : sorted)
        std::sort(s.begin(), s.end());
    QList<QPair<double, int>> scores;
    for (int i = 0; i < all.size(); ++i) {
        QList<double> pct;
        for (int e = 0; e < 4; ++e) {
            // The share of poems with a strictly smaller count, so equal counts get equal
            // percentiles. Among the counts 0, 0, 5, 9 the value 5 has two below it and gets 0.5,
            // and both zeros get 0.
            const auto at = std::lower_bound(sorted[e].cbegin(), sorted[e].cend(), all.at(i).counts.at(e));
            pct << double(at - sorted[e].cbegin()) / double(all.size());
        }
        std::sort(pct.begin(), pct.end());
        // With four sorted values the median is the mean of the middle two, so one engine that is
        // far off cannot decide the rank. Percentiles 0.1, 0.4, 0.6, 0.9 give 0.5, and a tag bonus
        // makes that 1.0.
        scores.append({(pct.at(1) + pct.at(2)) / 2 + all.at(i).bonus, i});
    }
    // Ties are common among poems without counts. The stable sort leaves them in file and index
    // order, so the same input selects the same poems.
    std::stable_sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QSet<QPair<int, int>> keep;
    // The bound covers data with fewer poems than the limit; all of them are kept then.
    for (int i = 0; i < std::min<qsizetype>(kSongShiKept, scores.size()); ++i)
        keep.insert({all.at(scores.at(i).second).file, all.at(scores.at(i).second).index});
    m_report.progress(QStringLiteral("  Song shi: %1 of %2 kept by popularity").arg(keep.size()).arg(all.size()));
    return keep;
}

// Reads the volumes of the anthology in name order, then the Southern Tang poems. A missing
// anthology folder simply lists no files, whereas the Southern Tang file is named outright and
// throws when absent.
void SiciBuilder::readWudai() {
    QStringList files;
    for (const QString& name : QDir(file(QStringLiteral("wudaishici/huajianji")))
                                   .entryList({QStringLiteral("huajianji-*-juan.json")}, QDir::Files, QDir::Name))
        files << file(QStringLiteral("wudaishici/huajianji/") + name);
    files << file(QStringLiteral("wudaishici/nantang/poetrys.json"));
    for (const QString& path : std::as_const(files)) {
        for (const QJsonValue& v : readJsonArray(path)) {
            const QJsonObject o = v.toObject();
            const QStringList lines = stringList(o.value(QStringLiteral("paragraphs")));
            const QString title = o.value(QStringLiteral("title")).toString();
            Poem p;
            // The anthology's own titles number the poems of a tune ("菩萨蛮 其一"); the opening
            // words tell them apart better. Titles that already carry them are kept.
            p.title = toSimplified(title.contains(QStringLiteral("·"))
                                       ? cleanTitle(title)
                                       : ciTitle(o.value(QStringLiteral("rhythmic")).toString(), lines));
            p.author = toSimplified(o.value(QStringLiteral("author")).toString());
            p.nd = dynastyOf(PoemCollection::Wudai);
            p.tc = QStringLiteral("杂言");
            p.text = toSimplified(lines.join(QLatin1Char('\n')));
            p.notes = toSimplified(stringList(o.value(QStringLiteral("notes"))).join(QLatin1Char('\n')));
            add(std::move(p));
        }
    }
}

// The title is built from the tune and the lines, and the prologue becomes the note.
void SiciBuilder::readCi() {
    QStringList files;
    for (const auto& f : numberedFiles(file(QStringLiteral("songci")), QStringLiteral("ci.song")))
        files << f.second;
    // Its name does not fit the pattern of numberedFiles(), so it is added by hand. It comes after
    // the numbered files, and the optional read below tolerates its absence.
    files << file(QStringLiteral("songci/ci.song.2019y.json"));
    for (const QString& path : std::as_const(files)) {
        for (const QJsonValue& v : readOptionalJsonArray(path)) {
            const QJsonObject o = v.toObject();
            const QStringList lines = stringList(o.value(QStringLiteral("paragraphs")));
            Poem p;
            p.title = toSimplified(ciTitle(o.value(QStringLiteral("rhythmic")).toString(), lines));
            p.author = toSimplified(o.value(QStringLiteral("author")).toString());
            p.nd = dynastyOf(PoemCollection::SongCi);
            // Ci are sung to tunes in lines of unequal length: 长短句, listed with the mixed forms.
            p.tc = QStringLiteral("杂言");
            p.lb = categoryFromTags(stringList(o.value(QStringLiteral("tags"))));
            p.text = toSimplified(lines.join(QLatin1Char('\n')));
            p.notes = toSimplified(o.value(QStringLiteral("prologue")).toString());
            add(std::move(p));
        }
    }
}

// The genre is the same for the whole file, and the strings are stored without conversion to
// simplified characters.
void SiciBuilder::readQu() {
    for (const QJsonValue& v : readJsonArray(file(QStringLiteral("yuanqu/yuanqu.json")))) {
        const QJsonObject o = v.toObject();
        Poem p;
        p.title = cleanTitle(o.value(QStringLiteral("title")).toString());
        p.author = o.value(QStringLiteral("author")).toString();
        p.nd = dynastyOf(PoemCollection::Yuanqu);
        p.tc = QStringLiteral("散曲");
        p.text = stringList(o.value(QStringLiteral("paragraphs"))).join(QLatin1Char('\n'));
        add(std::move(p));
    }
}

// Here the lines are under "para", unlike the "paragraphs" of the other collections. The cleaned
// title decides the genre, so it is set first.
void SiciBuilder::readNalan() {
    for (const QJsonValue& v : readJsonArray(file(QStringLiteral("nalanxingde/纳兰性德诗集.json")))) {
        const QJsonObject o = v.toObject();
        const QStringList lines = stringList(o.value(QStringLiteral("para")));
        Poem p;
        p.title = cleanTitle(o.value(QStringLiteral("title")).toString());
        p.author = o.value(QStringLiteral("author")).toString();
        p.nd = dynastyOf(PoemCollection::Nalan);
        // Titles of the tune·subject form are ci: 长短句, listed with the mixed forms.
        p.tc = p.title.contains(QStringLiteral("·")) ? QStringLiteral("杂言") : shiGenre(lines, {}, p.title, false);
        p.text = lines.join(QLatin1Char('\n'));
        add(std::move(p));
    }
}

void SiciBuilder::loadBiographies() {
    // which selects the slot of m_bios, and write() refers to the slots by the same numbers. An
    // absent file leaves its slot empty.
    auto load = [&](int which, const QString& rel, const char* nameKey, const char* bioKey, bool convert) {
        QStringList names, bios;
        for (const QJsonValue& v : readOptionalJsonArray(file(rel))) {
            const QJsonObject o = v.toObject();
            names << o.value(QLatin1String(nameKey)).toString();
            bios << o.value(QLatin1String(bioKey)).toString();
        }
        // names and bios are parallel lists, converted together so that the names match the
        // simplified authors of the poems.
        if (convert) {
            names = toSimplifiedAll(names);
            bios = toSimplifiedAll(bios);
        }
        for (int i = 0; i < names.size(); ++i) {
            QString bio = cleanBiography(bios.at(i));
            // Drops the name where the text repeats it in front: "李白：字太白" becomes "字太白". Both
            // colons are one QChar long, hence the size plus 1.
            for (const QString& sep : {QStringLiteral("："), QStringLiteral(":")}) {
                if (bio.startsWith(names.at(i) + sep))
                    bio = bio.mid(names.at(i).size() + 1).trimmed();
            }
            // The files hold texts under 佚名 that are about somebody else (月泉吟社).
            if (isUnknownAuthor(names.at(i)))
                continue;
            // Where a name occurs several times, the first entry with a non-empty text wins.
            if (!bio.isEmpty() && !m_bios[which].contains(names.at(i)))
                m_bios[which].insert(names.at(i), bio);
        }
    };
    load(0, QStringLiteral("quantangshi/authors.tang.json"), "name", "desc", true);
    load(1, QStringLiteral("quantangshi/authors.song.json"), "name", "desc", true);
    load(2, QStringLiteral("songci/author.song.json"), "name", "description", false);
    load(3, QStringLiteral("wudaishici/nantang/authors.json"), "name", "desc", false);
}

void SiciBuilder::write() {
    // Poets by dynasty in the order of the collections, within one the famous first.
    QList<Poet> poets;
    // Filled in order of first appearance in m_poetOrder; the position in this list is the first
    // sort criterion below.
    QStringList dynasties;
    for (const QString& key : std::as_const(m_poetOrder)) {
        Poet p = m_poets.value(key);
        if (!dynasties.contains(p.nd))
            dynasties << p.nd;
        // The biography files to try, best first; the loop takes the first non-empty text. A 宋
        // poet is looked up among the ci authors (2), then the Song shi authors (1). The lookup
        // goes by name only, so the list is what ties a source to a dynasty.
        const QList<int> sources = p.nd == QStringLiteral("唐")     ? QList<int>{0, 2}
                                   : p.nd == QStringLiteral("五代") ? QList<int>{3, 0, 2}
                                   : p.nd == QStringLiteral("宋")   ? QList<int>{2, 1}
                                                                    : QList<int>{0, 1, 2};
        for (int s : sources) {
            if (p.bio.isEmpty())
                p.bio = m_bios[s].value(p.name);
        }
        poets << p;
    }
    // Unknown authors close their dynasty's list.
    std::stable_sort(poets.begin(), poets.end(), [&](const Poet& a, const Poet& b) {
        // Compares dynasty, then known before unknown, then famous lines, then number of works.
        // order differs for every poet, so it settles whatever is still equal.
        const auto da = dynasties.indexOf(a.nd), db = dynasties.indexOf(b.nd);
        if (da != db)
            return da < db;
        if (isUnknownAuthor(a.name) != isUnknownAuthor(b.name))
            return !isUnknownAuthor(a.name);
        if (a.famous != b.famous)
            return a.famous > b.famous;
        if (a.works != b.works)
            return a.works > b.works;
        return a.order < b.order;
    });

    ContentWriter index(m_paths.out, QStringLiteral("sici.idb"));
    ContentWriter detail(m_paths.out, QStringLiteral("sici.dbf"));
    auto& list = index.table(QStringLiteral("sici"), {"id", "tm", "zz", "nd", "tc", "lb"});
    // The poems keep their editors' marks as the collections give them (notes in brackets run
    // over lines); the modern texts about them are mended.
    auto& texts = detail.table(QStringLiteral("sici"), {"id", "nr", "yw", "zs", "jx"}).mendPairs({"yw", "zs", "jx"});
    // Ids start at 1 and are the only link between the two files, so both rows of a poem are added
    // in the same pass. After the loop id equals the number of poems.
    qint64 id = 0;
    for (const Poem& p : std::as_const(m_poems)) {
        ++id;
        list.add({id, p.title, p.author, p.nd, p.tc, p.lb});
        // The values follow the column order given above; yw is left empty. The notes are
        // normalised here because add() does so only for the text.
        texts.add({id, p.text, QString(), normalizeLines(p.notes), p.appreciation});
    }
    // Poets have no id: a poem refers to its poet by the same name and dynasty.
    auto& poetTable = index.table(QStringLiteral("poet"), {"zz", "nd", "js"}).mendPairs({"js"});
    for (const Poet& p : std::as_const(poets))
        poetTable.add({p.name, p.nd, p.bio});
    index.finish();
    detail.finish();
    m_report.mended(index);
    m_report.mended(detail);
    m_report.progress(QStringLiteral("  %1 poems, %2 poets").arg(id).arg(poets.size()));
}

// The order matters twice: the lookups come before the readers that use them, and the readers'
// sequence fixes the poem ids and the order of the dynasties.
void SiciBuilder::run() {
    loadFamous();
    loadComponents();
    readShijing();
    readChuci();
    readCaocao();
    readShi(QStringLiteral("poet.tang"), PoemCollection::Tang, nullptr);
    // One late supplement to the Tang poems.
    for (const QJsonValue& v : readOptionalJsonArray(file(QStringLiteral("quantangshi/唐诗补录.json")))) {
        const QJsonObject o = v.toObject();
        const QStringList lines = stringList(o.value(QStringLiteral("paragraphs")));
        // Filled by position, with category and appreciation empty. Sharing the Tang dynasty
        // value, these poems count for the same poets as those of the main files.
        add(Poem{cleanTitle(toSimplified(o.value(QStringLiteral("title")).toString())),
                 toSimplified(o.value(QStringLiteral("author")).toString()),
                 dynastyOf(PoemCollection::Tang),
                 genreFromForm(lines, {}),
                 {},
                 toSimplified(lines.join(QLatin1Char('\n'))),
                 toSimplified(o.value(QStringLiteral("notes")).toString()),
                 {}});
    }
    m_report.progress(QStringLiteral("  Tang and earlier: %1 poems").arg(m_poems.size()));
    readWudai();
    // The choice needs the figures of the whole Song corpus, so the files are read once here and
    // again by readShi(), which keeps only the chosen pairs.
    const QSet<QPair<int, int>> song = chooseSongShi();
    readShi(QStringLiteral("poet.song"), PoemCollection::SongShi, &song);
    readCi();
    readQu();
    readNalan();
    // Only write() uses the biographies, so they may be loaded this late.
    loadBiographies();
    write();
}

} // namespace

// The writers are created in write(), after every collection has been read, so an exception from a
// missing required input comes before either output is begun.
void buildSici(const Paths& paths, Report& report) {
    SiciBuilder(paths, report).run();
}

} // namespace mozhi::contentgen
