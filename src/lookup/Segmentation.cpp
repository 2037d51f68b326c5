#include "lookup/Segmentation.h"

#include "lookup/InputForms.h"
#include "store/DatabaseError.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <string_view>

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

// A slot of the table holds the low half of its key's hash above the entry's index + 1, so that a
// probe passes over other keys without reading their entries.
quint32 Headwords::find(quint64 hash, QStringView key) const {
    const std::size_t mask = m_table.size() - 1;
    const auto low = quint32(hash);
    for (std::size_t at = std::size_t(hash >> 32) & mask;; at = (at + 1) & mask) {
        const quint64 tagged = m_table[at];
        const auto slot = quint32(tagged);
        if (slot == 0)
            return 0;
        if (quint32(tagged >> 32) != low)
            continue;
        const Entry& e = m_entries[slot - 1];
        if (e.keyLength == key.size() && std::equal(key.begin(), key.end(), m_keys.begin() + e.key,
                                                    [](QChar a, char16_t b) { return a.unicode() == b; }))
            return slot;
    }
}

void Headwords::grow() {
    std::vector<quint64> table(m_table.size() * 2, 0);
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
        table[at] = (quint64(e.hash) << 32) | (i + 1);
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
    m_table[at] = (quint64(e.hash) << 32) | quint32(m_entries.size());
    return quint32(m_entries.size());
}

namespace {

// The marks that may stand inside a saying of two clauses.
bool isClauseMark(char16_t u) {
    return u == u'，' || u == u',' || u == u'、' || u == u'；';
}

} // namespace

void Headwords::add(QStringView word, QStringView pinyin, quint32 count) {
    if (word.isEmpty() || word.size() > kLongestKey)
        return;
    qsizetype firstMark = -1;
    for (qsizetype i = 0; i < word.size();) {
        int units = 1;
        if (!isIdeograph(codePointAt(word, i, &units))) {
            // A clause mark between ideographs; anything else is no text's word.
            if (!isClauseMark(word[i].unicode()) || i == 0 || i + 1 == word.size() ||
                isClauseMark(word[i + 1].unicode()))
                return;
            if (firstMark < 0)
                firstMark = i;
        }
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
            if (!(e.flags & Word)) {
                ++m_words;
                if (firstMark > 0) {
                    m_phrases[word.left(firstMark).toString()].append(word.mid(firstMark).toString());
                    m_longestClause = std::max(m_longestClause, int(firstMark));
                }
            }
            e.flags |= Word;
            e.count = std::max(e.count, count);
            const QStringView reading = pinyin.trimmed();
            if (e.readingLength == 0 && !reading.isEmpty()) {
                e.reading = quint32(m_readings.size());
                e.readingLength = quint16(std::min<qsizetype>(reading.size(), 0xFFFF));
                m_readings += reading.left(e.readingLength);
            }
        }
    }
}

qsizetype Headwords::addWordList(const QByteArray& text) {
    qsizetype added = 0;
    double total = 0;
    const char* p = text.constData();
    const char* const end = p + text.size();
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        if (!lineEnd)
            lineEnd = end;
        const char* space = static_cast<const char*>(std::memchr(p, ' ', std::size_t(lineEnd - p)));
        if (space && space > p) {
            const char* digits = space + 1;
            quint64 count = 0;
            while (digits < lineEnd && *digits >= '0' && *digits <= '9' && count < 0xFFFFFFFFull)
                count = count * 10 + quint64(*digits++ - '0');
            count = std::min<quint64>(count, 0xFFFFFFFFull);
            const QString word = QString::fromUtf8(p, space - p);
            add(word, {}, quint32(count));
            total += double(count);
            ++added;
        }
        p = lineEnd + 1;
    }
    m_totalCount += total;
    m_logTotal = m_totalCount > 0 ? std::log(m_totalCount) : 0;
    return added;
}

