#include "TestMain.h"
#include "lookup/EnglishSearch.h"
#include "lookup/PoetrySearch.h"
#include "lookup/TextSearch.h"
#include "lookup/WordSearch.h"
#include "store/Database.h"
#include "store/Gbk.h"
#include "store/Schema.h"
#include "store/TextIndex.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace mozhi;

namespace {

// Characters that trouble a byte-wise index: GBK characters whose trail byte, with the lead byte
// of the next character, spells a third character (天下 holds no 煜, but its bytes could); ASCII
// in both cases; LIKE's wildcards, the escape mark and quotes; characters outside GBK (four
// bytes in GB18030, inside and outside the Basic Multilingual Plane).
QStringList alphabet() {
    QStringList chars = {"天", "下", "明", "月", "之", "所", "以", "风", "一", "帆", "顺", "a",  "A", "t",
                         "I",  "o",  "N",  "0",  " ",  "'",  "%",  "_",  "\\", "ā",  "€",  "𠀀", "😀", "，"};
    int found = 0;
    for (char32_t c = 0x4E00; c < 0x9FA5 && found < 12; c += 37) {
        const QString s = QString::fromUcs4(&c, 1);
        const QByteArray b = gbk::encode(s);
        if (b.size() == 2 && uchar(b[1]) >= 0x81) {
            chars << s;
            ++found;
        }
    }
    return chars;
}

QString randomText(QRandomGenerator& rng, const QStringList& chars, int most) {
    QString s;
    const int n = int(rng.bounded(most + 1));
    for (int i = 0; i < n; ++i)
        s += chars.at(int(rng.bounded(int(chars.size()))));
    return s;
}

// The characters spelled across the boundary of two adjacent characters of a text: the trail
// byte of one and the lead byte of the next, where they make a GBK character.
QStringList acrossBoundaries(const QString& text) {
    QStringList out;
    const QByteArray b = gbk::encode(text);
    for (qsizetype at = 0; at < b.size();) {
        const qsizetype n = gbk::sequenceLength(b.constData() + at, b.size() - at);
        if (n == 2 && at + 3 < b.size() && uchar(b[at + 1]) >= 0x81 && uchar(b[at + 2]) >= 0x40) {
            const QString c = gbk::decode(b.mid(at + 1, 2));
            if (gbk::encode(c) == b.mid(at + 1, 2))
                out << c + gbk::decode(b.mid(at + 3, 2));
        }
        at += n;
    }
    return out;
}

// Whether the index must answer a query (two characters or more once the escape rule has dropped
// the control characters), or nothing to say where half a surrogate pair leaves it to the encoder.
std::optional<bool> indexable(const QString& query) {
    QString kept;
    for (const QChar c : query)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            kept += c;
    if (!kept.isValidUtf16())
        return std::nullopt;
    return gbk::charCount(kept) >= 2;
}

quint32 seed() {
    bool ok = false;
    const quint32 fromEnv = qEnvironmentVariable("MOZHI_SEED").toUInt(&ok);
    return ok ? fromEnv : QRandomGenerator::global()->generate();
}

} // namespace

