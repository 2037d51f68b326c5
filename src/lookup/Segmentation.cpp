#include "lookup/Segmentation.h"

#include "lookup/InputForms.h"
#include "store/DatabaseError.h"

#include <QHash>
#include <QLoggingCategory>
#include <algorithm>
#include <mutex>

namespace mozhi::segment {

namespace {

Q_LOGGING_CATEGORY(lcSegment, "mozhi.segment")

// Longer keys are never headwords a text needs: the longest idioms and sayings stay well below.
constexpr int kLongestKey = 32;

bool isHigh(char16_t u) {
    return (u & 0xFC00) == 0xD800;
}
bool isLow(char16_t u) {
    return (u & 0xFC00) == 0xDC00;
}

// The code point at i and how many units it takes (a lone surrogate is one unit of its own).
char32_t codePointAt(QStringView text, qsizetype i, int* units) {
    const char16_t u = text[i].unicode();
    if (isHigh(u) && i + 1 < text.size() && isLow(text[i + 1].unicode())) {
        *units = 2;
        return QChar::surrogateToUcs4(u, text[i + 1].unicode());
    }
    *units = 1;
    return u;
}

bool isLatinLetter(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return c >= 0xC0 && c < 0x2000 && QChar::script(c) == QChar::Script_Latin && QChar::isLetter(c);
}
bool isJoiner(char32_t c) {
    return c == '\'' || c == '-' || c == 0x2019;
}
bool isDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19);
}
bool isNumberJoiner(char32_t c) {
    return c == '.' || c == ',' || c == 0xFF0E || c == 0xFF0C;
}
bool isBreak(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029 || c == 0x0B || c == 0x0C || c == 0x85;
}

void appendUnits(std::vector<char16_t>& to, char32_t c) {
    if (QChar::requiresSurrogates(c)) {
        to.push_back(QChar::highSurrogate(c));
        to.push_back(QChar::lowSurrogate(c));
    } else {
        to.push_back(char16_t(c));
    }
}

} // namespace

bool isIdeograph(char32_t c) {
    if (c >= 0x4E00 && c <= 0x9FFF)
        return true;
    if (c < 0x3400)
        return false;
    return QChar::script(c) == QChar::Script_Han && QChar::isLetter(c);
}

// ---- the headword set -----------------------------------------------------------------------

Headwords::Headwords() : m_table(1024, 0) {}
Headwords::~Headwords() = default;
Headwords::Headwords(Headwords&&) noexcept = default;
Headwords& Headwords::operator=(Headwords&&) noexcept = default;

quint64 Headwords::hashStart() {
    return 0xcbf29ce484222325ULL;
}

quint64 Headwords::hashOn(quint64 hash, char16_t unit) {
    return (hash ^ unit) * 0x100000001b3ULL;
}

quint32 Headwords::find(quint64 hash, QStringView key) const {
    const std::size_t mask = m_table.size() - 1;
    const auto low = quint32(hash);
    for (std::size_t at = std::size_t(hash >> 32) & mask;; at = (at + 1) & mask) {
        const quint32 slot = m_table[at];
        if (slot == 0)
            return 0;
        const Entry& e = m_entries[slot - 1];
        if (e.hash == low && e.keyLength == key.size() &&
            std::equal(key.begin(), key.end(), m_keys.begin() + e.key,
                       [](QChar a, char16_t b) { return a.unicode() == b; }))
            return slot;
    }
}

void Headwords::grow() {
    std::vector<quint32> table(m_table.size() * 2, 0);
    const std::size_t mask = table.size() - 1;
    for (quint32 i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        QStringView key(reinterpret_cast<const QChar*>(m_keys.data() + e.key), e.keyLength);
        quint64 hash = hashStart();
        for (QChar u : key)
            hash = hashOn(hash, u.unicode());
        std::size_t at = std::size_t(hash >> 32) & mask;
        while (table[at] != 0)
            at = (at + 1) & mask;
        table[at] = i + 1;
    }
    m_table = std::move(table);
}