bool Headwords::setUnknownWordModel(const QByteArray& text) {
    constexpr float kNever = -3.14e30f;
    auto state = [](QByteArrayView s) -> int {
        static constexpr char kStates[] = "BMES";
        return s.size() == 1 ? int(std::string_view(kStates).find(s[0])) : -1;
    };
    std::fill(std::begin(m_start), std::end(m_start), kNever);
    for (auto& row : m_trans)
        std::fill(std::begin(row), std::end(row), kNever);
    QHash<char32_t, std::array<float, 4>> emissions;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.trimmed().split('\t');
        bool ok = false;
        if (f.size() == 3 && f[0] == "start" && state(f[1]) >= 0) {
            m_start[state(f[1])] = f[2].toFloat(&ok);
        } else if (f.size() == 4 && f[0] == "trans" && state(f[1]) >= 0 && state(f[2]) >= 0) {
            m_trans[state(f[1])][state(f[2])] = f[3].toFloat(&ok);
        } else if (f.size() == 4 && f[0] == "emit" && state(f[1]) >= 0) {
            const QList<uint> c = QString::fromUtf8(f[2]).toUcs4();
            if (c.size() != 1)
                continue;
            auto it = emissions.find(c[0]);
            if (it == emissions.end())
                it = emissions.insert(c[0], {kNever, kNever, kNever, kNever});
            (*it)[std::size_t(state(f[1]))] = f[3].toFloat(&ok);
        }
    }
    m_emit = std::move(emissions);
    return !m_emit.empty();
}

std::vector<int> Headwords::cutUnknown(const std::vector<char32_t>& characters) const {
    enum { B, M, E, S };
    constexpr float kNever = -3.14e30f;
    const std::size_t n = characters.size();
    std::vector<int> lengths;
    if (n == 0)
        return lengths;
    if (m_emit.empty() || n == 1) {
        lengths.assign(n, 1);
        return lengths;
    }
    // Which state may come before each: a word begins after one ended or stood alone.
    static constexpr int kBefore[4][2] = {{E, S}, {M, B}, {B, M}, {S, E}};
    std::vector<std::array<float, 4>> score(n);
    std::vector<std::array<quint8, 4>> from(n);
    auto emitOf = [&](char32_t c) {
        const auto it = m_emit.constFind(c);
        return it == m_emit.cend() ? std::array<float, 4>{kNever, kNever, kNever, kNever} : *it;
    };
    std::array<float, 4> e = emitOf(characters[0]);
    for (int s = 0; s < 4; ++s)
        score[0][s] = m_start[s] + e[s];
    for (std::size_t t = 1; t < n; ++t) {
        e = emitOf(characters[t]);
        for (int s = 0; s < 4; ++s) {
            float best = -std::numeric_limits<float>::infinity();
            quint8 arg = quint8(kBefore[s][0]);
            for (int k : kBefore[s]) {
                const float v = score[t - 1][k] + m_trans[k][s];
                if (v > best) {
                    best = v;
                    arg = quint8(k);
                }
            }
            score[t][s] = best + e[s];
            from[t][s] = arg;
        }
    }
    int state = score[n - 1][E] >= score[n - 1][S] ? E : S;
    std::vector<quint8> path(n);
    for (std::size_t t = n; t-- > 0;) {
        path[t] = quint8(state);
        state = from[t][state];
    }
    int length = 0;
    for (std::size_t t = 0; t < n; ++t) {
        ++length;
        if (path[t] == E || path[t] == S || t + 1 == n) {
            lengths.push_back(length);
            length = 0;
        }
    }
    return lengths;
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
    m_otherFolds.insert(from, to);
    m_bmpToOther = m_bmpToOther || !QChar::requiresSurrogates(from);
}

bool Headwords::hasFolds() const {
    return !m_bmpFolds.empty() || !m_otherFolds.empty();
}

char32_t Headwords::fold(char32_t c) const {
    if (c < 0x10000) {
        if (!m_bmpFolds.empty() && m_bmpFolds[c] != 0)
            return m_bmpFolds[c];
        if (!m_bmpToOther)
            return c;
    }
    return m_otherFolds.isEmpty() ? c : m_otherFolds.value(c, c);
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

Headwords::Found Headwords::found(quint64 hash, QStringView key) const {
    const quint32 slot = find(hash, key);
    if (!slot)
        return {};
    const Entry& e = m_entries[slot - 1];
    return {e.flags, e.count};
}

quint32 Headwords::slotOf(QStringView word) const {
    if (word.isEmpty())
        return 0;
    quint64 hash = hashStart();
    for (QChar u : word)
        hash = hashOn(hash, u.unicode());
    return find(hash, word);
}

const Headwords::Entry* Headwords::wordEntry(QStringView word) const {
    const quint32 slot = slotOf(word);
    return slot && (m_entries[slot - 1].flags & Word) ? &m_entries[slot - 1] : nullptr;
}

void Headwords::addFixedReading(QStringView word, QStringView pinyin, bool settled) {
    add(word, pinyin);
    if (const Entry* e = wordEntry(word))
        m_entries[std::size_t(e - m_entries.data())].flags |= settled ? (Fixed | Settled) : Fixed;
}

bool Headwords::isSettled(QStringView word) const {
    const Entry* e = wordEntry(word);
    return e && (e->flags & Settled);
}

bool Headwords::isFixed(QStringView word) const {
    const Entry* e = wordEntry(word);
    return e && (e->flags & Fixed);
}

quint32 Headwords::countOf(QStringView word) const {
    const Entry* e = wordEntry(word);
    return e ? e->count : 0;
}

bool Headwords::contains(QStringView word) const {
    return wordEntry(word) != nullptr;
}

QString Headwords::pinyinOf(QStringView word) const {
    const quint32 slot = slotOf(word);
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
    const QString language = QDir(Catalogue::folder()).filePath(QStringLiteral("language"));
    if (QFileInfo(language).isDir())
        s.language = language;
    return s;
}

namespace {

// A file of the language folder; empty, and said once in the log, when it cannot be read.
QByteArray languageFile(const QString& folder, const char* name) {
    QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSegment) << "language folder:" << file.fileName() << "cannot be read:" << file.errorString();
        return {};
    }
    return file.readAll();
}

} // namespace

