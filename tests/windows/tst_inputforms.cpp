/*
 * Checks how typed text is brought into searchable forms: narrowed to plain characters,
 * simplified, read as pinyin, turned into SQL conditions for a key table, and listed as
 * alternatives to try. The pinyin reading feeds the key queries, so the cases of reading also fix
 * what keyQuery may receive. Expected readings are built by two small helpers and compared as
 * text.
 */
#include "TestMain.h"
#include "lookup/InputForms.h"

#include <QTest>

using namespace mozhi;
using namespace mozhi::forms;

// Lets the optional travel through the QVariant behind addColumn and QFETCH. It has to stand at
// global scope and before its first use in a test table.
Q_DECLARE_METATYPE(std::optional<mozhi::forms::Pinyin>)

namespace {

// A reading made of syllables. The tones run parallel to the complete syllables, with 0 where none
// was typed, and toned stays empty when no syllable has a tone.
Pinyin syllables(const QString& plain, const QString& toned, const QStringList& s, const QList<int>& tones) {
    return Pinyin{plain, toned, s, tones, false};
}

// A reading made of initials keeps its letters in plain and has neither syllables nor tones.
Pinyin initials(const QString& letters) {
    return Pinyin{letters, {}, {}, {}, true};
}

// Comparing text needs no equality operator on Pinyin, and a failed test prints all five fields
// instead of a bare mismatch.
QString describe(const std::optional<Pinyin>& p) {
    if (!p)
        return QStringLiteral("nothing");
    QStringList tones;
    for (int t : p->tones)
        tones << QString::number(t);
    return QStringLiteral("plain=%1 toned=%2 syllables=%3 tones=%4 initials=%5")
        .arg(p->plain, p->toned, p->syllables.join(QLatin1Char(',')), tones.join(QLatin1Char(',')))
        .arg(p->initials);
}

} // namespace

class TestInputForms : public QObject {
    Q_OBJECT
private slots:
    void narrowing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("narrowed");
        QTest::newRow("full-width letters and digits") << u"ＺＨＯＮＧ１ｇｕｏ２"_qs << u"ZHONG1guo2"_qs;
        QTest::newRow("ideographic spaces at the ends") << u"\u3000天下\u3000"_qs << u"天下"_qs;
        // ASCII and ideographic blanks form one run, and the run shrinks to a single blank.
        QTest::newRow("inner runs of blanks") << u"xi  \u3000 an"_qs << u"xi an"_qs;
        // Control characters act as blanks: the first and the tab fall away at the ends, the one
        // between the characters leaves a blank.
        QTest::newRow("control characters") << u"\u0001墨\u0007水\t"_qs << u"墨 水"_qs;
        QTest::newRow("full-width apostrophe and signs") << u"xi＇an！"_qs << u"xi'an!"_qs;
        QTest::newRow("Chinese stays") << u"中國"_qs << u"中國"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void narrowing() {
        QFETCH(QString, typed);
        QFETCH(QString, narrowed);
        // The fetched variable hides the function of the same name, hence the forms:: qualifier.
        QCOMPARE(forms::narrowed(typed), narrowed);
    }

    void simplifiedForms_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("simplified");
        QTest::newRow("traditional") << u"中國"_qs << u"中国"_qs;
        QTest::newRow("several") << u"這裡的體育"_qs << u"这里的体育"_qs;
        QTest::newRow("simplified stays") << u"一心一意"_qs << u"一心一意"_qs;
        QTest::newRow("Latin stays") << u"hello"_qs << u"hello"_qs;
        // A character without a simplified form must come back whole, including one that takes two
        // QChars.
        QTest::newRow("outside GBK stays") << u"𠀀"_qs << u"𠀀"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void simplifiedForms() {
        QFETCH(QString, typed);
        QFETCH(QString, simplified);
        QCOMPARE(forms::simplified(typed), simplified);
    }