quint32 Headwords::insert(quint64 hash, QStringView key) {
    if (const quint32 slot = find(hash, key))
        return slot;
    if ((m_entries.size() + 1) * 2 > m_table.size())
        grow();
    Entry e;
    e.hash = quint32(hash);
    e.key = quint32(m_keys.size());
    e.keyLength = quint8(key.size());
    for (QChar u : key)
        m_keys.push_back(u.unicode());
    m_entries.push_back(e);
    const std::size_t mask = m_table.size() - 1;
    std::size_t at = std::size_t(hash >> 32) & mask;
    while (m_table[at] != 0)
        at = (at + 1) & mask;
    m_table[at] = quint32(m_entries.size());
    return quint32(m_entries.size());
}

void Headwords::add(QStringView word, QStringView pinyin) {
    if (word.isEmpty() || word.size() > kLongestKey)
        return;
    for (qsizetype i = 0; i < word.size();) {
        int units = 1;
        if (!isIdeograph(codePointAt(word, i, &units)))
            return;
        i += units;
    }
    quint64 hash = hashStart();
    for (qsizetype i = 0; i < word.size();) {
        int units = 1;
        codePointAt(word, i, &units);
        for (int k = 0; k < units; ++k)
            hash = hashOn(hash, word[i + k].unicode());
        i += units;
        const quint32 slot = insert(hash, word.left(i));
        Entry& e = m_entries[slot - 1];
        if (i < word.size()) {
            e.flags |= Prefix;
        } else {
            if (!(e.flags & Word))
                ++m_words;
            e.flags |= Word;
            const QStringView reading = pinyin.trimmed();
            if (e.readingLength == 0 && !reading.isEmpty()) {
                e.reading = quint32(m_readings.size());
                e.readingLength = quint16(std::min<qsizetype>(reading.size(), 0xFFFF));
                m_readings += reading.left(e.readingLength);
            }
        }
    }
}

void Headwords::addFold(char32_t from, char32_t to) {
    if (from == to || !isIdeograph(from) || !isIdeograph(to))
        return;
    if (!QChar::requiresSurrogates(from) && !QChar::requiresSurrogates(to)) {
        if (m_bmpFolds.empty())
            m_bmpFolds.assign(0x10000, 0);
        m_bmpFolds[from] = char16_t(to);
        return;
    }
    m_otherFolds.emplace_back(from, to);
}

bool Headwords::hasFolds() const {
    return !m_bmpFolds.empty() || !m_otherFolds.empty();
}

char32_t Headwords::fold(char32_t c) const {
    if (c < 0x10000) {
        if (!m_bmpFolds.empty() && m_bmpFolds[c] != 0)
            return m_bmpFolds[c];
        if (m_otherFolds.empty())
            return c;
    }
    for (const auto& [from, to] : m_otherFolds)
        if (from == c)
            return to;
    return c;
}

QString Headwords::folded(QStringView text) const {
    if (!hasFolds())
        return text.toString();
    std::vector<char16_t> out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        appendUnits(out, fold(codePointAt(text, i, &units)));
        i += units;
    }
    return QString(reinterpret_cast<const QChar*>(out.data()), qsizetype(out.size()));
}

quint8 Headwords::flagsOf(quint64 hash, QStringView key) const {
    const quint32 slot = find(hash, key);
    return slot ? m_entries[slot - 1].flags : 0;
}

bool Headwords::contains(QStringView word) const {
    quint64 hash = hashStart();
    for (QChar u : word)
        hash = hashOn(hash, u.unicode());
    return !word.isEmpty() && (flagsOf(hash, word) & Word);
}

QString Headwords::pinyinOf(QStringView word) const {
    quint64 hash = hashStart();
    for (QChar u : word)
        hash = hashOn(hash, u.unicode());
    const quint32 slot = word.isEmpty() ? 0 : find(hash, word);
    if (!slot)
        return {};
    const Entry& e = m_entries[slot - 1];
    return m_readings.mid(e.reading, e.readingLength);
}

// ---- reading the dictionaries ---------------------------------------------------------------

namespace {

const char* const kFiles[] = {"chengyu.edt", "ciyu.edt", "ciyu.dbf", "hanzi.edt"};

// Runs a statement over a file, each row to take; a file or table that cannot be read adds
// nothing (a dictionary left out of the build, or an older file without a table).
template <typename Take>
void eachRow(const Headwords::Sources& from, const char* file, const QString& sql, Take&& take) {
    for (std::size_t i = 0; i < from.names.size(); ++i) {
        if (from.names[i] != QLatin1String(file))
            continue;
        try {
            Database db = from.files[i].open();
            Statement st = db.prepare(sql);
            while (st.step())
                take(st);
        } catch (const DatabaseError& e) {
            qCInfo(lcSegment) << "headwords:" << e.message();
        }
    }
}

} // namespace

