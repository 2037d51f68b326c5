#include "literature/Collections.h"

#include "base/Text.h"
#include "literature/Shared.h"

#include <QRegularExpression>

namespace mozhi::contentgen::lit {

std::optional<Riddle> splitRiddleKind(const QString& puzzle, const QString& answer) {
    const QString p = puzzle.trimmed();
    static const QRegularExpression closing(QStringLiteral("[（(]([^（()）]*)[）)]\\s*[。.]?$"));
    const QRegularExpressionMatch m = closing.match(p);
    if (m.hasMatch())
        return Riddle{normalizeLines(p.left(m.capturedStart())), m.captured(1).trimmed(), answer.trimmed()};
    // An opening parenthesis near the end that never closes: the riddle was cut short.
    const qsizetype open = std::max(p.lastIndexOf(QChar(u'（')), p.lastIndexOf(QLatin1Char('(')));
    if (open >= 0 && !p.mid(open).contains(QChar(u'）')) && !p.mid(open).contains(QLatin1Char(')')))
        return std::nullopt;
    return Riddle{normalizeLines(p), {}, answer.trimmed()};
}

QString normalizeRiddleKind(const QString& hint) {
    QString k = toSimplified(hint.trimmed());
    static const QRegularExpression outer(QStringLiteral("^[（(](.*)[）)][。.]?$"));
    const QRegularExpressionMatch m = outer.match(k);
    if (m.hasMatch())
        k = m.captured(1).trimmed();
    while (k.endsWith(QChar(u'。')) || k.endsWith(QLatin1Char('.')))
        k.chop(1);
    if (k.startsWith(QChar(u'射')))
        k.replace(0, 1, QChar(u'打'));
    if (k.startsWith(QStringLiteral("一")) && k.size() > 1)
        k.prepend(QChar(u'打'));
    return k;
}

bool isBrainTeaserHint(const QString& hint) {
    return hint.contains(QStringLiteral("腦筋急轉彎")) || hint.contains(QStringLiteral("脑筋急转弯"));
}

QList<TextPair> uniquePairs(const QList<TextPair>& entries) {
    QSet<QString> seen;
    QList<TextPair> out;
    for (const TextPair& e : entries) {
        const QString key = textKey(e.a) + QLatin1Char('|') + textKey(e.b);
        if (textKey(e.a).isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        out << e;
    }
    return out;
}

QList<Fortune> parseFortunes(const QString& fileText) {
    static const QRegularExpression colour(QStringLiteral("\\x1b\\[[0-9;]*m"));
    static const QRegularExpression dash(QStringLiteral("^\\s*--\\s*(.*)$"));
    QString text = fileText;
    text.remove(colour);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QList<Fortune> out;
    for (const QString& entry : text.split(QRegularExpression(QStringLiteral("\\n%\\n|^%\\n|\\n%$")))) {
        QStringList lines = entry.split(QLatin1Char('\n'));
        QString attribution;
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const QRegularExpressionMatch m = dash.match(lines.at(i));
            if (m.hasMatch()) {
                attribution = m.captured(1).trimmed();
                lines = lines.mid(0, i);
                break;
            }
            if (!lines.at(i).trimmed().isEmpty())
                break;
        }
        const QString body = normalizeLines(lines.join(QLatin1Char('\n')));
        if (!body.isEmpty())
            out << Fortune{body, attribution};
    }
    return out;
}

FortuneUse classifyFortune(const QString& attribution, const QSet<QString>& poets, QString* source) {
    static const QStringList modern = {QStringLiteral("钱钟书"), QStringLiteral("鲁迅"),   QStringLiteral("老舍"),
                                       QStringLiteral("巴金"),   QStringLiteral("冰心"),   QStringLiteral("吴军"),
                                       QStringLiteral("毛泽东"), QStringLiteral("赫拉利"), QStringLiteral("Debian")};
    QString a = attribution.trimmed();
    auto set = [&](const QString& s) {
        if (source)
            *source = s;
    };
    if (a.isEmpty())
        return FortuneUse::Skip;
    for (const QString& m : modern) {
        if (a.contains(m))
            return FortuneUse::Skip;
    }
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    if (a.contains(latin))
        return FortuneUse::Skip;
    if (a == QStringLiteral("《谚语》")) {
        set(QStringLiteral("谚语"));
        return FortuneUse::Proverb;
    }
    if (a == QStringLiteral("《增广贤文》")) {
        set(QStringLiteral("《增广贤文》"));
        return FortuneUse::Proverb;
    }
    if (a.contains(QStringLiteral("论语"))) {
        static const QRegularExpression chapter(QStringLiteral("论语[》，,\\s]*([^》，,\\s]*?)篇?$"));
        const QRegularExpressionMatch m = chapter.match(a);
        const QString c = m.hasMatch() ? m.captured(1) : QString();
        set(c.isEmpty() ? QStringLiteral("《论语》") : QStringLiteral("《论语·%1》").arg(c));
        return FortuneUse::Saying;
    }
    if (a == QStringLiteral("《菜根谭》")) {
        set(QStringLiteral("洪应明《菜根谭》"));
        return FortuneUse::Saying;
    }
    if (a == QStringLiteral("《道德经》")) {
        set(QStringLiteral("老子《道德经》"));
        return FortuneUse::Saying;
    }
    static const QRegularExpression byPoet(QStringLiteral("^([^《》，,\\s]{1,6})《(.+)》$"));
    QRegularExpressionMatch m = byPoet.match(a);
    if (m.hasMatch() && poets.contains(m.captured(1))) {
        set(a);
        return FortuneUse::Saying;
    }
    static const QRegularExpression workThenPoet(QStringLiteral("^([^《》，,]+)[，,]\\s*([^《》，,\\s]{1,6})$"));
    m = workThenPoet.match(a);
    if (m.hasMatch() && poets.contains(m.captured(2))) {
        set(QStringLiteral("%1《%2》").arg(m.captured(2), m.captured(1).trimmed()));
        return FortuneUse::Saying;
    }
    return FortuneUse::Skip;
}

QStringList joinCouplets(const QStringList& lines) {
    QStringList out;
    QString pending;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        pending += line;
        if (line.endsWith(QChar(u'；')) || line.endsWith(QChar(u'，')) || line.endsWith(QChar(u'：')))
            continue;
        out << pending;
        pending.clear();
    }
    if (!pending.isEmpty())
        out << pending;
    return out;
}

