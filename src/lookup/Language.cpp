/*
 * Turns text into toned pinyin: cut() splits it into pieces, readings() gives the pieces their
 * syllables, and read() does both in turn. Within readings() the word entries give each character
 * a first syllable, the polyphone model may replace it, and the rules for 地 and then for 一 and 不
 * work on what the neighbours have become, so the order of these steps matters. In between, a
 * syllable is letters with v for ü and a tone digit, "lv4"; marked() turns that into tone marks.
 * One engine is shared under a mutex and rebuilt when the headwords change.
 */
#include "lookup/Language.h"

#include "lookup/InputForms.h"
#include "lookup/Polyphones.h"
#include "store/Catalogue.h"

#include <QDir>
#include <QHash>
#include <QLoggingCategory>
#include <algorithm>
#include <mutex>

namespace mozhi::language {

namespace {

Q_LOGGING_CATEGORY(lcLanguage, "mozhi.language")

bool isStop(char16_t u) {
    // Commas and the ASCII full stop do not end a sentence, so the model sees across clauses.
    switch (u) {
    case u'。':
    case u'！':
    case u'？':
    case u'；':
    case u'!':
    case u'?':
    case u';':
    case u'\n':
    case u'\r':
    case u'…':
    case u'．':
        return true;
    default:
        return false;
    }
}

// The model reads a sentence; a very long one is read in a window of this many units around the
// characters asked for.
constexpr int kLongestSentence = 160;

// How sure the polyphone model must be to read a character otherwise than its word's entry does.
// The entries' readings are right more often than the model where the model hesitates, and wrong
// where it is sure (their neutral tones, readings copied from a character's first): on the CPP
// dev split the entries alone read 96.8 %, the model alone 97.3 %, this combination 97.6 %.
constexpr float kOverWord = 0.98f;

// The marked forms of a, e, i, o, u, ü for tones 1–4.
const char16_t* marksOf(char letter) {
    // Four forms, indexed by tone − 1, so tone 5 must not get here. markedSyllable() checks that
    // and picks only letters listed here, so it never indexes the null.
    switch (letter) {
    case 'a':
        return u"āáǎà";
    case 'e':
        return u"ēéěè";
    case 'i':
        return u"īíǐì";
    case 'o':
        return u"ōóǒò";
    case 'u':
        return u"ūúǔù";
    case 'v':
        return u"ǖǘǚǜ";
    case 'n':
        return u"ńńňǹ";
    case 'm':
        return u"ḿḿḿḿ";
    default:
        return nullptr;
    }
}

// "hao3" marks the a, "lv4" its last vowel, giving "lǜ". Anything but lower-case letters with one
// final digit 1–5 comes back unchanged; tone 5 loses its digit and gets no mark.
QString markedSyllable(QStringView syllable) {
    if (syllable.size() < 2 || syllable.back() < u'1' || syllable.back() > u'5')
        return syllable.toString();
    const int tone = syllable.back().unicode() - u'0';
    QString letters = syllable.chopped(1).toString();
    for (QChar ch : letters)
        if (ch < u'a' || ch > u'z')
            return syllable.toString();
    // a or e takes the mark; in "ou" the o; else the last vowel.
    qsizetype at = letters.indexOf(QLatin1Char('a'));
    if (at < 0)
        at = letters.indexOf(QLatin1Char('e'));
    if (at < 0)
        at = letters.indexOf(QLatin1String("ou"));
    // Searching from the end puts the mark of "gui4" on the i and that of "liu2" on the u.
    if (at < 0)
        for (qsizetype i = letters.size(); i-- > 0;)
            if (QStringView(u"iouv").contains(letters[i])) {
                at = i;
                break;
            }
    // Syllables without a vowel carry the mark on their first letter: "ng2" becomes "ńg".
    if (at < 0 && (letters == QLatin1String("n") || letters == QLatin1String("ng") || letters == QLatin1String("m")))
        at = 0;
    QString out = letters;
    if (at >= 0 && tone >= 1 && tone <= 4)
        out[at] = QChar(marksOf(char(letters[at].unicode()))[tone - 1]);
    // Done after marking, when a v that took the mark is already ǖ–ǜ; only an unmarked one is
    // left, as in "lve4", "lüè".
    out.replace(QLatin1Char('v'), QChar(u'ü'));
    return out;
}

} // namespace

// Letters gather until a digit or a separator closes the syllable; a tone mark is remembered until
// then. "zhōng guó" gives zhong1, guo2, and "de" without a tone de5. A mark does not close a
// syllable, so marked pinyin needs its separators: "zhōngguó" is one syllable here. Callers
// therefore compare the number of syllables with the number of characters.
QStringList numberedSyllables(QStringView pinyin) {
    QStringList out;
    QString letters;
    int tone = 0;
    auto finish = [&] {
        if (!letters.isEmpty())
            out << letters + QChar(u'0' + (tone ? tone : 5));
        letters.clear();
        tone = 0;
    };
    for (qsizetype i = 0; i < pinyin.size(); ++i) {
        const char16_t u = pinyin[i].toLower().unicode();
        if (u >= 'a' && u <= 'z') {
            // "u:" stands for ü. The colon is skipped here, or it would close "lu:4" as lu5 before
            // the digit is reached.
            if (u == 'u' && i + 1 < pinyin.size() && pinyin[i + 1] == u':') {
                letters += QLatin1Char('v');
                ++i;
            } else {
                letters += QChar(u);
            }
            continue;
        }
        if (u >= '1' && u <= '5') {
            if (!letters.isEmpty())
                tone = u - '0';
            finish();
            continue;
        }
        // Combining marks after a plain vowel (decomposed text).
        if (u >= 0x0300 && u <= 0x030C) {
            // The diaeresis lies in this range too and keeps the tone as it is: u, U+0308, U+030C
            // gives v with tone 3.
            tone = u == 0x0304 ? 1 : u == 0x0301 ? 2 : u == 0x030C ? 3 : u == 0x0300 ? 4 : tone;
            if (u == 0x0308 && !letters.isEmpty() && letters.back() == QLatin1Char('u'))
                letters.back() = QLatin1Char('v');
            continue;
        }
        if (const std::optional<forms::MarkedLetter> m = forms::markedLetter(u)) {
            letters += QLatin1Char(m->letter);
            // An unmarked ü comes with tone 0, which must not clear a tone read earlier in the
            // syllable.
            if (m->tone)
                tone = m->tone;
            continue;
        }
        finish(); // a blank, an apostrophe, a hyphen or anything else ends a syllable
    }
    finish();
    return out;
}

QString marked(QStringView numbered) {
    QString out;
    out.reserve(numbered.size());
    qsizetype from = 0;
    // Runs one past the end so that the last syllable is written as well. Blanks are kept one for
    // one, since an empty stretch between two of them marks as empty.
    for (qsizetype i = 0; i <= numbered.size(); ++i) {
        if (i < numbered.size() && numbered[i] != u' ')
            continue;
        out += markedSyllable(numbered.mid(from, i - from));
        if (i < numbered.size())
            out += QLatin1Char(' ');
        from = i + 1;
    }
    return out;
}

// The headwords must not be null, as cut() dereferences them. The model may be: the entries'
// readings then stand, but for the rules on 地, 一 and 不.
Engine::Engine(std::shared_ptr<const segment::Headwords> words, std::shared_ptr<const polyphone::Model> model)
    : m_words(std::move(words)), m_model(std::move(model)) {
    // The model's readings as this engine writes them ("lu:4" → "lv4"), once.
    if (m_model)
        for (const QString& reading : m_model->classes())
            m_modelReadings.insert(reading, numberedSyllables(reading).value(0));
}

Engine::~Engine() = default;

std::vector<segment::Piece> Engine::cut(QStringView text) const {
    return segment::segment(text, *m_words);
}

// The reading before the model is asked. A word of several characters takes its entry's pinyin if
// that has one syllable for each; otherwise each character takes the first syllable of its own
// entry, else the model's first reading, else an empty string. There is thus one syllable per
// ideograph, which readings() relies on when it counts them off. A bit set in fixed keeps the
// model from that character.
Engine::Base Engine::baseReading(QStringView text, const segment::Piece& piece) const {
    const QString key = segment::keyOf(text, piece, *m_words);
    QList<uint> characters;
    for (uint c : key.toUcs4())
        if (segment::isIdeograph(c))
            characters << c;
    Base out;
    bool whole = false;
    if (piece.kind == segment::Kind::Word && characters.size() > 1) {
        QStringList syllables = numberedSyllables(m_words->pinyinOf(key));
        if (syllables.size() == characters.size()) {
            out.syllables = std::move(syllables);
            out.wordReading = whole = true;
            if (m_words->isSettled(key))
                out.fixed = ~quint32(0);
        }
    }
    if (!whole)
        for (uint c : characters) {
            const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
            QStringList r = numberedSyllables(m_words->pinyinOf(one));
            if (r.isEmpty() && m_model)
                r = numberedSyllables(m_model->readingsOf(c).join(QLatin1Char(' ')));
            out.syllables << (r.isEmpty() ? QString() : r.front());
        }
    // A word of the list of readings inside a longer one settles its characters (行长 in 银行行长).
    if (characters.size() > 2 && !m_words->isFixed(key)) {
        const QString all =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), characters.size());
        if (all.size() == characters.size()) // no characters outside the BMP
            for (qsizetype from = 0; from + 1 < characters.size() && from < 32; ++from)
                for (qsizetype length = std::min<qsizetype>(4, characters.size() - from); length >= 2; --length) {
                    // Longer parts are tried first, from four characters down to two, and the
                    // first that fits ends the search at this start.
                    const QStringView part = QStringView(all).mid(from, length);
                    if (!m_words->isFixed(part))
                        continue;
                    const QStringList syllables = numberedSyllables(m_words->pinyinOf(part));
                    if (syllables.size() != length)
                        continue;
                    // For 行长 in 银行行长, from is 2: syllables 2 and 3 are replaced and bits 2 and 3
                    // set.
                    for (qsizetype i = 0; i < length && from + i < 32; ++i) {
                        out.syllables[from + i] = syllables[i];
                        out.fixed |= quint32(1) << (from + i);
                    }
                    break;
                }
    }
    return out;
}