// ---- the snapshot -----------------------------------------------------------------------------

namespace {

// The snapshot's first bytes, its version last: a change to what load() reads from the files, or
// to how the headwords lie in memory, takes the next version, so an older snapshot is passed over.
constexpr char kSnapshotMagic[8] = {'M', 'Z', 'H', 'W', 'O', 'R', 'D', '3'};
const char* const kLanguageFiles[] = {"words.txt", "hmm.txt", "classical.txt", "readings.txt"};

QString snapshotPath(const QString& language) {
    return QDir(language).filePath(QStringLiteral("headwords.bin"));
}

template <typename T> void writeVector(QDataStream& out, const std::vector<T>& v) {
    out << quint64(v.size());
    out.writeRawData(reinterpret_cast<const char*>(v.data()), int(v.size() * sizeof(T)));
}

template <typename T> bool readVector(QDataStream& in, std::vector<T>& v, quint64 limit) {
    quint64 n = 0;
    in >> n;
    if (in.status() != QDataStream::Ok || n > limit)
        return false;
    v.resize(std::size_t(n));
    const qint64 bytes = qint64(n * sizeof(T));
    return in.readRawData(reinterpret_cast<char*>(v.data()), int(bytes)) == bytes;
}

} // namespace

QByteArray Headwords::signatureOf(const Sources& from) {
    // The files the headwords come from, by name, size and time: any of them rebuilt makes
    // another signature.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(kSnapshotMagic, sizeof kSnapshotMagic));
    auto add = [&](const QString& path) {
        const QFileInfo info(path);
        hash.addData(QFileInfo(path).fileName().toUtf8());
        hash.addData(QByteArray::number(info.exists() ? info.size() : -1));
        hash.addData(QByteArray::number(info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0));
    };
    for (const char* file : kFiles) {
        const auto it = std::find(from.names.begin(), from.names.end(), QString::fromLatin1(file));
        add(it == from.names.end() ? QString() : Catalogue::path(*it));
    }
    for (const char* file : kLanguageFiles)
        add(from.language.isEmpty() ? QString() : QDir(from.language).filePath(QString::fromLatin1(file)));
    return hash.result();
}

bool Headwords::save(QIODevice& to, const QByteArray& signature) const {
    QDataStream out(&to);
    out.setVersion(QDataStream::Qt_6_4);
    out.writeRawData(kSnapshotMagic, sizeof kSnapshotMagic);
    out << signature;
    writeVector(out, m_entries);
    writeVector(out, m_table);
    writeVector(out, m_keys);
    out << m_readings;
    writeVector(out, m_bmpFolds);
    out << m_otherFolds << m_bmpToOther << qint64(m_words) << m_totalCount << m_logTotal << m_phrases
        << qint32(m_longestClause);
    for (float f : m_start)
        out << f;
    for (const auto& row : m_trans)
        for (float f : row)
            out << f;
    out << quint32(m_emit.size());
    for (auto it = m_emit.cbegin(); it != m_emit.cend(); ++it)
        out << quint32(it.key()) << it.value()[0] << it.value()[1] << it.value()[2] << it.value()[3];
    return out.status() == QDataStream::Ok;
}

