#include "TestMain.h"

#include "base/Text.h"
#include "lexicon/Formats.h"
#include "lexicon/Kangxi.h"

using namespace mozhi::contentgen;

class TestLexiconKangxi : public QObject {
    Q_OBJECT

private slots:
    // Stroke counts of the radical table as the Kangxi dictionary gives them, where modern
    // counts differ (廴 瓦 禸 鬼 鼎 龜) and at the edges of the sections.
    void radicalStrokes_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("strokes");
        QTest::newRow("一") << 1 << 1;
        QTest::newRow("亅, last of one stroke") << 6 << 1;
        QTest::newRow("二") << 7 << 2;
        QTest::newRow("土") << 32 << 3;
        QTest::newRow("廴") << 54 << 3;
        QTest::newRow("心") << 61 << 4;
        QTest::newRow("瓦") << 98 << 5;
        QTest::newRow("禸") << 114 << 5;
        QTest::newRow("行") << 144 << 6;
        QTest::newRow("鬼") << 194 << 10;
        QTest::newRow("魚") << 195 << 11;
        QTest::newRow("黑") << 203 << 12;
        QTest::newRow("鼎") << 206 << 13;
        QTest::newRow("齒") << 211 << 15;
        QTest::newRow("龜") << 213 << 16;
        QTest::newRow("龠") << 214 << 17;
        QTest::newRow("no radical 0") << 0 << 0;
        QTest::newRow("no radical 215") << 215 << 0;
    }
    void radicalStrokes()
    {
        QFETCH(int, number);
        QTEST(kangxi::radicalStrokes(number), "strokes");
    }

    void pageOrder_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("order");
        QTest::newRow("墨, in the dictionary proper") << "0238.400" << 23840;
        QTest::newRow("first character") << "0075.010" << 7501;
        QTest::newRow("virtual position only") << "1254.171" << -1;
        QTest::newRow("first value proper") << "0100.020 0200.031" << 10002;
        QTest::newRow("second value proper") << "0100.021 0200.030" << 20003;
        QTest::newRow("page 0 of a compatibility ideograph") << "0000.900" << -1;
        QTest::newRow("malformed") << "75.01" << -1;
    }
    void pageOrder()
    {
        QFETCH(QString, value);
        QTEST(kangxi::pageOrder(value), "order");
    }

    // The sample's characters in page order: 一 丁 七 … with 这 (virtual) left out.
    void samplePageOrder()
    {
        const auto fields = formats::parseUnihan(readText(MOZHI_SAMPLES "/lexicon/share/unicode/Unihan_DictionaryIndices.txt"),
                                                 {"kKangXi"});
        QList<std::pair<int, char32_t>> proper;
        const auto& values = fields.value("kKangXi");
        for (auto it = values.begin(); it != values.end(); ++it)
            if (kangxi::pageOrder(it.value()) >= 0)
                proper.append({kangxi::pageOrder(it.value()), it.key()});
        std::sort(proper.begin(), proper.end());
        QString text;
        for (const auto& p : proper)
            text += QString::fromUcs4(&p.second, 1);
        QCOMPARE(text, QStringLiteral("一丁七上不乀乾八卿土墨好心意我水江行這黑"));
    }
};

MOZHI_TEST_MAIN(TestLexiconKangxi)
#include "tst_lexicon_kangxi.moc"