// The pieces must come in text order, since the steps below take the slots by rising start. Pieces
// that are neither words nor unknown keep an empty string, so the result stays parallel to pieces.
std::vector<QString> Engine::readings(QStringView text, const std::vector<segment::Piece>& pieces,
                                      const Options& options) const {
    std::vector<QString> out(pieces.size());
    // Every character that reads, in order, with its syllable and its piece.
    struct Slot {
        int start;
        char32_t c;
        std::size_t piece;
        bool ask;    // the model decides
        bool inWord; // its word's reading gives it
        QString syllable;
    };
    std::vector<Slot> chars;
    chars.reserve(std::size_t(text.size()));
    // A text repeats its words: each is read once (a traditional form apart).
    QHash<QStringView, Base> known;
    Base folded;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const segment::Piece& piece = pieces[p];
        if (piece.kind != segment::Kind::Word && piece.kind != segment::Kind::Unknown)
            continue;
        const Base* base = &folded;
        if (piece.folded) {
            folded = baseReading(text, piece);
        } else {
            const QStringView part = text.mid(piece.start, piece.length);
            auto it = known.find(part);
            if (it == known.end())
                it = known.insert(part, baseReading(text, piece));
            // A pointer into the hash holds only until the next insert, so base is not used beyond
            // this piece.
            base = &*it;
        }
        const bool wordReading = base->wordReading;
        qsizetype k = 0;
        for (qsizetype i = piece.start; i < piece.start + piece.length;) {
            char32_t c = text[i].unicode();
            int units = 1;
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                units = 2;
            }
            if (segment::isIdeograph(c)) {
                const char32_t f = m_words->fold(c);
                // There are 32 bits, and a shift by more than 31 is undefined, so later characters
                // count as not fixed, even in a settled word.
                const bool fixed = k < 32 && (base->fixed & (quint32(1) << k));
                const bool ask = m_model && !fixed && m_model->isPolyphonic(f);
                chars.push_back({int(i), f, p, ask, wordReading, base->syllables.value(k)});
                ++k;
            }
            i += units;
        }
    }
    // The model, once per sentence that holds a character it decides.
    if (m_model) {
        std::size_t s = 0;
        while (s < chars.size()) {
            if (!chars[s].ask) {
                ++s;
                continue;
            }
            // The sentence around slot s.
            qsizetype from = chars[s].start;
            // At most 80 units back, then forward until the window has 160. In a long run without
            // stops, a character at 500 is read in 420 to 580.
            while (from > 0 && !isStop(text[from - 1].unicode()) && chars[s].start - from < kLongestSentence / 2)
                --from;
            qsizetype to = chars[s].start + 1;
            while (to < text.size() && !isStop(text[to].unicode()) && to - from < kLongestSentence)
                ++to;
            // Either end moves out by one unit where it would split a surrogate pair.
            if (to < text.size() && text[to].isLowSurrogate())
                ++to;
            if (from > 0 && text[from].isLowSurrogate())
                --from;
            std::vector<int> positions;
            std::vector<std::size_t> asked;
            std::size_t e = s;
            // Takes all slots from s to the window's end in one call. Characters before s are
            // context only: they were decided in an earlier round or need no decision.
            for (; e < chars.size() && chars[e].start < to; ++e)
                if (chars[e].ask) {
                    positions.push_back(int(chars[e].start - from));
                    asked.push_back(e);
                }
            const auto choices = m_model->predict(text.mid(from, to - from), positions);
            for (std::size_t j = 0; j < asked.size() && j < choices.size(); ++j)
                if (!choices[j].empty()) {
                    // An entry's syllable yields only at 0.98 or more; at 0.95 it stays. A
                    // character without a word reading takes the first choice whatever its
                    // probability. Where the model returns no choice, the syllable from
                    // baseReading() remains.
                    Slot& slot = chars[asked[j]];
                    if (!slot.inWord || choices[j].front().probability >= kOverWord)
                        slot.syllable = m_modelReadings.value(choices[j].front().reading);
                }
            // Slot s itself starts before the window's end, so e is beyond s and the loop
            // advances.
            s = e;
        }
    }
    // 地 after a doubled word (慢慢地, 好好地, 轻轻松松地) marks it as done that way: de.
    for (std::size_t i = 2; i < chars.size(); ++i) {
        // Starts that differ by one mean the characters touch, with no punctuation between. The
        // rule overrides the model and a settled word alike, and works without a model.
        Slot& slot = chars[i];
        if (slot.c == U'地' && slot.syllable != QLatin1String("de5") && chars[i - 1].start == slot.start - 1 &&
            chars[i - 2].start == slot.start - 2 && chars[i - 1].c == chars[i - 2].c)
            slot.syllable = QStringLiteral("de5");
    }
    // 一 and 不 before another syllable, as spoken.
    if (options.sandhi) {
        auto isNumeral = [](char32_t c) {
            return QStringView(u"零〇一二三四五六七八九十百千万亿两第").contains(QChar(char16_t(c)));
        };
        // Going left to right, a character sees the next one's tone before that one changes: in
        // 不一样, 不 meets yi1 and stays bu4, then 一 becomes yi2 before yang4.
        for (std::size_t i = 0; i < chars.size(); ++i) {
            Slot& slot = chars[i];
            if (slot.c != U'一' && slot.c != U'不')
                continue;
            if (i + 1 >= chars.size() || chars[i + 1].start != slot.start + 1)
                continue; // last of its run: its own tone
            const Slot& next = chars[i + 1];
            const QChar nextTone = next.syllable.isEmpty() ? QChar() : next.syllable.back();
            if (slot.c == U'不' && slot.syllable == QLatin1String("bu4")) {
                if (nextTone == u'4')
                    slot.syllable = QStringLiteral("bu2");
            } else if (slot.c == U'一' && slot.syllable == QLatin1String("yi1")) {
                // As a number 一 keeps its first tone, as in 十一, 第一 and 一月. A next character
                // without a syllable leaves it alone too.
                const bool counting = (i > 0 && chars[i - 1].start == slot.start - 1 && isNumeral(chars[i - 1].c)) ||
                                      isNumeral(next.c) || next.c == U'月' || next.c == U'号' || next.c == U'日';
                if (counting || nextTone.isNull())
                    continue;
                // 一次 (ci4) gives yi2, 一天 (tian1) yi4.
                slot.syllable = (nextTone == u'4' || nextTone == u'5') ? QStringLiteral("yi2") : QStringLiteral("yi4");
            }
        }
    }
    // No piece has this index, so the first syllable gets no blank before it; after that, blanks
    // go only between syllables of the same piece.
    std::size_t last = pieces.size();
    for (const Slot& slot : chars) {
        QString& to = out[slot.piece];
        if (slot.piece == last)
            to += QLatin1Char(' ');
        to += slot.syllable;
        last = slot.piece;
    }
    return out;
}