std::optional<Headwords> Headwords::restore(QIODevice& from, const QByteArray& signature) {
    QDataStream in(&from);
    in.setVersion(QDataStream::Qt_6_4);
    char magic[sizeof kSnapshotMagic];
    QByteArray stored;
    if (in.readRawData(magic, sizeof magic) != sizeof magic || !std::equal(magic, magic + sizeof magic, kSnapshotMagic))
        return std::nullopt;
    in >> stored;
    if (stored != signature)
        return std::nullopt;
    // Sizes far beyond any dictionary's mean a damaged file, not an allocation to try.
    constexpr quint64 kLimit = quint64(1) << 28;
    Headwords w;
    qint64 words = 0;
    qint32 longestClause = 0;
    if (!readVector(in, w.m_entries, kLimit) || !readVector(in, w.m_table, kLimit) || !readVector(in, w.m_keys, kLimit))
        return std::nullopt;
    in >> w.m_readings;
    if (!readVector(in, w.m_bmpFolds, 0x10000))
        return std::nullopt;
    in >> w.m_otherFolds >> w.m_bmpToOther >> words >> w.m_totalCount >> w.m_logTotal >> w.m_phrases >> longestClause;
    for (float& f : w.m_start)
        in >> f;
    for (auto& row : w.m_trans)
        for (float& f : row)
            in >> f;
    quint32 emitted = 0;
    in >> emitted;
    for (quint32 i = 0; i < emitted && in.status() == QDataStream::Ok && i < kLimit; ++i) {
        quint32 c = 0;
        std::array<float, 4> p{};
        in >> c >> p[0] >> p[1] >> p[2] >> p[3];
        w.m_emit.insert(c, p);
    }
    w.m_words = words;
    w.m_longestClause = longestClause;
    // The table must be a power of two that every entry's key lies within.
    const std::size_t size = w.m_table.size();
    if (in.status() != QDataStream::Ok || size == 0 || (size & (size - 1)) != 0 || w.m_entries.size() * 2 > size)
        return std::nullopt;
    for (const Entry& e : w.m_entries)
        if (std::size_t(e.key) + e.keyLength > w.m_keys.size() ||
            std::size_t(e.reading) + e.readingLength > std::size_t(w.m_readings.size()))
            return std::nullopt;
    for (quint64 tagged : w.m_table)
        if (quint32(tagged) > w.m_entries.size())
            return std::nullopt;
    return w;
}

bool Headwords::snapshotCurrent(const Sources& from) {
    QFile file(from.language.isEmpty() ? QString() : snapshotPath(from.language));
    return file.open(QIODevice::ReadOnly) && restore(file, signatureOf(from)).has_value();
}

QString Headwords::writeSnapshot(const Sources& from) {
    if (from.language.isEmpty())
        return QStringLiteral("no language folder");
    const Headwords words = fromFiles(from);
    QSaveFile file(snapshotPath(from.language));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!words.save(file, signatureOf(from))) {
        file.cancelWriting();
        return QStringLiteral("the snapshot could not be written");
    }
    return file.commit() ? QString() : file.errorString();
}

Headwords Headwords::load(const Sources& from) {
    if (!from.language.isEmpty()) {
        QFile file(snapshotPath(from.language));
        if (file.open(QIODevice::ReadOnly)) {
            if (std::optional<Headwords> words = restore(file, signatureOf(from)))
                return std::move(*words);
            qCInfo(lcSegment) << "headwords: the snapshot" << file.fileName()
                              << "was made from other files; reading the files";
        }
    }
    return fromFiles(from);
}

