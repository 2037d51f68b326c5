#include "Doubles.h"
#include "FixtureKit.h"
#include "TestMain.h"
#include "store/Catalogue.h"
#include "store/Gbk.h"
#include "store/GbkLike.h"
#include "store/Sql.h"

#include <QRandomGenerator>
#include <memory>
#include <vector>

using namespace mozhi;
using namespace mozhi::test;

namespace {

// The reference: LIKE over code points, by dynamic programming (not the matcher's own
// backtracking). '%' any run, '_' one character, ASCII letters without case, and the escape
// character making the next one literal (a trailing escape character stands for itself; a
// wildcard character chosen as the escape is no wildcard).
struct Token {
    enum Kind { Any, One, Literal } kind;
    char32_t c = 0;
};

char32_t fold(char32_t c) {
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

bool referenceLike(const QString& pattern, const QString& text, int escape) {
    const QList<uint> p = pattern.toUcs4();
    const QList<uint> t = text.toUcs4();
    std::vector<Token> tokens;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (escape >= 0 && c == char32_t(escape)) {
            if (i + 1 < p.size())
                tokens.push_back({Token::Literal, char32_t(p[++i])});
            else
                tokens.push_back({Token::Literal, c});
        } else if (c == '%') {
            tokens.push_back({Token::Any});
        } else if (c == '_') {
            tokens.push_back({Token::One});
        } else {
            tokens.push_back({Token::Literal, c});
        }
    }
    // match[i][j]: the first i tokens match the first j characters.
    const size_t n = tokens.size(), m = size_t(t.size());
    std::vector<std::vector<char>> match(n + 1, std::vector<char>(m + 1, 0));
    match[0][0] = 1;
    for (size_t i = 1; i <= n; ++i) {
        const Token& k = tokens[i - 1];
        for (size_t j = 0; j <= m; ++j) {
            if (k.kind == Token::Any)
                match[i][j] = match[i - 1][j] || (j > 0 && match[i][j - 1]);
            else if (j > 0)
                match[i][j] = match[i - 1][j - 1] && (k.kind == Token::One || fold(k.c) == fold(char32_t(t[j - 1])));
        }
    }
    return match[n][m];
}

// Characters that make trouble for byte-wise matching: GBK characters whose trail byte is an
// ASCII letter, '\', '_' or another special byte; four-byte GB18030 characters (outside GBK, and
// outside the Basic Multilingual Plane); and plain ASCII with the wildcards and quotes.
QStringList alphabet() {
    QStringList chars = {"a", "A",  "b",  "Z",  "z",  "0", " ", "'", "%",  "_",  "\\", "!",
                         "@", "一", "心", "意", "丂", "é", "€", "😀", "𠀀", "ａ", "Ａ"};
    int found = 0;
    for (char32_t c = 0x4E00; c < 0x9FA5 && found < 24; ++c) {
        const QString s = QString::fromUcs4(&c, 1);
        const QByteArray b = gbk::encode(s);
        if (b.size() != 2)
            continue;
        const char trail = b[1];
        if ((trail >= 'A' && trail <= 'Z') || (trail >= 'a' && trail <= 'z') || trail == '\\' || trail == '_' ||
            trail == '@' || trail == '[' || trail == '`') {
            chars << s;
            ++found;
        }
    }
    return chars;
}

// A random text as its characters (some are two UTF-16 units).
QStringList randomChars(QRandomGenerator& rng, const QStringList& chars, int maxLength) {
    QStringList s;
    const int n = int(rng.bounded(maxLength + 1));
    for (int i = 0; i < n; ++i)
        s << chars.at(int(rng.bounded(int(chars.size()))));
    return s;
}

QString randomText(QRandomGenerator& rng, const QStringList& chars, int maxLength) {
    return randomChars(rng, chars, maxLength).join(QString());
}

quint32 seed() {
    bool ok = false;
    const quint32 fromEnv = qEnvironmentVariable("MOZHI_SEED").toUInt(&ok);
    return ok ? fromEnv : QRandomGenerator::global()->generate();
}

} // namespace

// The GBK-aware LIKE and the prefix rewrite against a code-point reference, on random cases.
// A failure prints its seed; MOZHI_SEED=<seed> repeats the run.
class TestLikeFuzz : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramFolder> m_folder;
    quint32 m_seed = seed();
    QStringList m_chars = alphabet();

