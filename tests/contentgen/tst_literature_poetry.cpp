/*
 * Tests the rules that turn raw poem collections into list entries: genre from form, tone pattern
 * and title, cleaned titles, categories from tags, dynasty items, popularity ranks, and the
 * clean-up of author names and biographies. initTestCase indexes the Tang sample by title and the
 * tone patterns by poem id. shiGenreOfTangPoems goes from a title to its poem and from the poem's
 * id to its pattern before it asks for the genre. The other tests use inline tables or read a
 * further sample themselves, so they don't depend on those two maps.
 */
#include "TestMain.h"
#include "base/Text.h"
#include "literature/Poetry.h"
#include "literature/Shared.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace mozhi::contentgen;
using namespace mozhi::contentgen::lit;

namespace {

QString sample(const QString& name) {
    return QStringLiteral(MOZHI_SAMPLES "/literature/") + name;
}

// A value that is no array gives an empty list. An element that is no string gives an empty string
// and still keeps its place, so verse lines and tone lines stay in step by index.
QStringList strings(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

} // namespace

class TestLiteraturePoetry : public QObject {
    Q_OBJECT

    QHash<QString, QJsonObject> m_poems;   // by title, as the package spells it
    // Tone patterns come from a separate file and share only the id with the poems, so a lookup
    // takes two steps.
    QHash<QString, QStringList> m_strains; // by poem id

private slots:
    void initTestCase() {
        // insert replaces an earlier entry, so of several poems with the same title the last one
        // in the file is kept.
        for (const QJsonValue& v : readJsonArray(sample(QStringLiteral("poet.tang.sample.json"))))
            m_poems.insert(v.toObject().value(QStringLiteral("title")).toString(), v.toObject());
        // A poem without an entry here later yields an empty list, which genreFromForm treats as a
        // poem without a known pattern.
        for (const QJsonValue& v : readJsonArray(sample(QStringLiteral("strains.tang.sample.json"))))
            m_strains.insert(v.toObject().value(QStringLiteral("id")).toString(),
                             strings(v.toObject().value(QStringLiteral("strains"))));
        QVERIFY(!m_poems.isEmpty());
    }

    // Genre of real Tang poems with their tone patterns, as 唐诗三百首 files them.
    void shiGenreOfTangPoems_data() {
        // The title is the lookup key into m_poems and therefore keeps the sample's spelling,
        // traditional characters included; it is simplified only afterwards.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("genre");
        QTest::newRow("four lines of five") << QStringLiteral("登鸛雀樓") << QStringLiteral("五绝");
        // A quatrain is 五绝 even when its tones break the rules; the pattern decides only between 律
        // and 古 for eight lines.
        QTest::newRow("four lines of five, not regulated") << QStringLiteral("靜夜思") << QStringLiteral("五绝");
        QTest::newRow("regulated eight of five") << QStringLiteral("春望") << QStringLiteral("五律");
        QTest::newRow("regulated eight of seven") << QStringLiteral("登高") << QStringLiteral("七律");
        QTest::newRow("regulated eight of seven, 2") << QStringLiteral("聞官軍收河南河北") << QStringLiteral("七律");
        // The title outranks the form: by its lines alone this poem would be filed as a quatrain.
        QTest::newRow("ballad title over a quatrain form") << QStringLiteral("涼州詞二首 一") << QStringLiteral("乐府");
        QTest::newRow("ballad section prefix") << QStringLiteral("相和歌辭 燕歌行") << QStringLiteral("乐府");
        QTest::newRow("old ballad title of mixed lines") << QStringLiteral("蜀道難") << QStringLiteral("乐府");
    }
    void shiGenreOfTangPoems() {
        QFETCH(QString, title);
        QFETCH(QString, genre);
        QVERIFY2(m_poems.contains(title), qPrintable(title));
        const QJsonObject p = m_poems.value(title);
        // stripBalladSection reports through this flag whether it took a section name off.
        // shiGenre needs it because the title no longer shows it.
        bool section = false;
        // Clean, simplify, then strip: listTitles runs the same chain in the same order, so the
        // genre is judged on the title the list shows.
        const QString simple = stripBalladSection(toSimplified(cleanTitle(title)), &section);
        // The verse goes in as the sample spells it, while the title is already simplified.
        QCOMPARE(shiGenre(strings(p.value(QStringLiteral("paragraphs"))),
                          m_strains.value(p.value(QStringLiteral("id")).toString()), simple, section),
                 genre);
    }