Headwords Headwords::fromFiles(const Sources& from) {
    Headwords words;
    if (from.language.isEmpty()) {
        qCWarning(lcSegment) << "no language folder: words are cut by the dictionaries' headwords alone";
    } else {
        // The word list and its counts, then the readings of words whose characters have several.
        if (words.addWordList(languageFile(from.language, "words.txt")) == 0)
            qCWarning(lcSegment) << "language folder: no word list; words are cut by the dictionaries' headwords";
        if (!words.setUnknownWordModel(languageFile(from.language, "hmm.txt")))
            qCWarning(lcSegment) << "language folder: no model of unknown words; such characters stay alone";
        // The classical readings first: a word's first reading stays.
        for (const char* file : {"classical.txt", "readings.txt"}) {
            const bool settled = std::strcmp(file, "classical.txt") == 0;
            for (const QByteArray& line : languageFile(from.language, file).split('\n')) {
                const qsizetype tab = line.indexOf('\t');
                if (tab > 0)
                    words.addFixedReading(QString::fromUtf8(line.left(tab)),
                                          QString::fromUtf8(line.mid(tab + 1).trimmed()), settled);
            }
        }
    }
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

// Longer runs are cut in blocks of this many characters, so that the work for a text without
// breaks stays bounded; a word across a block's edge is cut there.
constexpr int kLongestRun = 4096;
// ln(10^6): the least corpus size the weights assume.
constexpr double kLeastLogTotal = 13.815510557964274;

struct Character {
    int start; // in units of the text
    int units;
    char32_t c;
    char32_t folded;
};

struct Step {
    double weight = 0; // the log-probability of the best path from here to the run's end
    int next = 0;      // where the step's word ends, in characters
    bool folded = false;
    bool word = false; // a headword (a character alone may be none)
};

// The headwords that begin at character k, each with its end and its count, matched as written
// or, with fold, through the folded characters.
template <typename Take>
void wordsAt(const std::vector<Character>& run, std::size_t k, const Headwords& words, bool fold, Take&& take) {
    char16_t buffer[kLongestKey + 2];
    int length = 0;
    quint64 hash = Headwords::hashStart();
    for (std::size_t j = k; j < run.size(); ++j) {
        const char32_t c = fold ? run[j].folded : run[j].c;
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
        const Headwords::Found f = words.found(hash, QStringView(buffer, length));
        if (f.flags & Headwords::Word)
            take(j + 1, f.count);
        if (!(f.flags & Headwords::Prefix))
            break;
    }
}

// Cuts run[from, to) along the likeliest path and adds its pieces. With open (a run that goes on
// past to), the pieces near the end are left for the next block, which reads them with what
// follows: returns where the pieces added end, an index into run (to when all were).
template <typename Add>
std::size_t cutRun(const std::vector<Character>& run, std::size_t from, std::size_t to, const Headwords& words,
                   bool folds, Add&& add, bool open = false) {
    const std::size_t n = to - from;
    if (n == 0)
        return to;
    std::vector<Character> part(run.begin() + std::ptrdiff_t(from), run.begin() + std::ptrdiff_t(to));
    // Without a word list (or with a small one) the weights still favour fewer, longer words.
    const double logTotal = std::max(words.logTotal(), kLeastLogTotal);
    const double logDictionary = 0; // ln 1: as a word of the list written once
    // A character alone weighs by its own count (one when no headword holds it). A headword of the
    // dictionaries that the list lacks weighs as a rare word of the list: it wins over rare
    // characters one by one (魑魅), not over common ones or common words (中的 is 中 and 的,
    // 前明月 is 前 and 明月). Without a list the fewest headwords win.
    std::vector<Step> steps(n + 1);
    for (std::size_t k = n; k-- > 0;) {
        Step best;
        best.weight = -std::numeric_limits<double>::infinity();
        auto consider = [&](std::size_t end, quint32 count, bool folded) {
            const double own = count ? std::log(double(count)) - logTotal : logDictionary - logTotal;
            const double w = own + steps[end].weight;
            if (w > best.weight) {
                best = {w, int(end), folded, true};
            }
        };
        wordsAt(part, k, words, false, [&](std::size_t end, quint32 count) { consider(end, count, false); });
        if (folds)
            wordsAt(part, k, words, true, [&](std::size_t end, quint32 count) { consider(end, count, true); });
        if (!best.word) // a character no headword holds
            best = {-logTotal + steps[k + 1].weight, int(k + 1), false, false};
        steps[k] = best;
    }
    // Characters left alone next to each other are read again by the model of unknown words,
    // unless together they are a word of the list.
    std::size_t alone = 0; // where the characters left alone begin
    std::size_t aloneCount = 0;
    auto flush = [&](std::size_t end) {
        if (aloneCount == 0)
            return;
        if (aloneCount > 1 && words.hasUnknownWordModel()) {
            std::vector<char32_t> cs;
            cs.reserve(aloneCount);
            for (std::size_t j = alone; j < end; j = std::size_t(steps[j].next))
                cs.push_back(part[j].c);
            const std::vector<int> lengths = words.cutUnknown(cs);
            std::size_t j = alone;
            for (int length : lengths) {
                if (length == 1) {
                    const Step& s = steps[j];
                    add(part[j].start, part[j].units, s.word ? Kind::Word : Kind::Unknown, s.folded);
                } else {
                    const int start = part[j].start;
                    const Character& last = part[j + std::size_t(length) - 1];
                    add(start, last.start + last.units - start, Kind::Word, false);
                }
                j += std::size_t(length);
            }
        } else {
            for (std::size_t j = alone; j < end; ++j)
                add(part[j].start, part[j].units, steps[j].word ? Kind::Word : Kind::Unknown, steps[j].folded);
        }
        aloneCount = 0;
    };
    for (std::size_t k = 0; k < n;) {
        if (open && k + std::size_t(kLongestKey) >= n) {
            flush(k);
            return from + k;
        }
        const Step& s = steps[k];
        const std::size_t next = std::size_t(s.next);
        if (next == k + 1) {
            if (aloneCount == 0)
                alone = k;
            ++aloneCount;
        } else {
            flush(k);
            const Character& last = part[next - 1];
            add(part[k].start, last.start + last.units - part[k].start, Kind::Word, s.folded);
        }
        k = next;
    }
    flush(n);
    return to;
}

// The saying with a comma inside that begins in run and goes on past runEnd: where it begins (an
// index into run) and where it ends in the text; {-1, 0} when none does.
std::pair<int, qsizetype> phraseAcross(QStringView text, const std::vector<Character>& run, qsizetype runEnd,
                                       const Headwords& words) {
    if (words.phrases().isEmpty() || runEnd >= text.size() || !isClauseMark(text[runEnd].unicode()))
        return {-1, 0};
    for (std::size_t k = 0; k < run.size(); ++k) {
        if (runEnd - run[k].start > words.longestClause())
            continue;
        const auto it = words.phrases().constFind(text.mid(run[k].start, runEnd - run[k].start).toString());
        if (it == words.phrases().cend())
            continue;
        for (const QString& rest : *it)
            if (text.mid(runEnd).startsWith(rest))
                return {int(k), runEnd + rest.size()};
    }
    return {-1, 0};
}

} // namespace