// The text index against the scan it stands in for: the same rows in the same order for every
// query, on files the test writes (the bench does the same on the full content).
class TestTextIndex : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    quint32 m_seed = seed();
    QStringList m_chars = alphabet();

    // A new file of the schema, in place of the last test's.
    Database open(const QString& file) {
        QFile::remove(m_dir.filePath(file));
        Database db = Database::open(m_dir.filePath(file), file, {}, TextEncoding::Gbk, Database::Mode::Create);
        schema::create(db, file);
        return db;
    }

    // The word meanings of a file of random texts (a few NULL and empty), indexed.
    Database meanings(QRandomGenerator& rng, int rows, QStringList* texts) {
        Database db = open(QStringLiteral("ciyu.dbf"));
        Transaction t(db);
        for (int id = 1; id <= rows; ++id) {
            const int kind = int(rng.bounded(20));
            const QString text = kind == 0 ? QString() : randomText(rng, m_chars, 40);
            db.execute(QStringLiteral("INSERT INTO ciyu (id, nr) VALUES (?, ?)"),
                       {id * 3, kind == 0 ? QVariant() : QVariant(text)}); // gaps between the numbers
            texts->append(text);
        }
        textindex::build(db, QStringLiteral("ciyu"), QStringLiteral("nr"));
        t.commit();
        return db;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        qInfo("seed %u (MOZHI_SEED=%u repeats this run)", m_seed, m_seed);
    }

    void gramsFollowTheCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("grams");
        QTest::newRow("one character") << "天" << 0;
        QTest::newRow("two") << "天下" << 1;
        QTest::newRow("a pair twice") << "天下天下" << 2; // 天下, 下天
        QTest::newRow("ASCII, either case") << "TiOn" << 3;
        QTest::newRow("outside GBK") << "𠀀天" << 1;
        QTest::newRow("empty") << "" << 0;
    }
    void gramsFollowTheCharacters() {
        QFETCH(QString, text);
        QFETCH(int, grams);
        QCOMPARE(int(textindex::gramsOf(gbk::encode(text)).size()), grams);
    }

    void gramsFoldAsciiCaseOnly() {
        QCOMPARE(textindex::gramsOf(gbk::encode(QStringLiteral("TION"))),
                 textindex::gramsOf(gbk::encode(QStringLiteral("tion"))));
        QVERIFY(textindex::gramsOf(gbk::encode(QStringLiteral("ＴＩ"))) !=
                textindex::gramsOf(gbk::encode(QStringLiteral("ｔｉ"))));
    }

    // Thousands of queries, random and picked, through the index and through the designed scan.
    void indexAnswersAsTheScan() {
        QRandomGenerator rng(m_seed);
        QStringList texts;
        Database db = meanings(rng, 200, &texts);
        QStringList queries = {"天下",   "明月",     "之所以",   "tion", "TION", "%",   "%%",   "_",
                               "a_",     "a%",       "''",       "'a",   "\\",   "\\%", "𠀀天", "😀😀",
                               "天\t下", "天\x01下", "一帆风顺", "€ā",   "  ",   "帆风"};
        for (int i = 0; i < 600; ++i)
            queries << randomText(rng, m_chars, 1 + int(rng.bounded(4)));
        for (int i = 0; i < 600; ++i) {
            const QString& text = texts.at(int(rng.bounded(int(texts.size()))));
            if (text.size() < 2)
                continue;
            const int from = int(rng.bounded(int(text.size()) - 1));
            QString piece = text.mid(from, 2 + int(rng.bounded(int(text.size()) - from)));
            if (rng.bounded(4) == 0)
                piece = piece.toUpper();
            queries << piece;
            if (const QStringList across = acrossBoundaries(text); !across.isEmpty())
                queries << across.at(int(rng.bounded(int(across.size()))));
        }
        int found = 0;
        for (const QString& query : std::as_const(queries)) {
            const QString scan = words::meaningStatement(query);
            const QList<qint64> expected = textsearch::byScan(db, scan);
            const std::optional<QList<qint64>> got = textsearch::throughIndex(db, words::meaningSearch(query));
            if (const std::optional<bool> must = indexable(query))
                QVERIFY2(got.has_value() == *must, qPrintable(query));
            if (got && *got != expected)
                QFAIL(qPrintable(QStringLiteral("\"%1\": index %2, scan %3 (seed %4)")
                                     .arg(query)
                                     .arg(got->size())
                                     .arg(expected.size())
                                     .arg(m_seed)));
            QCOMPARE(textsearch::find(db, words::meaningSearch(query), scan).ids, expected);
            QCOMPARE(textsearch::find(db, words::meaningSearch(query), scan, 3).ids, expected.mid(0, 3));
            found += !expected.isEmpty();
        }
        qInfo("%lld queries, %d of them finding rows", static_cast<long long>(queries.size()), found);
        QVERIFY2(found > queries.size() / 3, qPrintable(QString::number(found))); // hits are no rarity
        QVERIFY(queries.size() > 1200);
    }

    // Rows whose text holds it in either column, as "a like … or b like …" finds them.
    void eitherColumn() {
        QRandomGenerator rng(m_seed + 1);
        Database db = open(QStringLiteral("riched.dll"));
        QStringList texts;
        Transaction t(db);
        for (int id = 1; id <= 200; ++id) {
            const QString a = randomText(rng, m_chars, 12), b = randomText(rng, m_chars, 12);
            db.execute(QStringLiteral("INSERT INTO xhy (id, a, b) VALUES (?, ?, ?)"), {id, a, b});
            texts << a + b;
        }
        textindex::build(db, QStringLiteral("xhy"), QStringLiteral("a"));
        textindex::build(db, QStringLiteral("xhy"), QStringLiteral("b"));
        t.commit();
        for (int i = 0; i < 500; ++i) {
            const QString& text = texts.at(int(rng.bounded(int(texts.size()))));
            const QString query =
                text.size() < 3 ? randomText(rng, m_chars, 3) : text.mid(int(rng.bounded(int(text.size()) - 2)), 2);
            const textsearch::Contains search{QStringLiteral("xhy"), {QStringLiteral("a"), QStringLiteral("b")}, query};
            const QString scan = QStringLiteral("select id from xhy where ") + textsearch::condition(search);
            const std::optional<QList<qint64>> got = textsearch::throughIndex(db, search);
            if (!got)
                QVERIFY2(!indexable(query).value_or(false), qPrintable(query));
            else
                QCOMPARE(*got, textsearch::byScan(db, scan));
        }
    }

    // The English dictionary's fuzzy fill through the index of both files is the fill of the
    // scan: the first file's 800 rows, the full file's 400 after a short first result, the pick.
    void englishFuzzyFill() {
        QRandomGenerator rng(m_seed + 3);
        Database edt = open(QStringLiteral("enci.edt"));
        Database dbf = open(QStringLiteral("enci.dbf"));
        const QStringList letters = {"a", "b", "A", "t", "i", "o", "n", " ", "天", "下"};
        {
            Transaction te(edt), td(dbf);
            for (int id = 1; id <= 3000; ++id) {
                // Half begin with "ab": a fill that reaches the first file's 800 rows.
                const QString title = (rng.bounded(2) ? QString() : QStringLiteral("ab")) +
                                      randomText(rng, letters, 1 + int(rng.bounded(5)));
                dbf.execute(QStringLiteral("INSERT INTO enci (id, title) VALUES (?, ?)"), {id, title});
                if (gbk::byteLength(title) <= 6)
                    edt.execute(QStringLiteral("INSERT INTO enci (id, title) VALUES (?, ?)"), {id, title});
            }
            for (Database* db : {&edt, &dbf})
                textindex::build(*db, QStringLiteral("enci"), QStringLiteral("title"));
            te.commit();
            td.commit();
        }
        const auto connection = [&](const QString& file) -> Database& {
            return file == english::kIndexFile ? edt : dbf;
        };
        const english::Query query = [&](const QString& file, const QString& sql) {
            return connection(file).query(sql);
        };
        QStringList words = {"ab", "AB", "tion", "天下", "a b", "ba", "nn", "天a"};
        while (words.size() < 70) // two characters or more: what the index answers
            if (const QString w = randomText(rng, letters, 4); gbk::charCount(w) >= 2)
                words << w;
        int long_ = 0, second = 0;
        for (const QString& word : std::as_const(words)) {
            const bool twoFiles = !english::needsFullFile(word);
            const english::ListFill scanned =
                english::fillList(query, english::quickStatement(english::QuickMode::Fuzzy, word), word, twoFiles);
            const std::optional<english::ListFill> indexed = english::fuzzyFill(connection, word, twoFiles);
            QVERIFY2(indexed, qPrintable(word));
            QCOMPARE(indexed->pick, scanned.pick);
            QCOMPARE(indexed->rows.size(), scanned.rows.size());
            for (qsizetype r = 0; r < scanned.rows.size(); ++r) {
                QCOMPARE(indexed->rows[r].id, scanned.rows[r].id);
                QCOMPARE(indexed->rows[r].word, scanned.rows[r].word);
            }
            long_ += scanned.rows.size() >= 800;
            second += twoFiles && scanned.rows.size() > 0 && scanned.rows.size() < 800;
        }
        QVERIFY(long_ > 0);  // a first file's 800 rows were compared
        QVERIFY(second > 0); // and short first results with the full file's rows after them
        QVERIFY(!english::fuzzyFill(connection, QStringLiteral("a"), true)); // one letter: the scan
    }

    // Where the index cannot answer, the designed scan does.
    void scanWhereTheIndexCannotAnswer() {
        QRandomGenerator rng(m_seed + 2);
        QStringList texts;
        Database db = meanings(rng, 50, &texts);
        const auto path = [&db](const QString& query) {
            return textsearch::find(db, words::meaningSearch(query), words::meaningStatement(query)).path;
        };
        QCOMPARE(path(QStringLiteral("天")), textsearch::Path::Scan);
        QCOMPARE(path(QStringLiteral("𠀀")), textsearch::Path::Scan);     // four bytes, one character
        QCOMPARE(path(QStringLiteral("\x01天")), textsearch::Path::Scan); // the escape rule drops the control

        // A row added after the index was built: the index no longer covers the table.
        db.execute(QStringLiteral("INSERT INTO ciyu (id, nr) VALUES (100000, '天下')"));
        const textsearch::Found stale = textsearch::find(db, words::meaningSearch(QStringLiteral("天下")),
                                                         words::meaningStatement(QStringLiteral("天下")));
        QCOMPARE(stale.path, textsearch::Path::Scan);
        QVERIFY(stale.ids.contains(100000));

        // A file without an index (an older build): the poems have none here.
        Database poems = open(QStringLiteral("sici.dbf"));
        poems.execute(QStringLiteral("INSERT INTO sici (id, nr) VALUES (7, '床前明月光')"));
        const textsearch::Found found = textsearch::find(poems, poetry::contentSearch(QStringLiteral("明月")),
                                                         poetry::contentStatement(QStringLiteral("明月")));
        QCOMPARE(found.path, textsearch::Path::Scan);
        QCOMPARE(found.ids, QList<qint64>{7});
    }

    // The index answers where it leaves few rows to decide; where it leaves many, reading them
    // all is quicker, and the scan answers.
    void fewRowsThroughTheIndexManyByTheScan() {
        Database db = open(QStringLiteral("ciyu.dbf"));
        Transaction t(db);
        for (int id = 1; id <= 80; ++id)
            db.execute(QStringLiteral("INSERT INTO ciyu (id, nr) VALUES (?, ?)"),
                       {id, id % 40 == 0 ? QStringLiteral("明月天下") : QStringLiteral("天下%1").arg(id)});
        textindex::build(db, QStringLiteral("ciyu"), QStringLiteral("nr"));
        t.commit();
        const auto find = [&db](const QString& query, int limit = 0) {
            return textsearch::find(db, words::meaningSearch(query), words::meaningStatement(query), limit);
        };
        QCOMPARE(find(QStringLiteral("明月")).path, textsearch::Path::Index);
        QCOMPARE(find(QStringLiteral("明月")).ids, (QList<qint64>{40, 80}));
        QCOMPARE(find(QStringLiteral("天下")).path, textsearch::Path::Scan);
        QCOMPARE(find(QStringLiteral("天下")).ids.size(), 80);
        // A search that wants its first rows only stops early either way: the index answers.
        QCOMPARE(find(QStringLiteral("天下"), 5).path, textsearch::Path::Index);
        QCOMPARE(find(QStringLiteral("天下"), 5).ids, (QList<qint64>{1, 2, 3, 4, 5}));
    }

    // A pair no row holds answers at once with nothing, and a built index is built again whole.
    void absentPairAndRebuild() {
        Database db = open(QStringLiteral("sici.dbf"));
        db.execute(QStringLiteral("DELETE FROM sici"));
        db.execute(QStringLiteral("INSERT INTO sici (id, nr) VALUES (1, '床前明月光'), (2, '明日复明日')"));
        textindex::build(db, QStringLiteral("sici"), QStringLiteral("nr"));
        const auto ids = [&db](const QString& q) {
            return textindex::candidates(db, QStringLiteral("sici"), QStringLiteral("nr"), gbk::encode(q))
                .value_or(std::vector<qint64>{-1});
        };
        QCOMPARE(ids(QStringLiteral("明月")), std::vector<qint64>{1});
        QCOMPARE(ids(QStringLiteral("明日")), std::vector<qint64>{2});
        QCOMPARE(ids(QStringLiteral("月明")), std::vector<qint64>{});
        db.execute(QStringLiteral("UPDATE sici SET nr='月明星稀' WHERE id=2"));
        textindex::build(db, QStringLiteral("sici"), QStringLiteral("nr"));
        QCOMPARE(ids(QStringLiteral("明日")), std::vector<qint64>{});
        QCOMPARE(ids(QStringLiteral("月明")), std::vector<qint64>{2});
    }
};

QTEST_GUILESS_MAIN(TestTextIndex)
#include "tst_textindex.moc"