QString compactLines(const QString& text) {
    QStringList out;
    for (const QString& line : normalizeLines(text).split(QLatin1Char('\n'))) {
        if (!line.isEmpty())
            out << line;
    }
    return out.join(QLatin1Char('\n'));
}

bool splitInsideBracket(const TextPair& saying) {
    static const QRegularExpression open(QStringLiteral("[（(][^）)]*$")), close(QStringLiteral("^[^（(]*[）)]"));
    return open.match(saying.a).hasMatch() && close.match(saying.b).hasMatch();
}

TextPair splitDreamLine(const QString& line) {
    const QString s = line.trimmed();
    auto dream = [](QString d) {
        if (d.endsWith(QChar(u'者')) && d.size() > 1)
            d.chop(1);
        // "见笋" reads "梦见见笋" after the window's prefix: the leading 见 goes.
        if (d.startsWith(QChar(u'见')) && d.size() > 1)
            d.remove(0, 1);
        return d;
    };
    // The reading usually starts with 主 ("主疾病除") or follows 者 ("针线得者百事就").
    const qsizetype lord = s.indexOf(QChar(u'主'), 1);
    if (lord >= 1 && lord <= s.size() - 2)
        return {dream(s.left(lord)), s.mid(lord)};
    const qsizetype one = s.indexOf(QChar(u'者'), 1);
    if (one >= 1 && one <= s.size() - 2)
        return {dream(s.left(one)), s.mid(one + 1)};
    // A closing verdict of good or bad luck.
    for (const QString& end :
         {QStringLiteral("大吉利"), QStringLiteral("大吉"), QStringLiteral("大凶"), QStringLiteral("吉利")}) {
        if (s.endsWith(end) && s.size() - end.size() >= 4)
            return {dream(s.left(s.size() - end.size())), end};
    }
    const qsizetype noble = s.indexOf(QStringLiteral("贵人"), 2);
    if (noble >= 2 && noble <= 3)
        return {dream(s.left(noble)), s.mid(noble)};
    // Most lines read four characters of dream and three of meaning.
    const qsizetype cut = s.size() > 4 ? 4 : s.size() / 2;
    return {dream(s.left(cut)), s.mid(cut)};
}

} // namespace mozhi::contentgen::lit
