/*
 * Tests how word lists are built: synonym and antonym rows from two Chinese wordnets, WordNet's
 * links and character relations, and classical entries from character records. initTestCase loads
 * the merged synsets and the links once; synsetsMerged, wordnetLinks and rows read them without
 * changing them, so they may run in any order. In rows the place names are taken out before
 * fanyiRows joins the sources. The classical tests fetch their record by character and take the
 * entries from it.
 */
#include "TestMain.h"
#include "literature/Classical.h"
#include "literature/Shared.h"
#include "literature/Synonyms.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>

using namespace mozhi::contentgen::lit;

namespace {

QString sample(const QString& name) {
    return QStringLiteral(MOZHI_SAMPLES "/literature/") + name;
}

// Reads the sample anew on each call and gives an empty object for a character it does not hold.
QJsonObject character(const QString& ch) {
    for (const QJsonValue& v : readJsonArray(sample(QStringLiteral("char_common_detail.sample.json")))) {
        if (v.toObject().value(QStringLiteral("char")).toString() == ch)
            return v.toObject();
    }
    return {};
}

} // namespace

class TestLiteratureWords : public QObject {
    Q_OBJECT

    QMap<QString, QStringList> m_synsets;
    // Both antonyms and instances refer to synsets by id, the same ids that key m_synsets, so they
    // have to be used together.
    WordnetLinks m_wordnet;

private slots:
    void initTestCase() {
        m_synsets = readSynsets(
            {sample(QStringLiteral("wn-data-cmn.sample.tab")), sample(QStringLiteral("wn-wikt-cmn.sample.tab"))});
        // The WordNet database files under their own names, as the package installs them.
        static QTemporaryDir dir;
        // The folder is static, so it lasts until the program ends and is removed then.
        QVERIFY(dir.isValid());
        // QFile::copy does not overwrite and returns false if the target exists; a fresh folder
        // avoids that.
        QVERIFY(
            QFile::copy(sample(QStringLiteral("wordnet-data.adj.sample")), dir.filePath(QStringLiteral("data.adj"))));
        QVERIFY(
            QFile::copy(sample(QStringLiteral("wordnet-data.noun.sample")), dir.filePath(QStringLiteral("data.noun"))));
        m_wordnet = readWordnet(dir.path());
    }

    void lemmas_data() {
        QTest::addColumn<QString>("lemma");
        QTest::addColumn<QString>("synset");
        QTest::addColumn<QString>("word");
        // The suffix of the synset id gives the part of speech. For -a the ending 的 is dropped,
        // and the segment marker + goes too.
        QTest::newRow("segment marker and adjective ending")
            << QStringLiteral("丑+陋+的") << QStringLiteral("00220956-a") << QStringLiteral("丑陋");
        // With -n the 的 belongs to the word; cutting it would leave 目.
        QTest::newRow("的 of a noun stays")
            << QStringLiteral("目的") << QStringLiteral("05980875-n") << QStringLiteral("目的");
        QTest::newRow("adverb ending") << QStringLiteral("丰富+地") << QStringLiteral("00012345-r")
                                       << QStringLiteral("丰富");
        // An empty result means that the lemma is unfit as a word and must not enter a group.
        QTest::newRow("digits") << QStringLiteral("50周年+的") << QStringLiteral("02998844-a") << QString();
        QTest::newRow("too long") << QStringLiteral("道德败坏的人") << QStringLiteral("00220956-n") << QString();
        QTest::newRow("one character") << QStringLiteral("媸") << QStringLiteral("00220956-a") << QStringLiteral("媸");
    }
    void lemmas() {
        QFETCH(QString, lemma);
        QFETCH(QString, synset);
        QFETCH(QString, word);
        QCOMPARE(cleanLemma(lemma, synset), word);
    }

    // Both wordnets' lemmas of one synset make one group, without repeats.
    void synsetsMerged() {
        const QStringList beautiful = m_synsets.value(QStringLiteral("00217728-a"));
        QCOMPARE(beautiful.count(QStringLiteral("漂亮")), 1);
        QVERIFY(beautiful.contains(QStringLiteral("美好")));
        // The digits case of lemmas uses this id with a lemma that cleans to nothing; a synset
        // left without words must not stay as an empty group.
        QVERIFY(!m_synsets.contains(QStringLiteral("02998844-a")));
    }

    void wordnetLinks() {
        // The pair joins two whole synsets, that of 漂亮 and that of 丑陋, and not single words.
        QVERIFY(m_wordnet.antonyms.contains(qMakePair(QStringLiteral("00217728-a"), QStringLiteral("00220956-a"))));
        QVERIFY(m_wordnet.instances.contains(QStringLiteral("09040299-n")));
        // A missing folder gives empty links and no error.
        QVERIFY(readWordnet(QStringLiteral("/nonexistent")).antonyms.isEmpty());
    }

