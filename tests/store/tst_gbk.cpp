/*
 * Checks the GBK layer against fixed byte strings and against Qt's GB18030 converter, then the
 * length, cutting and escaping rules built on characters and bytes. Encoding and decoding are
 * tried both ways on samples, and decoding is compared with the converter over the whole range of
 * two-byte pairs. The byte-cutting test in turn takes the encoder as its measure, so it relies on
 * the round-trip cases holding. The last case covers sqlEscape, which works on the QString before
 * any encoding.
 */
#include "TestMain.h"
#include "store/Gbk.h"
#include "store/Sql.h"

#include <QStringDecoder>

using namespace mozhi;

class TestGbk : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QStringLiteral("abc") << QByteArray("abc");
        QTest::newRow("gbk") << QStringLiteral("墨知") << QByteArray::fromHex("c4abd6aa");
        // This character lies outside the Basic Multilingual Plane, so it is two UTF-16 units in
        // the QString and four bytes when encoded.
        QTest::newRow("outside gbk, four bytes") << QStringLiteral("𠀀") << QByteArray::fromHex("95328236");
        QTest::newRow("euro sign") << QStringLiteral("€") << QByteArray::fromHex("a2e3");
        QTest::newRow("ideographic space") << QStringLiteral("　") << QByteArray::fromHex("a1a1");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void roundTrip() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(gbk::encode(text), bytes);
        QCOMPARE(gbk::decode(bytes), text);
    }

    // A character GBK lacks must never come out as a byte that means something in SQL.
    void rareCharactersCarryNoSqlBytes() {
        // In a four-byte GB18030 sequence the second and fourth bytes are ASCII digits, so they
        // can't be read as a quote or a wildcard. A question mark would be the sign of a character
        // replaced because it could not be encoded.
        const QString rare = QStringLiteral("𠀀𪚥䶵");
        const QByteArray b = gbk::encode(rare);
        QVERIFY(!b.contains('\''));
        QVERIFY(!b.contains('%'));
        QVERIFY(!b.contains('?'));
        QCOMPARE(gbk::decode(b), rare);
    }

    // Stored text is decoded through a table for ASCII and two-byte GBK and by the converter for
    // the rest; both must give exactly what the converter gives, for every two-byte sequence
    // and for text that mixes in four-byte sequences or bytes that start nothing.
    void decodeAgreesWithTheConverter_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("select 1");
        QTest::newRow("gbk and ascii") << QByteArray::fromHex("c4ab41d6aa");
        QTest::newRow("four-byte sequence amid gbk") << QByteArray::fromHex("c4ab95328236d6aa");
        // The text ends in the middle of a pair: d6 has no trail byte, so the decoder must not
        // read past the end.
        QTest::newRow("lone lead byte at the end") << QByteArray::fromHex("c4abd6");
        QTest::newRow("0x80") << QByteArray::fromHex("4180c4ab");
        QTest::newRow("0xff") << QByteArray::fromHex("c4abff41");
        // 0x7f lies inside the span of trail bytes, 0x40 to 0xfe, but is itself no trail byte.
        QTest::newRow("lead then 0x7f") << QByteArray::fromHex("817f41");
        QTest::newRow("lead then ascii letter below the trail range") << QByteArray::fromHex("812041");
        QTest::newRow("user-defined area") << QByteArray::fromHex("aaa1fea0");
    }
    void decodeAgreesWithTheConverter() {
        QFETCH(QByteArray, bytes);
        // Stateless makes the converter finish within the call. Otherwise it could hold back a
        // lone lead byte at the end and wait for more input.
        QStringDecoder converter("GB18030", QStringConverter::Flag::Stateless);
        QCOMPARE(gbk::decode(bytes), QString(converter.decode(bytes)));
    }

    // Runs through 126 lead bytes and 191 trail bytes, 24066 pairs, with the invalid trail 0x7f
    // among them.
    void decodeAgreesWithTheConverterOnEveryPair() {
        QStringDecoder converter("GB18030", QStringConverter::Flag::Stateless);
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                // The letter after the pair shows where decoding resumes: a decoder that swallows
                // too much or too little after an invalid pair loses the letter or adds a
                // character.
                const QByteArray pair = QByteArray(1, char(lead)) + char(trail) + 'a';
                const QString expected = converter.decode(pair);
                if (gbk::decode(pair) != expected)
                    QFAIL(qPrintable(QStringLiteral("%1 decodes otherwise").arg(QString::fromLatin1(pair.toHex()))));
            }
    }

    void byteRules_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("doubleByte");
        QTest::newRow("ascii") << QStringLiteral("yi") << 2 << false;
        QTest::newRow("one hanzi") << QStringLiteral("一") << 2 << true;
        QTest::newRow("mixed") << QStringLiteral("a一b") << 4 << true;
        // Four-byte characters count as double-byte too, so the flag means that some character
        // takes more than one byte.
        QTest::newRow("rare") << QStringLiteral("𠀀") << 4 << true;
        QTest::newRow("empty") << QString() << 0 << false;
        QTest::newRow("full-width letter") << QStringLiteral("Ａ") << 2 << true;
    }
    void byteRules() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QFETCH(bool, doubleByte);
        QCOMPARE(gbk::byteLength(text), bytes);
        QCOMPARE(gbk::containsDoubleByte(text), doubleByte);
    }

    void cutToBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fits") << QStringLiteral("一心一意") << 8 << QStringLiteral("一心一意");
        QTest::newRow("cut on a boundary") << QStringLiteral("一心一意") << 4 << QStringLiteral("一心");
        // Two characters take four bytes and the third would need six, so the fifth byte stays
        // unused.
        QTest::newRow("never half a character") << QStringLiteral("一心一意") << 5 << QStringLiteral("一心");
        QTest::newRow("mixed") << QStringLiteral("ab一c") << 3 << QStringLiteral("ab");
        // The cut stops at the first character that does not fit: 1 + 4 is over 4, and the b
        // behind it is not pulled forward although it would fit.
        QTest::newRow("rare character needs four") << QStringLiteral("a𠀀b") << 4 << QStringLiteral("a");
        QTest::newRow("rare character fits") << QStringLiteral("a𠀀b") << 5 << QStringLiteral("a𠀀");
        QTest::newRow("zero") << QStringLiteral("abc") << 0 << QString();
    }
    void cutToBytes() {
        QFETCH(QString, text);
        QFETCH(int, capacity);
        QFETCH(QString, expected);
        QCOMPARE(gbk::cutToBytes(text, capacity), expected);
    }

    // The cut counts each character's bytes from a table of the whole plane; every character
    // must count what the encoder makes of it: two for GBK, four for the rest (€ and the
    // private-use area included).
    void cutCountsEveryCharacterAsTheEncoderDoes() {
        // Starts above ASCII and skips the surrogates, since half a pair is no character and has
        // no encoding of its own.
        for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            const QString c = QString(QChar(char16_t(cp)));
            const int n = int(gbk::encode(c).size());
            // The two cuts pin the count to exactly n. For a two-byte character, the doubled text
            // cut to 2 must leave one, and a single one cut to 1 must leave nothing. A count too
            // high fails the first check and a count too low fails the second.
            if (gbk::cutToBytes(c + c, n) != c || !gbk::cutToBytes(c, n - 1).isEmpty())
                QFAIL(qPrintable(QStringLiteral("U+%1 is %2 bytes").arg(quint32(cp), 4, 16, QLatin1Char('0')).arg(n)));
        }
    }

    void leftChars_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two of four") << QStringLiteral("一心一意") << 2 << QStringLiteral("一心");
        // Counting UTF-16 units here would return half a surrogate pair, which can't be encoded.
        QTest::newRow("surrogate pair is one character") << QStringLiteral("𠀀心") << 1 << QStringLiteral("𠀀");
        QTest::newRow("more than there is") << QStringLiteral("a") << 3 << QStringLiteral("a");
    }
    void leftChars() {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(gbk::leftChars(text, n), expected);
    }

    void escapeRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("一心") << QStringLiteral("一心");
        QTest::newRow("apostrophe") << QStringLiteral("don't") << QStringLiteral("don''t");
        QTest::newRow("two quotes") << QStringLiteral("''") << QStringLiteral("''''");
        // Wildcards pass through unchanged, so a caller can escape a whole LIKE pattern and keep
        // its percent sign working. Backslash is no escape character in this rule.
        QTest::newRow("other characters untouched") << QStringLiteral("%_\"\\;") << QStringLiteral("%_\"\\;");
        // QStringLiteral takes its length from the literal, so the NUL sits inside the text and
        // does not end it. The characters after it must survive, and the quote is still doubled.
        QTest::newRow("NUL and controls dropped") << QStringLiteral("一\0心\x01'\x1B\x7F") << QStringLiteral("一心''");
        QTest::newRow("tab and line breaks kept") << QStringLiteral("a\tb\r\nc") << QStringLiteral("a\tb\r\nc");
    }
    void escapeRule() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(sqlEscape(text), expected);
    }
};

MOZHI_TEST_MAIN(TestGbk)
#include "tst_gbk.moc"