std::vector<Piece> segment(QStringView text, const Headwords& words) {
    std::vector<Piece> pieces;
    pieces.reserve(std::size_t(text.size() / 2 + 1));
    const bool folds = words.hasFolds();
    // Other text goes together while it is one mark repeated (……, ——, ！！) or letters of
    // another script (kana, hangul); each other mark is a piece of its own, as a reader counts
    // them: "）。" is two.
    auto add = [&](qsizetype start, qsizetype length, Kind kind, bool folded = false) {
        if (kind == Kind::Other && !pieces.empty() && pieces.back().kind == Kind::Other &&
            pieces.back().start + pieces.back().length == start) {
            int u = 1, v = 1;
            const char32_t c = codePointAt(text, start, &u);
            const char32_t before =
                codePointAt(text,
                            start - (QChar::isLowSurrogate(text[start - 1].unicode()) && start >= 2 &&
                                             QChar::isHighSurrogate(text[start - 2].unicode())
                                         ? 2
                                         : 1),
                            &v);
            if (c == before || (QChar::isLetter(c) && QChar::isLetter(before))) {
                pieces.back().length += int(length);
                return;
            }
        }
        pieces.push_back({int(start), int(length), kind, folded});
    };
    std::vector<Character> run;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        int units = 1;
        const char32_t c = codePointAt(text, i, &units);
        if (isIdeograph(c)) {
            run.clear();
            qsizetype runEnd = i;
            bool anyFold = false;
            while (runEnd < size && run.size() < std::size_t(kLongestRun)) {
                int u = 1;
                const char32_t d = codePointAt(text, runEnd, &u);
                if (!isIdeograph(d))
                    break;
                const char32_t f = folds ? words.fold(d) : d;
                anyFold = anyFold || f != d;
                run.push_back({int(runEnd), u, d, f});
                runEnd += u;
            }
            const auto [phraseStart, phraseEnd] = phraseAcross(text, run, runEnd, words);
            if (phraseStart >= 0) {
                cutRun(run, 0, std::size_t(phraseStart), words, anyFold, add);
                add(run[std::size_t(phraseStart)].start, phraseEnd - run[std::size_t(phraseStart)].start, Kind::Word);
                i = phraseEnd;
            } else {
                // A block that stops short of the run's end leaves its last words to the next.
                const bool open = run.size() == std::size_t(kLongestRun) && runEnd < size;
                const std::size_t done = cutRun(run, 0, run.size(), words, anyFold, add, open);
                i = done < run.size() ? run[done].start : runEnd;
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
            if (j < size && (text[j] == u'%' || text[j] == u'％' || text[j] == u'‰'))
                ++j; // a percentage is one number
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