    void rows() {
        // Works on a copy, since m_synsets is shared with the other tests.
        QMap<QString, QStringList> synsets = m_synsets;
        // Instances are single named things such as places. Their groups have to go before the
        // call, because fanyiRows gets only the synsets and the antonym pairs.
        for (const QString& i : m_wordnet.instances)
            synsets.remove(i);
        const QList<FanyiRow> rows =
            fanyiRows(synsets, m_wordnet.antonyms, readRelated(sample(QStringLiteral("related.sample.json"))),
                      {{QStringLiteral("美"), QStringLiteral("mei")},
                       {QStringLiteral("丑"), QStringLiteral("chou")},
                       {QStringLiteral("一"), QStringLiteral("yi")}});
        QHash<QString, FanyiRow> byWord;
        // The hash loses the sequence of the rows, so it is kept apart for the pinyin check.
        QStringList order;
        for (const FanyiRow& r : rows) {
            byWord.insert(r.word, r);
            order << r.word;
        }
        QVERIFY(!byWord.contains(QStringLiteral("阿拜多斯"))); // names of places are no synonyms
        // 美 is in the wordnet group and has character relations of its own: both merge.
        QVERIFY(byWord.value(QStringLiteral("美")).synonyms.contains(QStringLiteral("漂亮")));
        QVERIFY(byWord.value(QStringLiteral("美")).synonyms.contains(QStringLiteral("佳")));
        QVERIFY(byWord.value(QStringLiteral("美")).antonyms.contains(QStringLiteral("丑")));
        // One antonym link between two synsets has to show in the rows of both sides.
        QVERIFY(byWord.value(QStringLiteral("丑陋")).antonyms.contains(QStringLiteral("漂亮")));
        QVERIFY(byWord.value(QStringLiteral("漂亮")).antonyms.contains(QStringLiteral("丑陋")));
        // The headword is a member of its own group and must be left out of its list.
        QVERIFY(!byWord.value(QStringLiteral("美")).synonyms.contains(QStringLiteral("美")));
        QVERIFY(byWord.value(QStringLiteral("丑")).synonyms.contains(QStringLiteral("令人厌恶")));
        QCOMPARE(byWord.value(QStringLiteral("一")).antonyms,
                 (QStringList{QStringLiteral("百"), QStringLiteral("万"), QStringLiteral("千")}));
        // Rows by pinyin: chou before mei before yi.
        QVERIFY(order.indexOf(QStringLiteral("丑")) < order.indexOf(QStringLiteral("美")));
        // indexOf gives -1 for a missing word, which would pass as the smallest; the checks above
        // have already found content in the rows of 丑, 美 and 一.
        QVERIFY(order.indexOf(QStringLiteral("美")) < order.indexOf(QStringLiteral("一")));
    }

    // A word sharing more synsets with the headword comes first; the list is cut at maxItems.
    void strongestFirst() {
        const QMap<QString, QStringList> synsets = {
            {QStringLiteral("01-a"), {QStringLiteral("美"), QStringLiteral("漂亮"), QStringLiteral("好看")}},
            {QStringLiteral("02-a"), {QStringLiteral("美"), QStringLiteral("好看"), QStringLiteral("美丽")}}};
        // 好看 shares both synsets with 美, while 漂亮 and 美丽 share one each. Cut at two, the list is
        // 好看, 漂亮, and 美丽 drops out.
        const QList<FanyiRow> rows = fanyiRows(synsets, {}, {}, {}, 2);
        const auto it =
            std::find_if(rows.cbegin(), rows.cend(), [](const FanyiRow& r) { return r.word == QStringLiteral("美"); });
        // QVERIFY leaves the function on failure, so the end iterator is never dereferenced below.
        QVERIFY(it != rows.cend());
        QCOMPARE(it->synonyms, (QStringList{QStringLiteral("好看"), QStringLiteral("漂亮")}));
    }

    void classicalCharacter() {
        // The slot has the same name as the function under test, so the call is fully qualified.
        const auto an = mozhi::contentgen::lit::classicalCharacter(character(QStringLiteral("安")));
        QVERIFY(an.has_value());
        QCOMPARE(an->a, QStringLiteral("安"));
        QVERIFY(an->b.startsWith(QStringLiteral("(会意。")));
        // A quotation starts on its own line, indented by two full-width blanks, with its source
        // after the dash.
        QVERIFY(an->b.contains(QStringLiteral("\n　　安，定也。--《尔雅》")));
        QVERIFY(!an->b.contains(QLatin1Char('?')));
    }

    void alsoLists_data() {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("gloss");
        QTest::newRow("glossed item among bare ones")
            << QStringLiteral("安") << QStringLiteral("安抵") << QStringLiteral("平安地抵达");
        QTest::newRow("last item") << QStringLiteral("安") << QStringLiteral("安枕") << QStringLiteral("安安稳稳");
        // The gloss here keeps its closing 。, unlike those of the two cases above.
        QTest::newRow("embedded headword")
            << QStringLiteral("风") << QStringLiteral("风雅") << QStringLiteral("风度文雅。");
    }
    void alsoLists() {
        QFETCH(QString, ch);
        QFETCH(QString, word);
        QFETCH(QString, gloss);
        const QList<ClassicalEntry> words = classicalWords(character(ch));
        for (const ClassicalEntry& w : words) {
            // Checked for each entry up to the one looked for: a word without the character would
            // mean that the list was split in the wrong place.
            QVERIFY2(w.a.contains(ch), qPrintable(w.a));
            if (w.a == word) {
                QCOMPARE(w.b, gloss);
                return;
            }
        }
        QFAIL("word not found");
    }

    void headwordWithSenses() {
        for (const ClassicalEntry& w : classicalWords(character(QStringLiteral("风")))) {
            if (w.a == QStringLiteral("风流")) {
                // Several senses stay in one entry, numbered and on lines of their own; the fourth
                // number after a line break shows that the later ones were not cut off or made
                // into words.
                QVERIFY(w.b.startsWith(QStringLiteral("1.杰出的")));
                QVERIFY(w.b.contains(QStringLiteral("\n4.")));
                return;
            }
        }
        // Reached only if no entry matched, so a lost headword can't pass unnoticed.
        QFAIL("风流 not found");
    }
};

MOZHI_TEST_MAIN(TestLiteratureWords)
#include "tst_literature_words.moc"