Headwords::Sources Headwords::sources() {
    Sources s;
    for (const char* file : kFiles) {
        const QString name = QString::fromLatin1(file);
        try {
            if (!QFileInfo::exists(Catalogue::path(name)))
                continue;
            s.files.push_back(Catalogue::ownConnection(name));
            s.names.push_back(name);
        } catch (const DatabaseError& e) {
            qCInfo(lcSegment) << "headwords:" << e.message();
        }
    }
    return s;
}

Headwords Headwords::load(const Sources& from) {
    Headwords words;
    // An idiom's pinyin is its own; a word's comes from its meaning file by the same number.
    eachRow(from, "chengyu.edt", QStringLiteral("SELECT chengyu, pingyin FROM chengyu"),
            [&](const Statement& st) { words.add(st.text(0), st.text(1)); });
    QHash<qint64, QString> wordPinyin;
    eachRow(from, "ciyu.dbf", QStringLiteral("SELECT id, py FROM ciyu"), [&](const Statement& st) {
        const QByteArrayView py = st.bytes(1);
        if (!py.trimmed().isEmpty())
            wordPinyin.insert(st.integer(0), st.text(1));
    });
    eachRow(from, "ciyu.edt", QStringLiteral("SELECT id, ci FROM ciyu"),
            [&](const Statement& st) { words.add(st.text(1), wordPinyin.value(st.integer(0))); });
    wordPinyin.clear();
    // A character reads as the first of its readings.
    QStringList characters;
    eachRow(from, "hanzi.edt", QStringLiteral("SELECT zi, py FROM azi ORDER BY id"), [&](const Statement& st) {
        const QString py = st.text(1);
        characters << st.text(0);
        words.add(characters.back(), QStringView(py).left(py.indexOf(QLatin1Char(','))));
    });
    // The traditional characters GBK holds have entries of their own; the words are written
    // simplified. Each character converted alone, on a line of its own, is its fold.
    const QStringList simplified = forms::simplified(characters.join(QLatin1Char('\n'))).split(QLatin1Char('\n'));
    if (simplified.size() == characters.size())
        for (qsizetype i = 0; i < characters.size(); ++i) {
            const QList<uint> form = characters[i].toUcs4();
            const QList<uint> to = simplified[i].toUcs4();
            if (form.size() == 1 && to.size() == 1 && form[0] != to[0])
                words.addFold(form[0], to[0]);
        }
    eachRow(from, "hanzi.edt", QStringLiteral("SELECT ti, zi FROM ziti"), [&](const Statement& st) {
        const QList<uint> form = st.text(0).toUcs4();
        const QList<uint> to = st.text(1).toUcs4();
        if (form.size() == 1 && to.size() == 1)
            words.addFold(form[0], to[0]);
    });
    return words;
}

namespace {

struct SharedState {
    std::mutex mutex;
    QString folder;
    std::shared_ptr<const Headwords> words;
};

SharedState& sharedState() {
    static SharedState s;
    return s;
}

} // namespace

std::shared_ptr<const Headwords> shared() {
    SharedState& s = sharedState();
    std::lock_guard lock(s.mutex);
    const QString folder = Catalogue::folder();
    if (!s.words || s.folder != folder) {
        s.words = std::make_shared<const Headwords>(Headwords::load(Headwords::sources()));
        s.folder = folder;
    }
    return s.words;
}

void forgetShared() {
    SharedState& s = sharedState();
    std::lock_guard lock(s.mutex);
    s.words.reset();
    s.folder.clear();
}

// ---- cutting a text -------------------------------------------------------------------------

