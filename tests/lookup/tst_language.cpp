// The language engine: texts cut along the likeliest path of counted words, unknown words by
// their model, sayings with a comma inside, and every character read in its word and sentence
// (pinyin forms, the polyphone model's plumbing, 一 and 不). Links the lookup layer alone.
#include "lookup/Language.h"
#include "lookup/Polyphones.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace mozhi;
using namespace mozhi::segment;

namespace {

// "天下 | 太平 | 。" — the non-blank pieces' texts.
QString cutText(const QString& text, const std::vector<Piece>& pieces) {
    QStringList out;
    int at = 0;
    for (const Piece& p : pieces) {
        if (p.start != at || p.length <= 0)
            return QStringLiteral("bad piece at %1").arg(p.start);
        at = p.start + p.length;
        if (p.kind != Kind::Space)
            out << text.mid(p.start, p.length);
    }
    return at == text.size() ? out.join(QStringLiteral(" | ")) : QStringLiteral("text not covered");
}

// A word list in the language folder's form from "word count" pairs.
QByteArray wordList(const QList<std::pair<QString, int>>& words) {
    QByteArray out;
    for (const auto& [w, n] : words)
        out += w.toUtf8() + ' ' + QByteArray::number(n) + " n\n";
    return out;
}

// A model of unknown words in which 甲 and 丙 begin words, 乙 and 丁 end them, and 戊, 我 and 说
// stand alone: "甲乙戊丙丁" reads 甲乙 | 戊 | 丙丁.
QByteArray unknownWordModel() {
    QByteArray m = "start\tB\t-0.5\nstart\tS\t-1.0\nstart\tM\t-1e30\nstart\tE\t-1e30\n"
                   "trans\tB\tE\t-0.5\ntrans\tB\tM\t-1.0\ntrans\tE\tB\t-0.6\ntrans\tE\tS\t-0.8\n"
                   "trans\tM\tE\t-0.3\ntrans\tM\tM\t-1.2\ntrans\tS\tB\t-0.7\ntrans\tS\tS\t-0.7\n";
    auto emission = [&](const char* state, const char* c, double p) {
        m += QByteArray("emit\t") + state + '\t' + c + '\t' + QByteArray::number(p) + '\n';
    };
    for (const char* c : {"甲", "丙"}) {
        emission("B", c, -1);
        emission("S", c, -9);
    }
    for (const char* c : {"乙", "丁"}) {
        emission("E", c, -1);
        emission("S", c, -9);
    }
    for (const char* c : {"戊", "我", "说"}) {
        emission("S", c, -1);
        emission("B", c, -9);
    }
    return m;
}

// A polyphone model in the language folder's layout whose readings of 长 and 了 depend on nothing
// but its last bias: 长 reads zhang3, 了 le5.
void writeModel(const QString& folder) {
    QDir().mkpath(folder);
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("chars.txt", "<PAD>\n<UNK>\n<S>\n</S>\n长\n城\n了\n");
    write("classes.txt", "chang2\nzhang3\nle5\nliao3\n");
    write("readings.tsv", "长\tzhang3 chang2\n了\tle5 liao3\n城\tcheng2\n");
    const int vocabulary = 7;
    const int classes = 4;
    struct Tensor {
        const char* name;
        QList<int> shape;
    };
    const QList<Tensor> tensors{{"embedding.weight", {vocabulary, 64}},
                                {"lstm.weight_ih_l0", {128, 64}},
                                {"lstm.weight_hh_l0", {128, 32}},
                                {"lstm.bias_ih_l0", {128}},
                                {"lstm.bias_hh_l0", {128}},
                                {"lstm.weight_ih_l0_reverse", {128, 64}},
                                {"lstm.weight_hh_l0_reverse", {128, 32}},
                                {"lstm.bias_ih_l0_reverse", {128}},
                                {"lstm.bias_hh_l0_reverse", {128}},
                                {"logit_layer.0.weight", {32, 64}},
                                {"logit_layer.0.bias", {32}},
                                {"logit_layer.2.weight", {classes, 32}},
                                {"logit_layer.2.bias", {classes}}};
    QByteArray bin;
    quint32 seed = 7;
    QByteArray json = "{\"format\": \"float32\", \"tensors\": [";
    for (qsizetype t = 0; t < tensors.size(); ++t) {
        int count = 1;
        QStringList dims;
        for (int d : tensors[t].shape) {
            count *= d;
            dims << QString::number(d);
        }
        json += QStringLiteral("%1{\"name\": \"%2\", \"shape\": [%3], \"offset\": %4, \"count\": %5}")
                    .arg(t ? QStringLiteral(", ") : QString(), QString::fromLatin1(tensors[t].name),
                         dims.join(QLatin1Char(',')))
                    .arg(bin.size())
                    .arg(count)
                    .toUtf8();
        // Small weights of no meaning, the same each time, so that the arithmetic is exercised;
        // the last bias outweighs them all.
        std::vector<float> values(std::size_t(count), 0.0f);
        for (float& v : values) {
            seed = seed * 1103515245u + 12345u;
            v = (float((seed >> 16) & 0x7FFF) / 32768.0f - 0.5f) * 0.1f;
        }
        if (t == tensors.size() - 1)
            values = {0.0f, 6.0f, 6.0f, 0.0f}; // zhang3 over chang2, le5 over liao3, each 99.7 % sure
        bin.append(reinterpret_cast<const char*>(values.data()), qsizetype(values.size() * sizeof(float)));
    }
    json += "]}";
    write("weights.json", json);
    write("weights.bin", bin);
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    // The likeliest path, not the longest match: counts decide between overlapping words.
    void cutByCounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pieces");
        QTest::newRow("a commoner pair over a longer rare word") << "研究生命起源"
                                                                 << "研究 | 生命 | 起源";
        QTest::newRow("the longer word where it is common") << "研究生很忙"
                                                            << "研究生 | 很 | 忙";
        QTest::newRow("a line of verse") << "床前明月光"
                                         << "床前 | 明月光";
        QTest::newRow("a proper noun of the word list") << "北京大学"
                                                        << "北京大学";
        QTest::newRow("an office, not a bank and a length") << "银行行长"
                                                            << "银行 | 行长";
        QTest::newRow("a dictionary headword the list lacks") << "魑魅遗老"
                                                              << "魑魅 | 遗老";
        QTest::newRow("common characters over a rare headword") << "前明月"
                                                                << "前 | 明月";
        QTest::newRow("characters of no word alone") << "甲乙"
                                                     << "甲 | 乙";
        QTest::newRow("numbers and Latin as before") << "2024年iPhone售价"
                                                     << "2024 | 年 | iPhone | 售价";
    }
    void cutByCounts() {
        QFETCH(QString, text);
        Headwords words;
        words.addWordList(wordList({{"研究", 5000}, {"研究生", 300},    {"生命", 4000}, {"命", 800},    {"起源", 900},
                                    {"很", 9000},   {"忙", 1500},       {"床前", 40},   {"明月光", 50}, {"明月", 300},
                                    {"月光", 400},  {"床", 600},        {"前", 9000},   {"明", 2000},   {"光", 3000},
                                    {"北京", 8000}, {"北京大学", 2000}, {"大学", 6000}, {"银行", 4000}, {"行长", 600},
                                    {"行", 5000},   {"长", 4000},       {"年", 20000},  {"售价", 200}}));
        words.add(u"前明"); // in a dictionary, not in the list
        words.add(u"魑魅");
        words.add(u"遗老");
        QTEST(cutText(text, segment::segment(text, words)), "pieces");
    }