    // The form alone: tone patterns that break the rules or do not mirror the text make no 律.
    void genreFromForm_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("strains");
        QTest::addColumn<QString>("genre");
        // Four entries of two verses each, so the poem counts as eight lines of five; verses are
        // told apart by punctuation and not by list entry.
        const QStringList chunwang = {
            QStringLiteral("國破山河在，城春草木深。"), QStringLiteral("感時花濺淚，恨別鳥驚心。"),
            QStringLiteral("烽火連三月，家書抵萬金。"), QStringLiteral("白頭搔更短，渾欲不勝簪。")};
        // The same text is 五律 in shiGenreOfTangPoems, where its pattern is known. Without one the
        // form can't be proven, and it falls back to 五古.
        QTest::newRow("eight of five without pattern") << chunwang << QStringList() << QStringLiteral("五古");
        // Each pattern entry covers five characters where the text has ten, so the pattern can't
        // belong to this text and is not used to call it 律.
        QTest::newRow("pattern of another length")
            << chunwang
            << QStringList{QStringLiteral("仄仄平平仄"), QStringLiteral("平平仄仄平"), QStringLiteral("平平平仄仄"),
                           QStringLiteral("仄仄仄平平")}
            << QStringLiteral("五古");
        // Here the lengths agree with the text, so it is the tones themselves that rule out 律.
        QTest::newRow("all level tones") << chunwang
                                         << QStringList{QStringLiteral("平平平平平，平平平平平。"),
                                                        QStringLiteral("平平平平平，平平平平平。"),
                                                        QStringLiteral("平平平平平，平平平平平。"),
                                                        QStringLiteral("平平平平平，平平平平平。")}
                                         << QStringLiteral("五古");
        // One entry holds four verses of four characters. Four verses would make a quatrain at
        // length five, but at length four the result is 四古.
        QTest::newRow("诗经, four characters")
            << QStringList{QStringLiteral("关关雎鸠，在河之洲。窈窕淑女，君子好逑。")} << QStringList()
            << QStringLiteral("四古");
        // The verses have 7, 6, 7 and 6 characters, so no length prevails.
        QTest::newRow("楚辞, mixed") << QStringList{QStringLiteral("帝高阳之苗裔兮，朕皇考曰伯庸。"),
                                                    QStringLiteral("摄提贞于孟陬兮，惟庚寅吾以降。")}
                                     << QStringList() << QStringLiteral("杂言");
        // Two verses are too few for a quatrain or an old-style poem, so only the length is named.
        QTest::newRow("fragment of two") << QStringList{QStringLiteral("住在绿池边，朝朝学采莲")} << QStringList()
                                         << QStringLiteral("五言");
        // The bracketed variant must not count as verse, and □ holds the place of one character,
        // so 處處聞啼□ still has five.
        QTest::newRow("variant note and lost character")
            << QStringList{QStringLiteral("春眠不覺曉（一作「春眠不知曉」），處處聞啼□。"),
                           QStringLiteral("夜來風雨聲，花落知多少。")}
            << QStringList() << QStringLiteral("五绝");
        // As punctuated, the first verse has ten characters and the other seven have seven each.
        // One odd verse among eight does not make the poem 杂言.
        QTest::newRow("mostly seven with a short line")
            << QStringList{QStringLiteral("君不见黄河之水天上来，奔流到海不复回。"),
                           QStringLiteral("人生得意须尽欢，莫使金樽空对月。"),
                           QStringLiteral("天生我材必有用，千金散尽还复来。"),
                           QStringLiteral("烹羊宰牛且为乐，会须一饮三百杯。")}
            << QStringList() << QStringLiteral("七古");
        // With the bracketed note gone no verse is left, and the genre is empty instead of a
        // guess.
        QTest::newRow("no text") << QStringList{QStringLiteral("（缺）")} << QStringList() << QString();
    }
    void genreFromForm() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, strains);
        QFETCH(QString, genre);
        // The slot hides the free function of the same name, so the call has to name the
        // namespace.
        QCOMPARE(lit::genreFromForm(lines, strains), genre);
    }

    void balladTitles_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("ballad");
        QTest::newRow("old title") << QStringLiteral("关山月") << true;
        // The count and the number of the poem within the set must not hide the old title in front
        // of them.
        QTest::newRow("numbered set") << QStringLiteral("塞下曲四首 一") << true;
        // The old title may also stand behind the words that name the person being answered.
        QTest::newRow("answering an old title") << QStringLiteral("和张仆射塞下曲 二") << true;
        QTest::newRow("short song title") << QStringLiteral("老将行") << true;
        // 歌 is the third of nine characters here; a song word inside a long title does not make it
        // a ballad.
        QTest::newRow("long title ending in 歌") << QStringLiteral("白雪歌送武判官归京") << false;
        QTest::newRow("palace poem") << QStringLiteral("宫词") << false;
        QTest::newRow("plain title") << QStringLiteral("登高") << false;
    }
    void balladTitles() {
        QFETCH(QString, title);
        QFETCH(bool, ballad);
        QCOMPARE(isBalladTitle(title), ballad);
    }

    // Titles as the list shows them: simplified, blanks collapsed, the ballad section taken off.
    void listTitles_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("section");
        QTest::newRow("section prefix") << QStringLiteral("雜曲歌辭 長干曲四首 一") << QStringLiteral("长干曲四首 一")
                                        << true;
        // Blanks collapse to one and do not vanish, since the number of the poem is set off by a
        // blank.
        QTest::newRow("double blank") << QStringLiteral("頌古三十二首  其二三") << QStringLiteral("颂古三十二首 其二三")
                                      << false;
        QTest::newRow("traditional") << QStringLiteral("遊山西村") << QStringLiteral("游山西村") << false;
        // An empty title still needs something to show in the list, so it becomes 无题.
        QTest::newRow("empty") << QString() << QStringLiteral("无题") << false;
        // The source's wide middle dot becomes ·, the same separator that ciTitle puts after the
        // tune.
        QTest::newRow("qu title dot") << QStringLiteral("诈妮子调风月・仙吕/点绛唇")
                                      << QStringLiteral("诈妮子调风月·仙吕/点绛唇") << false;
    }
    void listTitles() {
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QFETCH(bool, section);
        // Starts as the opposite of the expected value, so the test fails if the function leaves
        // the flag untouched. It must write false as well as true.
        bool had = !section;
        QCOMPARE(stripBalladSection(toSimplified(cleanTitle(raw)), &had), title);
        QCOMPARE(had, section);
    }

    void ciTitles_data() {
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("rhythmic");
        QTest::addColumn<QString>("title");
        QTest::newRow("tune and opening")
            << QStringLiteral("苏轼") << QStringLiteral("念奴娇") << QStringLiteral("念奴娇·大江东去");
        // Of the two names of the tune only the first goes into the title, directly followed by
        // the separator.
        QTest::newRow("tune with another name")
            << QStringLiteral("张先") << QStringLiteral("醉落魄・一斛珠") << QStringLiteral("醉落魄·");
    }
    void ciTitles() {
        QFETCH(QString, author);
        QFETCH(QString, rhythmic);
        QFETCH(QString, title);
        for (const QJsonValue& v : readJsonArray(sample(QStringLiteral("ci.song.sample.json")))) {
            const QJsonObject o = v.toObject();
            if (o.value(QStringLiteral("author")).toString() != author ||
                o.value(QStringLiteral("rhythmic")).toString() != rhythmic)
                continue;
            const QStringList lines = strings(o.value(QStringLiteral("paragraphs")));
            const QString t = ciTitle(rhythmic, lines);
            // Only the beginning is compared, so a case can leave the opening words out of its
            // table row.
            QVERIFY2(t.startsWith(title), qPrintable(t));
            // section(…, 1) is what follows the first ·, for example 大江东去, and it must be the
            // start of the poem. The check above has made sure of the ·; without one the part
            // would be empty and this would pass for any poem.
            QVERIFY(lines.first().startsWith(t.section(QStringLiteral("·"), 1)));
            // The first matching poem decides, so QFAIL below is reached only if the sample holds
            // none.
            return;
        }
        QFAIL("sample ci missing");
    }

    void categories_data() {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("category");
        QTest::newRow("a category itself")
            << QStringList{QStringLiteral("唐诗三百首"), QStringLiteral("送别")} << QStringLiteral("送别");
        // 写景 comes first in the list and 边塞 still wins, so the order of the tags does not decide
        // between an alias and a real category.
        QTest::newRow("the category wins over an alias")
            << QStringList{QStringLiteral("写景"), QStringLiteral("边塞")} << QStringLiteral("边塞");
        QTest::newRow("alias") << QStringList{QStringLiteral("咏物"), QStringLiteral("五言律诗")}
                               << QStringLiteral("题物");
        // A tag that names no category is ignored, and the poem stays without one.
        QTest::newRow("places and anthologies only")
            << QStringList{QStringLiteral("西湖"), QStringLiteral("古诗三百首")} << QString();
    }
    void categories() {
        QFETCH(QStringList, tags);
        QFETCH(QString, category);
        QCOMPARE(categoryFromTags(tags), category);
    }

    // Each collection's dynasty text is found under its own list item of the window and no other.
    void dynastyTexts_data() {
        // The collection travels as an int, which needs no registered metatype, and is cast back
        // in the test.
        QTest::addColumn<int>("collection");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("诗经") << int(PoemCollection::Shijing) << QStringList{QStringLiteral("秦")};
        QTest::newRow("曹操") << int(PoemCollection::Caocao) << QStringList{QStringLiteral("汉")};
        QTest::newRow("唐") << int(PoemCollection::Tang) << QStringList{QStringLiteral("唐")};
        QTest::newRow("五代") << int(PoemCollection::Wudai) << QStringList{QStringLiteral("五代")};
        QTest::newRow("宋词") << int(PoemCollection::SongCi) << QStringList{QStringLiteral("宋")};
        QTest::newRow("元曲") << int(PoemCollection::Yuanqu) << QStringList{QStringLiteral("元")};
        QTest::newRow("纳兰") << int(PoemCollection::Nalan) << QStringList{QStringLiteral("清")};
    }
    void dynastyTexts() {
        QFETCH(int, collection);
        QFETCH(QStringList, items);
        // The whole list is compared, so a dynasty text that also matched a second item would fail
        // here.
        QCOMPARE(dynastyItemsMatching(dynastyOf(PoemCollection(collection))), items);
    }

    // The popularity file of 全唐诗 48000 still lists four poems that the poem file merged into one,
    // and repeats 轩诗 and 西施诗.
    void ranksJoinByAuthorAndTitle() {
        const QJsonObject s = readJson(sample(QStringLiteral("poet.tang.48000.rank.sample.json"))).object();
        QList<QPair<QString, QString>> poems;
        for (const QJsonValue& v : s.value(QStringLiteral("poems")).toArray())
            poems.append({v.toObject().value(QStringLiteral("author")).toString(),
                          v.toObject().value(QStringLiteral("title")).toString()});
        QList<RankEntry> ranks;
        for (const QJsonValue& v : s.value(QStringLiteral("ranks")).toArray())
            ranks << RankEntry{v.toObject().value(QStringLiteral("author")).toString(),
                               v.toObject().value(QStringLiteral("title")).toString(),
                               {v.toObject().value(QStringLiteral("baidu")).toDouble()}};
        // The result runs parallel to poems: each value is an index into ranks, or -1 where no
        // entry fits.
        const QList<int> match = matchRanks(poems, ranks);
        QCOMPARE(match.size(), poems.size());
        QSet<int> used;
        for (int i = 0; i < poems.size(); ++i) {
            // This is the merged poem; no rank entry carries its title, so it must stay unmatched
            // and not take a neighbour's rank.
            if (poems.at(i).second == QStringLiteral("原陵老翁吟")) {
                QCOMPARE(match.at(i), -1);
                continue;
            }
            QVERIFY(match.at(i) >= 0);
            QCOMPARE(ranks.at(match.at(i)).title, poems.at(i).second);
            // Repeated titles have the same author and title, so each poem has to take an entry of
            // its own instead of both taking the first.
            QVERIFY2(!used.contains(match.at(i)), "a rank entry matched twice");
            used.insert(match.at(i));
        }
        // The poem after the merged one is matched past the entries it left behind.
        QCOMPARE(match.last(), int(ranks.size() - 1));
    }

    void genericTitles_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("generic");
        // The number after 句 does not make the title any more telling.
        QTest::newRow("fragment") << QStringLiteral("句  其二") << true;
        QTest::newRow("again") << QStringLiteral("又") << true;
        // Two characters can be a real title, so length alone is no criterion.
        QTest::newRow("short real title") << QStringLiteral("示儿") << false;
    }
    void genericTitles() {
        QFETCH(QString, title);
        QFETCH(bool, generic);
        QCOMPARE(isGenericTitle(title), generic);
    }

    void unknownAuthors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unknown");
        // Qt Test converts a plain char literal from UTF-8 to a QString, so it fits the QString
        // column.
        QTest::newRow("佚名") << "佚名" << true;
        QTest::newRow("无名氏") << "无名氏" << true;
        QTest::newRow("阙名") << "阙名" << true;
        QTest::newRow("with a blank") << "佚名 " << true;
        QTest::newRow("a poet") << "李白" << false;
        QTest::newRow("a society, not a poet") << "月泉吟社" << false;
        // 名 alone proves nothing; the name has to be one of the known forms.
        QTest::newRow("a name holding 名") << "名山" << false;
    }
    void unknownAuthors() {
        QFETCH(QString, name);
        QFETCH(bool, unknown);
        QCOMPARE(isUnknownAuthor(name), unknown);
    }

    void componentsAndBiographies() {
        // {上/貝} is missing from the map on purpose: a description without a replacement has to
        // stay in the text as it is.
        const QHash<QString, QString> map = {{QStringLiteral("{上休下鳥}"), QStringLiteral("𪀪")}};
        QCOMPARE(replaceComponents(QStringLiteral("飛{上休下鳥}與{上/貝}"), map), QStringLiteral("飛𪀪與{上/貝}"));
        // The last sentence, after the full-width blank, tells which edition the poems follow. It
        // is no part of the life and is cut, while the reference to 《宋史》 stays.
        const QString bio =
            QStringLiteral("蘇軾（一○三七～一一○一），字子瞻。《宋史》卷三三八有傳。　蘇軾詩，以清道光刊爲底本。");
        QCOMPARE(cleanBiography(bio), QStringLiteral("蘇軾（一○三七～一一○一），字子瞻。《宋史》卷三三八有傳。"));
    }
};

// As the class lives in a .cpp, the moc output must be included below it to provide its
// meta-object code.
MOZHI_TEST_MAIN(TestLiteraturePoetry)
#include "tst_literature_poetry.moc"