namespace {

// The longest headword at i within [i, end): its length in units, 0 when none. With fold, each
// character is matched as its folded form.
int longestAt(QStringView text, qsizetype i, qsizetype end, const Headwords& words, bool fold) {
    char16_t buffer[kLongestKey + 2];
    int length = 0;
    int best = 0;
    quint64 hash = Headwords::hashStart();
    for (qsizetype j = i; j < end;) {
        int units = 1;
        char32_t c = codePointAt(text, j, &units);
        if (fold)
            c = words.fold(c);
        const int need = QChar::requiresSurrogates(c) ? 2 : 1;
        if (length + need > kLongestKey)
            break;
        if (need == 2) {
            buffer[length++] = QChar::highSurrogate(c);
            buffer[length++] = QChar::lowSurrogate(c);
            hash = Headwords::hashOn(Headwords::hashOn(hash, buffer[length - 2]), buffer[length - 1]);
        } else {
            buffer[length++] = char16_t(c);
            hash = Headwords::hashOn(hash, char16_t(c));
        }
        j += units;
        const quint8 flags = words.flagsOf(hash, QStringView(buffer, length));
        if (flags & Headwords::Word)
            best = int(j - i);
        if (!(flags & Headwords::Prefix))
            break;
    }
    return best;
}

bool anyFolds(QStringView text, qsizetype i, qsizetype end, const Headwords& words) {
    for (qsizetype j = i; j < end;) {
        int units = 1;
        const char32_t c = codePointAt(text, j, &units);
        if (words.fold(c) != c)
            return true;
        j += units;
    }
    return false;
}

} // namespace

std::vector<Piece> segment(QStringView text, const Headwords& words) {
    std::vector<Piece> pieces;
    pieces.reserve(std::size_t(text.size() / 2 + 1));
    const bool folds = words.hasFolds();
    auto add = [&](qsizetype start, qsizetype length, Kind kind, bool folded = false) {
        if (kind == Kind::Other && !pieces.empty() && pieces.back().kind == Kind::Other &&
            pieces.back().start + pieces.back().length == start) {
            pieces.back().length += int(length);
            return;
        }
        pieces.push_back({int(start), int(length), kind, folded});
    };
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        int units = 1;
        const char32_t c = codePointAt(text, i, &units);
        if (isIdeograph(c)) {
            qsizetype runEnd = i + units;
            while (runEnd < size) {
                int u = 1;
                if (!isIdeograph(codePointAt(text, runEnd, &u)))
                    break;
                runEnd += u;
            }
            const bool foldRun = folds && anyFolds(text, i, runEnd, words);
            while (i < runEnd) {
                int length = longestAt(text, i, runEnd, words, false);
                bool folded = false;
                if (foldRun) {
                    const int viaFolds = longestAt(text, i, runEnd, words, true);
                    if (viaFolds > length) {
                        length = viaFolds;
                        folded = true;
                    }
                }
                if (length > 0) {
                    add(i, length, Kind::Word, folded);
                    i += length;
                } else {
                    int u = 1;
                    codePointAt(text, i, &u);
                    add(i, u, Kind::Unknown);
                    i += u;
                }
            }
        } else if (isLatinLetter(c)) {
            qsizetype j = i + units;
            while (j < size) {
                int u = 1;
                const char32_t d = codePointAt(text, j, &u);
                if (isLatinLetter(d)) {
                    j += u;
                    continue;
                }
                int v = 1;
                if (isJoiner(d) && j + u < size && isLatinLetter(codePointAt(text, j + u, &v))) {
                    j += u + v;
                    continue;
                }
                break;
            }
            add(i, j - i, Kind::Latin);
            i = j;
        } else if (isDigit(c)) {
            qsizetype j = i + 1;
            while (j < size) {
                const char32_t d = text[j].unicode();
                if (isDigit(d))
                    ++j;
                else if (isNumberJoiner(d) && j + 1 < size && isDigit(text[j + 1].unicode()))
                    j += 2;
                else
                    break;
            }
            add(i, j - i, Kind::Number);
            i = j;
        } else if (isBreak(c)) {
            const qsizetype length = (c == '\r' && i + 1 < size && text[i + 1] == QLatin1Char('\n')) ? 2 : 1;
            add(i, length, Kind::Break);
            i += length;
        } else if (QChar::isSpace(c)) {
            qsizetype j = i + 1;
            while (j < size && !isBreak(text[j].unicode()) && text[j].isSpace())
                ++j;
            add(i, j - i, Kind::Space);
            i = j;
        } else {
            add(i, units, Kind::Other);
            i += units;
        }
    }
    return pieces;
}

QString keyOf(QStringView text, const Piece& piece, const Headwords& words) {
    const QStringView part = text.mid(piece.start, piece.length);
    return piece.folded ? words.folded(part) : part.toString();
}

} // namespace mozhi::segment