private slots:
    void initTestCase() {
        installDoubles();
        qInfo("seed %u (MOZHI_SEED=%u repeats this run)", m_seed, m_seed);
        QVERIFY(m_chars.size() > 40); // the trail-byte characters were found
    }

    void likeMatchesTheReference() {
        QRandomGenerator rng(m_seed);
        const int escapes[] = {-1, -1, '\\', '!', '%', '_', 'a'};
        int matches = 0;
        for (int i = 0; i < 200000; ++i) {
            const QStringList textChars = randomChars(rng, m_chars, 7);
            const QString text = textChars.join(QString());
            // Half the patterns are built from the text, so that matches are common.
            QStringList patternChars = rng.bounded(2) ? randomChars(rng, m_chars, 6) : textChars;
            if (rng.bounded(2) && !patternChars.isEmpty())
                patternChars[int(rng.bounded(int(patternChars.size())))] = rng.bounded(2) ? "%" : "_";
            const QString pattern = patternChars.join(QString());
            const int escape = escapes[rng.bounded(int(std::size(escapes)))];
            const bool expected = referenceLike(pattern, text, escape);
            const bool actual = gbkLike(gbk::encode(pattern), gbk::encode(text), escape);
            matches += expected;
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("seed %1: '%2' LIKE '%3' ESCAPE %4: %5, the reference says %6")
                                     .arg(m_seed)
                                     .arg(text, pattern)
                                     .arg(escape)
                                     .arg(actual)
                                     .arg(expected)));
        }
        QVERIFY(matches > 10000); // the cases do exercise matching, not only mismatches
    }

    // "%text%", the form of every long-text search, has a quicker path of its own: the same
    // answers, also where the text's bytes occur across a character boundary.
    void containsMatchesTheReference() {
        QRandomGenerator rng(m_seed ^ 0x5eed);
        int matches = 0;
        for (int i = 0; i < 200000; ++i) {
            const QStringList textChars = randomChars(rng, m_chars, 9);
            const QString text = textChars.join(QString());
            QStringList middle =
                rng.bounded(2) ? randomChars(rng, m_chars, 3) : textChars.mid(rng.bounded(9), 1 + rng.bounded(3));
            if (middle.isEmpty())
                middle << m_chars.at(int(rng.bounded(int(m_chars.size()))));
            const QString pattern = QLatin1Char('%') + middle.join(QString()) + QLatin1Char('%');
            const int escape = rng.bounded(4) ? -1 : '\\';
            const bool expected = referenceLike(pattern, text, escape);
            const bool actual = gbkLike(gbk::encode(pattern), gbk::encode(text), escape);
            matches += expected;
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("seed %1: '%2' LIKE '%3': %4, the reference says %5")
                                     .arg(m_seed)
                                     .arg(text, pattern)
                                     .arg(actual)
                                     .arg(expected)));
        }
        QVERIFY(matches > 10000);
    }

    // Prefix searches as the windows build them (escaped, GBK, through a NOCASE index by the
    // rewrite) find exactly the rows the reference accepts.
    void prefixSearchesMatchTheReference() {
        QRandomGenerator rng(m_seed ^ 0x9e3779b9u);
        m_folder = std::make_unique<ProgramFolder>();
        QStringList rows, words;
        for (int id = 1; id <= 400; ++id) {
            QString w = randomText(rng, m_chars, 6);
            w.remove(QLatin1Char('|'));
            words << w;
            rows << QStringLiteral("%1|%2").arg(id).arg(w);
        }
        m_folder->kit().rows("enci.edt", "enci", "id|title", rows).write();

        for (int i = 0; i < 1500; ++i) {
            // Prefixes of stored words (with their case changed now and then) and random ones.
            QString prefix =
                rng.bounded(3) ? words.at(int(rng.bounded(int(words.size())))) : randomText(rng, m_chars, 3);
            const QList<uint> cps = prefix.toUcs4().mid(0, int(rng.bounded(4)) + 1);
            prefix = QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), cps.size());
            if (rng.bounded(3) == 0)
                prefix = prefix.toUpper();
            const QString pattern = prefix + QLatin1Char('%');
            QStringList expected;
            for (int id = 1; id <= words.size(); ++id)
                if (referenceLike(pattern, words.at(id - 1), -1))
                    expected << QString::number(id);
            const RowTable t = Catalogue::query(
                QStringLiteral("enci.edt"),
                QStringLiteral("select group_concat(id) from (select id from enci where title like '%1' order by id)")
                    .arg(sqlEscape(pattern)));
            const QString actual = t.value(0);
            if (actual != expected.join(QLatin1Char(',')))
                QFAIL(qPrintable(QStringLiteral("seed %1: title LIKE '%2' gave [%3], the reference [%4]")
                                     .arg(m_seed)
                                     .arg(pattern, actual, expected.join(QLatin1Char(',')))));
        }
        Catalogue::closeDirect();
        m_folder.reset();
    }
};

MOZHI_TEST_MAIN(TestLikeFuzz)
#include "tst_likefuzz.moc"