    void unknownWords() {
        Headwords words;
        QVERIFY(words.setUnknownWordModel(unknownWordModel()));
        words.addWordList(wordList({{"我", 9000}, {"说", 8000}}));
        QCOMPARE(cutText(u"我说甲乙戊丙丁"_qs, segment::segment(u"我说甲乙戊丙丁", words)),
                 u"我 | 说 | 甲乙 | 戊 | 丙丁"_qs);
        // A word the model made has no entry: it is a word all the same, its characters unknown.
        const std::vector<Piece> pieces = segment::segment(u"甲乙", words);
        QCOMPARE(pieces.size(), std::size_t(1));
        QCOMPARE(pieces[0].kind, Kind::Word);
        // Without the model such characters stay alone.
        QVERIFY(!Headwords().setUnknownWordModel("nothing of the kind\n"));
        Headwords plain;
        QCOMPARE(cutText(u"甲乙"_qs, segment::segment(u"甲乙", plain)), u"甲 | 乙"_qs);
    }

    void sayingsWithACommaInside() {
        Headwords words;
        words.add(u"天下兴亡，匹夫有责", u"tiān xià xīng wáng，pǐ fū yǒu zé");
        words.add(u"天下");
        words.add(u"兴亡");
        words.add(u"匹夫");
        words.add(u"有责");
        words.add(u"我");
        QVERIFY(words.contains(u"天下兴亡，匹夫有责"));
        QCOMPARE(cutText(u"我说天下兴亡，匹夫有责。"_qs, segment::segment(u"我说天下兴亡，匹夫有责。", words)),
                 u"我 | 说 | 天下兴亡，匹夫有责 | 。"_qs);
        // Only the whole saying holds the comma in.
        QCOMPARE(cutText(u"天下兴亡，匹夫"_qs, segment::segment(u"天下兴亡，匹夫", words)),
                 u"天下 | 兴亡 | ， | 匹夫"_qs);
        // Marks at either end or two together make no saying.
        for (const char16_t* bad : {u"，天下", u"天下，", u"天下，，匹夫"}) {
            Headwords other;
            other.add(bad);
            QVERIFY2(!other.contains(bad), qPrintable(QString::fromUtf16(bad)));
        }
    }