Reading read(const Engine& engine, QStringView text, const Options& options) {
    Reading r;
    r.pieces = engine.cut(text);
    r.syllables = engine.readings(text, r.pieces, options);
    return r;
}

namespace {

// The engine of the headwords segment::shared() holds, which are those of the current folder.
struct SharedState {
    // Guards engine, both when it is replaced and when it is copied out.
    std::mutex mutex;
    std::shared_ptr<const Engine> engine;
};

SharedState& sharedState() {
    static SharedState s;
    return s;
}

} // namespace

// The headwords are compared by pointer, so a newly loaded set brings a new engine. The lock is
// held while the model loads: other callers wait for that engine and do not load a second one.
// Callers that hold an earlier engine keep it alive.
std::shared_ptr<const Engine> shared() {
    std::shared_ptr<const segment::Headwords> words = segment::shared();
    SharedState& s = sharedState();
    std::lock_guard lock(s.mutex);
    if (!s.engine || s.engine->sharedWords() != words) {
        QString problem;
        std::shared_ptr<const polyphone::Model> model =
            polyphone::Model::load(QDir(Catalogue::folder()).filePath(QStringLiteral("language/g2pm")), &problem);
        if (!model)
            qCWarning(lcLanguage) << "no polyphone model:" << problem
                                  << "- characters of several readings read as their words do";
        // Kept even when the model failed to load, so the load is not tried, nor the warning
        // given, again on each call.
        s.engine = std::make_shared<const Engine>(std::move(words), std::move(model));
    }
    return s.engine;
}

// The next shared() loads the model again, which also gives one that failed to load another try.
void forgetShared() {
    segment::forgetShared();
    SharedState& s = sharedState();
    std::lock_guard lock(s.mutex);
    s.engine.reset();
}

} // namespace mozhi::language