    void reading_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<Pinyin>>("expected");
        const std::optional<Pinyin> none;
        // The zhongguo rows differ only in how the tones were typed, so the plain text and the
        // syllables are fixed here.
        const auto zhongguo = [](const QString& toned, const QList<int>& tones) {
            return std::optional<Pinyin>(syllables(u"zhongguo"_qs, toned, {u"zhong"_qs, u"guo"_qs}, tones));
        };
        QTest::newRow("plain") << u"zhongguo"_qs << zhongguo({}, {0, 0});
        QTest::newRow("tone numbers") << u"zhong1guo2"_qs << zhongguo(u"zhong1guo2"_qs, {1, 2});
        QTest::newRow("tone marks") << u"zhōngguó"_qs << zhongguo(u"zhong1guo2"_qs, {1, 2});
        // Combining marks give the same reading as composed letters. The digit goes behind the
        // syllable and not behind its vowel: zhōng becomes zhong1.
        QTest::newRow("marks decomposed") << u"zho\u0304ngguo\u0301"_qs << zhongguo(u"zhong1guo2"_qs, {1, 2});
        QTest::newRow("capitals and a blank") << u"Zhōng Guó"_qs << zhongguo(u"zhong1guo2"_qs, {1, 2});
        // A missing tone is 0 in the list but leaves no digit in toned.
        QTest::newRow("one tone of two") << u"zhongguo2"_qs << zhongguo(u"zhongguo2"_qs, {0, 2});
        QTest::newRow("full width") << u"ｚｈｏｎｇ１ｇｕｏ２"_qs << zhongguo(u"zhong1guo2"_qs, {1, 2});
        // The apostrophe separates xi from an and then drops out of plain. Without it the longest
        // syllable wins and xian is read as one.
        QTest::newRow("apostrophe") << u"xi'an"_qs
                                    << std::optional(syllables(u"xian"_qs, {}, {u"xi"_qs, u"an"_qs}, {0, 0}));
        QTest::newRow("curly apostrophe")
            << u"xi’ān"_qs << std::optional(syllables(u"xian"_qs, u"xian1"_qs, {u"xi"_qs, u"an"_qs}, {0, 1}));
        QTest::newRow("longest syllable first")
            << u"xian"_qs << std::optional(syllables(u"xian"_qs, {}, {u"xian"_qs}, {0}));
        QTest::newRow("v") << u"lv4"_qs << std::optional(syllables(u"lv"_qs, u"lv4"_qs, {u"lv"_qs}, {4}));
        QTest::newRow("ü") << u"lü"_qs << std::optional(syllables(u"lv"_qs, {}, {u"lv"_qs}, {0}));
        QTest::newRow("ǜ") << u"nǚ"_qs << std::optional(syllables(u"nv"_qs, u"nv3"_qs, {u"nv"_qs}, {3}));
        // Both ü and the u of lue are kept as v, so each spelling leads to the same key.
        QTest::newRow("lue as typed") << u"lue"_qs << std::optional(syllables(u"lve"_qs, {}, {u"lve"_qs}, {0}));
        // 5 is a tone that was typed, unlike 0, which says that none was. A 6 makes the whole
        // reading fail.
        QTest::newRow("neutral tone") << u"ma5"_qs << std::optional(syllables(u"ma"_qs, u"ma5"_qs, {u"ma"_qs}, {5}));
        // The trailing g is no syllable yet: it stays in plain, while syllables and tones cover
        // zhong alone.
        QTest::newRow("last syllable begun")
            << u"zhongg"_qs << std::optional(syllables(u"zhongg"_qs, {}, {u"zhong"_qs}, {0}));
        QTest::newRow("initials") << u"zg"_qs << std::optional(initials(u"zg"_qs));
        QTest::newRow("initials of an idiom") << u"yxyy"_qs << std::optional(initials(u"yxyy"_qs));
        QTest::newRow("one syllable") << u"mo"_qs << std::optional(syllables(u"mo"_qs, {}, {u"mo"_qs}, {0}));
        // Letters that form no syllable pass as initials only within a length limit; four pass
        // above, nine do not. A tone digit or a blank among them also rules the reading out.
        QTest::newRow("too many initials") << u"bcdfghjkl"_qs << none;
        QTest::newRow("initials with a tone") << u"zg2"_qs << none;
        QTest::newRow("initials with blanks") << u"z g"_qs << none;
        QTest::newRow("Chinese") << u"中国"_qs << none;
        QTest::newRow("pinyin and Chinese") << u"zhong国"_qs << none;
        QTest::newRow("digits alone") << u"12"_qs << none;
        QTest::newRow("tone 6") << u"ma6"_qs << none;
        QTest::newRow("signs") << u"ma%"_qs << none;
        QTest::newRow("quote") << u"ma\""_qs << none;
        QTest::newRow("blank") << u"   "_qs << none;
        QTest::newRow("empty") << QString() << none;
    }
    void reading() {
        QFETCH(QString, typed);
        QFETCH(std::optional<Pinyin>, expected);
        const std::optional<Pinyin> read = pinyin(typed);
        QCOMPARE(describe(read), describe(expected));
    }

    void keyQueries_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("order");
        // { follows z in ASCII, so the half-open range takes zhongguo and its continuations in
        // lower-case letters. In the order each letter of the key costs 10: 8 letters with fr 25
        // give 105 and come after 10 letters with fr 0, which give 100.
        QTest::newRow("prefix") << u"zhongguo"_qs << u"k.py>='zhongguo' AND k.py<'zhongguo{'"_qs
                                << u"(k.fr+10*length(k.py)),k.py"_qs;
        // The tones do not filter. The LIKE yields 1 or 0, and DESC puts the matching rows ahead
        // of the others in the same range.
        QTest::newRow("tones first") << u"zhong1guo2"_qs << u"k.py>='zhongguo' AND k.py<'zhongguo{'"_qs
                                     << u"(k.tpy LIKE 'zhong1guo2%') DESC,(k.fr+10*length(k.py)),k.py"_qs;
        // The _ stands for exactly one character, so zhong_guo2 accepts zhong1guo2 as well as
        // zhong4guo2.
        QTest::newRow("a syllable without tone takes any")
            << u"zhongguo2"_qs << u"k.py>='zhongguo' AND k.py<'zhongguo{'"_qs
            << u"(k.tpy LIKE 'zhong_guo2%') DESC,(k.fr+10*length(k.py)),k.py"_qs;
        QTest::newRow("a syllable begun") << u"zhōngg"_qs << u"k.py>='zhongg' AND k.py<'zhongg{'"_qs
                                          << u"(k.tpy LIKE 'zhong1g%') DESC,(k.fr+10*length(k.py)),k.py"_qs;
        // Initials are compared whole, so a longer sp that begins with zg is not found.
        QTest::newRow("initials") << u"zg"_qs << u"k.sp='zg'"_qs << u"k.fr,k.py"_qs;
        QTest::newRow("one letter") << u"z"_qs << QString() << QString();
        // With no complete syllable the order is the bare key, the order in which the range is
        // read.
        QTest::newRow("no syllable yet: index order") << u"zh"_qs << u"k.py>='zh' AND k.py<'zh{'"_qs << u"k.py"_qs;
    }
    void keyQueries() {
        QFETCH(QString, typed);
        QFETCH(QString, where);
        QFETCH(QString, order);
        const std::optional<Pinyin> p = pinyin(typed);
        QVERIFY(p);
        const std::optional<KeyQuery> q = keyQuery(*p, u"k"_qs);
        // An empty where in the table stands for no query at all: z is read as pinyin, yet
        // keyQuery declines it.
        QCOMPARE(q.has_value(), !where.isEmpty());
        if (q) {
            QCOMPARE(q->where, where);
            QCOMPARE(q->order, order);
        }
    }

    // The forms come in the order in which they are to be tried, and the typed text itself is
    // never among them.
    void alternativesToTry_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("forms");
        QTest::newRow("traditional") << u"中國"_qs << QStringList{u"中国"_qs};
        QTest::newRow("tone marks") << u"zhōng"_qs << QStringList{u"zhong"_qs};
        // Narrowing keeps the apostrophe and gives xi'an; reading that as pinyin then gives xian.
        QTest::newRow("full width, then plain") << u"ｘｉ'ａｎ"_qs << QStringList{u"xi'an"_qs, u"xian"_qs};
        // The trimmed text comes first and is still traditional; its simplified form follows.
        QTest::newRow("blanks around traditional") << u" 體育 "_qs << QStringList{u"體育"_qs, u"体育"_qs};
        QTest::newRow("already in form") << u"中国"_qs << QStringList{};
        QTest::newRow("plain pinyin") << u"zhong"_qs << QStringList{};
        QTest::newRow("initials stay") << u"zg"_qs << QStringList{};
    }
    void alternativesToTry() {
        QFETCH(QString, typed);
        QFETCH(QStringList, forms);
        QCOMPARE(alternatives(typed), forms);
    }
};

MOZHI_TEST_MAIN(TestInputForms)
#include "tst_inputforms.moc"