    void pinyinForms_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QStringList>("numbered");
        QTest::addColumn<QString>("marked");
        QTest::newRow("marks") << "háng zhǎng" << QStringList{"hang2", "zhang3"} << "háng zhǎng";
        QTest::newRow("numbers") << "hang2 zhang3" << QStringList{"hang2", "zhang3"} << "háng zhǎng";
        QTest::newRow("u with umlaut") << "nǚ lǜ lüè" << QStringList{"nv3", "lv4", "lve4"} << "nǚ lǜ lüè";
        QTest::newRow("u: of the data sets") << "lu:4 nu:e4" << QStringList{"lv4", "nve4"} << "lǜ nüè";
        QTest::newRow("neutral tone") << "hái zi" << QStringList{"hai2", "zi5"} << "hái zi";
        QTest::newRow("apostrophe and hyphen") << "xī'ān-shì" << QStringList{"xi1", "an1", "shi4"} << "xī ān shì";
        QTest::newRow("ou and iu") << "dōu liú guǐ" << QStringList{"dou1", "liu2", "gui3"} << "dōu liú guǐ";
        QTest::newRow("decomposed marks") << QString::fromUtf8("zho\xcc\x84ng") << QStringList{"zhong1"} << "zhōng";
        QTest::newRow("empty") << "" << QStringList{} << "";
    }
    void pinyinForms() {
        QFETCH(QString, written);
        QFETCH(QStringList, numbered);
        QCOMPARE(language::numberedSyllables(written), numbered);
        QTEST(language::marked(numbered.join(QLatin1Char(' '))), "marked");
    }

    // Words read as their entries write them, characters as their first reading, 一 and 不 as
    // spoken unless citation tones are asked for.
    void readings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sandhi");
        QTest::addColumn<QString>("read");
        QTest::newRow("a word's own reading") << "银行" << true << "yin2 hang2";
        QTest::newRow("a neutral tone of the word") << "孩子" << true << "hai2 zi5";
        QTest::newRow("不 before a fourth tone") << "不是" << true << "bu2 | shi4";
        QTest::newRow("不 before another tone") << "不行" << true << "bu4 | xing2";
        QTest::newRow("不 in citation tones") << "不是" << false << "bu4 | shi4";
        QTest::newRow("一 before a fourth tone") << "一个" << true << "yi2 | ge4";
        QTest::newRow("一 before a first tone") << "一天" << true << "yi4 | tian1";
        QTest::newRow("一 counting stays") << "十一个" << true << "shi2 | yi1 | ge4";
        QTest::newRow("一 in a date stays") << "一月" << true << "yi1 | yue4";
        QTest::newRow("一 at the end stays") << "统一" << true << "tong3 yi1";
        QTest::newRow("Latin and punctuation read nothing") << "OK，行" << true << " |  | xing2";
        QTest::newRow("地 after a doubled word") << "慢慢地" << true << "man4 man4 | de5";
        QTest::newRow("地 elsewhere") << "大地" << true << "da4 | di4";
        QTest::newRow("a fixed reading inside a longer word") << "银行行长" << false << "yin2 hang2 hang2 zhang3";
        QTest::newRow("a fixed reading of a whole phrase") << "不亦说乎" << true << "bu2 yi4 yue4 hu1";
    }
    void readings() {
        QFETCH(QString, text);
        QFETCH(bool, sandhi);
        auto words = std::make_shared<Headwords>();
        const QList<std::pair<QString, QString>> entries{
            {u"银行"_qs, u"yín háng"_qs}, {u"行长"_qs, u"háng zhǎng"_qs},
            {u"孩子"_qs, u"hái zi"_qs},   {u"统一"_qs, u"tǒng yī"_qs},
            {u"不"_qs, u"bù"_qs},         {u"是"_qs, u"shì"_qs},
            {u"行"_qs, u"xíng"_qs},       {u"一"_qs, u"yī"_qs},
            {u"个"_qs, u"gè"_qs},         {u"天"_qs, u"tiān"_qs},
            {u"十"_qs, u"shí"_qs},        {u"月"_qs, u"yuè"_qs},
            {u"慢慢"_qs, u"màn màn"_qs},  {u"地"_qs, u"dì"_qs},
            {u"大"_qs, u"dà"_qs},         {u"银行行长"_qs, u"yín háng xíng zhǎng"_qs}};
        for (const auto& [w, py] : entries)
            words->add(w, py);
        words->addFixedReading(u"行长", u"háng zhǎng");
        words->addFixedReading(u"不亦说乎", u"bù yì yuè hū");
        QVERIFY(words->isFixed(u"行长"));
        QVERIFY(!words->isFixed(u"银行行长"));
        const language::Engine engine(words, nullptr);
        language::Options options;
        options.sandhi = sandhi;
        const language::Reading r = language::read(engine, text, options);
        QStringList got;
        for (std::size_t i = 0; i < r.pieces.size(); ++i)
            got << r.syllables[i];
        QTEST(got.join(QStringLiteral(" | ")), "read");
    }

    // The model decides a character of several readings standing alone, never one its word
    // reads; without the model (or with a damaged one) the words and first readings stay.
    void polyphoneModel() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("g2pm"));
        writeModel(folder);
        QString problem;
        const std::shared_ptr<const polyphone::Model> model = polyphone::Model::load(folder, &problem);
        QVERIFY2(model, qPrintable(problem));
        QVERIFY(model->isPolyphonic(U'长'));
        QVERIFY(!model->isPolyphonic(U'城'));
        // A word's reading gives way only where the model is at least 98 % sure; one of the
        // classical readings never does.
        auto headwords = [](bool settled) {
            auto words = std::make_shared<Headwords>();
            words->add(u"长", u"cháng");
            words->add(u"了", u"liǎo");
            words->add(u"城", u"chéng");
            if (settled)
                words->addFixedReading(u"长城", u"cháng chéng", true);
            else
                words->add(u"长城", u"cháng chéng");
            return words;
        };
        const language::Engine engine(headwords(false), model);
        QCOMPARE(language::read(engine, u"长城长了").syllables,
                 (std::vector<QString>{"zhang3 cheng2", "zhang3", "le5"}));
        const language::Engine settled(headwords(true), model);
        QVERIFY(settled.words().isSettled(u"长城"));
        QCOMPARE(language::read(settled, u"长城长了").syllables,
                 (std::vector<QString>{"chang2 cheng2", "zhang3", "le5"}));
        const language::Engine without(headwords(false), nullptr);
        QCOMPARE(language::read(without, u"长城长了").syllables,
                 (std::vector<QString>{"chang2 cheng2", "chang2", "liao3"}));

        // The processor's wide arithmetic (where it has AVX2) and the plain one agree.
        const std::vector<int> positions{0, 1, 2, 3};
        const auto wide = model->predict(u"长城长了", positions);
        qputenv("MOZHI_PLAIN_KERNEL", "1");
        const std::shared_ptr<const polyphone::Model> plain = polyphone::Model::load(folder, &problem);
        qunsetenv("MOZHI_PLAIN_KERNEL");
        QVERIFY(plain);
        const auto narrow = plain->predict(u"长城长了", positions);
        QCOMPARE(narrow.size(), wide.size());
        for (std::size_t i = 0; i < wide.size(); ++i) {
            QCOMPARE(narrow[i].size(), wide[i].size());
            for (std::size_t j = 0; j < wide[i].size(); ++j) {
                QCOMPARE(narrow[i][j].reading, wide[i][j].reading);
                QVERIFY(std::abs(narrow[i][j].probability - wide[i][j].probability) < 1e-5f);
            }
        }
        QVERIFY(wide[0].size() == 2 && wide[0][0].probability > 0.5f && wide[0][0].probability < 1.0f);
        QVERIFY(wide[1].empty()); // 城 has one reading

        // A weights file cut short, a missing file: no model, and the reason.
        QFile bin(QDir(folder).filePath(QStringLiteral("weights.bin")));
        QVERIFY(bin.open(QIODevice::ReadWrite));
        QVERIFY(bin.resize(bin.size() / 2));
        bin.close();
        QVERIFY(!polyphone::Model::load(folder, &problem));
        QVERIFY(!problem.isEmpty());
        QVERIFY(!polyphone::Model::load(dir.filePath(QStringLiteral("nowhere")), &problem));
        QVERIFY(!problem.isEmpty());
    }

    // Odd text: the same pieces whatever surrounds them, and no crash.
    void badInput() {
        auto words = std::make_shared<Headwords>();
        words->addWordList(wordList({{"天下", 100}, {"天", 50}, {"下", 50}}));
        QVERIFY(words->setUnknownWordModel(unknownWordModel()));
        const language::Engine engine(words, nullptr);
        const QString outside = QString::fromUcs4(U"\U00020BB7\U0002A6D6");
        for (const QString& text : {QString(), QStringLiteral("\x01\x02天下\x7f"), outside + u"天下"_qs,
                                    QString(QChar(0xDC00)) + u"天下"_qs + QChar(0xD800), u"天下abc١٢٣한국어天下"_qs}) {
            const language::Reading r = language::read(engine, text);
            QCOMPARE(r.syllables.size(), r.pieces.size());
            QVERIFY(cutText(text, r.pieces) != QLatin1String("text not covered"));
            if (text.contains(u"天下"))
                QVERIFY2(cutText(text, r.pieces).contains(u"天下"), qPrintable(cutText(text, r.pieces)));
        }
        // A long run without a break is cut in bounded blocks and still covered.
        QString longRun;
        for (int i = 0; i < 30000; ++i)
            longRun += u"天下";
        const std::vector<Piece> pieces = engine.cut(longRun);
        QCOMPARE(cutText(longRun, pieces).count(u'|'), qsizetype(pieces.size()) - 1);
        QCOMPARE(pieces.size(), std::size_t(30000));
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
