// "kangxi.db": the characters of the Kangxi dictionary proper in page order, each with its
// Kangxi radical, and the 214 radicals with their stroke counts (Unihan kKangXi, kRSKangXi);
// the dictionary's own text (the transcription in ../shared/data/kangxi/xml), each index
// character linked to the entries that give its text, and the text's glyph pictures.

#include "lexicon/Kangxi.h"

#include "base/Text.h"
#include "lexicon/Formats.h"
#include "lexicon/Lexicon.h"
#include "store/KangxiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QVariant>
#include <QXmlStreamReader>
#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace mozhi::contentgen {

namespace kangxi {

// The table is ascending, so the last section start not above the number decides. For 85 the
// starts 1, 7, 30 and 61 qualify and 95 does not, which gives 4 strokes; 214 reaches the last
// start and gives 17. Numbers outside 1 to 214 give 0.
int radicalStrokes(int number) {
    // First radical of each stroke-count section of the Kangxi radical table.
    static const int firsts[] = {1, 7, 30, 61, 95, 118, 147, 167, 176, 187, 195, 201, 205, 209, 211, 212, 214};
    if (number < 1 || number > 214)
        return 0;
    int strokes = 0; // the sections run from 1 to 17 strokes
    for (size_t i = 0; i < std::size(firsts); ++i)
        if (number >= firsts[i])
            strokes = int(i) + 1;
    return strokes;
}

// Turns a position into one sortable number: "0075.010" is page 75, character 1, and gives 7501.
// The character number has two digits, so buildKangxi can take the page back with / 100 and the
// position with % 100. A last digit other than 0 marks a character that is not really in the
// dictionary; such values are skipped, and -1 is returned when no value qualifies.
int pageOrder(const QString& kangXi) {
    for (const QString& v : kangXi.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // PPPP.CCD
        if (v.size() != 8 || v.at(4) != QLatin1Char('.') || v.at(7) != QLatin1Char('0'))
            continue;
        bool okPage = false, okPos = false;
        const int page = v.left(4).toInt(&okPage);
        const int pos = v.mid(5, 2).toInt(&okPos);
        if (okPage && okPos && page > 0)
            return page * 100 + pos;
    }
    return -1;
}

// The positions before each colon are dropped and repeated readings are kept once, in order of
// first appearance: "10001.010:mò,wàn 10002.020:mò" gives "mò, wàn". An item without a colon is
// read whole, since indexOf() then gives -1 and mid() starts at 0.
QString hanyuReadings(const QString& hanyuPinyin) {
    QStringList readings;
    for (const QString& v : hanyuPinyin.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype colon = v.indexOf(QLatin1Char(':'));
        for (const QString& r : v.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!readings.contains(r))
                readings.append(r);
    }
    return readings.join(QStringLiteral(", "));
}

// Each item is a code point, with its sources after a "<" where it names some; left() with -1
// keeps an item that has none whole. Zero, surrogates and values past U+10FFFF are no characters
// and are skipped. The result may hold surrogate pairs, so callers that need single characters
// must go through toUcs4().
QString variantCharacters(const QString& variants) {
    QString out;
    for (const QString& v : variants.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const char32_t cp = formats::codePointOf(QStringView(v).left(v.indexOf(QLatin1Char('<'))));
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            continue;
        const QString c = QString::fromUcs4(&cp, 1);
        if (!out.contains(c))
            out += c;
    }
    return out;
}

namespace {

// The transcription writes its glyph pictures as entities it never declares ("&kxr-00145;",
// once "&kxr-00251-twsj;" for a picture taken from that edition), in text and in attribute
// values. A reader stops at an undeclared entity, so the references are made plain text before
// it reads ("&amp;kxr-"); any other undeclared entity is still an error.
const QByteArray kGlyphLead("&kxr-");
// Four characters longer than the lead it replaces (9 against 5), which is the shift
// originalColumn takes back for each reference.
const QByteArray kGlyphLeadEscaped("&amp;kxr-");

// The column in the file as written of a column the reader gave for the mended text.
qint64 originalColumn(const QByteArray& mended, qint64 line, qint64 column) {
    // Each escaped reference that starts before the column has pushed it right by four: with two
    // of them, column 30 becomes 22. The line is decoded first because the reader counts
    // characters, not bytes. Line numbers need no such correction, as the replacements add no line
    // breaks.
    const QList<QByteArray> lines = mended.split('\n');
    if (line < 1 || line > lines.size())
        return column;
    const QString text = QString::fromUtf8(lines.at(line - 1));
    const QString lead = QString::fromLatin1(kGlyphLeadEscaped);
    qint64 shift = 0;
    for (qsizetype at = text.indexOf(lead); at >= 0 && at < column - 1; at = text.indexOf(lead, at + 1))
        shift += kGlyphLeadEscaped.size() - kGlyphLead.size();
    return column - shift;
}

// A reference with an edition's suffix names the same glyph: "&kxr-00251-twsj;" → "&kxr-00251;".
QString plainGlyphs(QString text) {
    static const QRegularExpression suffixed(QStringLiteral("&kxr-([0-9]{5})-[a-z]+;"));
    return text.replace(suffixed, QStringLiteral("&kxr-\\1;"));
}

// Accepts one code point, or a text that is a glyph reference from end to end. The headword must
// have gone through plainGlyphs first, so that a reference with an edition's suffix has its plain
// form.
bool isHeadword(const QString& text) {
    static const QRegularExpression glyph(QStringLiteral("^") + kangxitext::glyphPattern() + QStringLiteral("$"));
    return text.toUcs4().size() == 1 || glyph.match(text).hasMatch();
}

// A transcriber's note ("(案，…) --") as a bracketed remark in the text.
QString noteText(const QString& note) {
    // The order matters: the closing "--" has to go before the round brackets can be seen at the
    // end. "(案，某) --" becomes "(案，某)" and then "（案，某）". A note with nothing in it gives an empty
    // string rather than a pair of empty brackets.
    QString n = note.trimmed();
    if (n.endsWith(QStringLiteral("--")))
        n.chop(2);
    n = n.trimmed();
    if (n.startsWith(QLatin1Char('(')) && n.endsWith(QLatin1Char(')')))
        n = n.mid(1, n.size() - 2);
    return n.isEmpty() ? QString() : QStringLiteral("（") + n + QStringLiteral("）");
}

// Sections and senses without their empty ones, each sense trimmed.
QList<QStringList> tidySections(const QList<QStringList>& sections) {
    // The parser opens sections and senses before it knows whether text will follow, and relies on
    // this step to drop those that stayed empty.
    QList<QStringList> out;
    for (const QStringList& section : sections) {
        QStringList senses;
        for (const QString& sense : section)
            if (const QString s = plainGlyphs(sense.trimmed()); !s.isEmpty())
                senses << s;
        if (!senses.isEmpty())
            out << senses;
    }
    return out;
}

} // namespace

// Reads the XML as a stream: a "wh" element opens an entry, and what follows belongs to it until
// the next "wh" or the end of the file. The page is both input and output, because a volume file
// may go on with the page on which the one before it ended. Malformed XML throws, and the entries
// read so far are lost with it.
QList<TextEntry> parseVolume(const QByteArray& xml, const QString& fileName, int& page) {
    const QString base = QFileInfo(fileName).fileName();
    const QString part = base.startsWith(QStringLiteral("kx02-"))   ? QStringLiteral("補遺 ")
                         : base.startsWith(QStringLiteral("kx03-")) ? QStringLiteral("備考 ")
                                                                    : QString();
    // The escaping works on a copy that must live as long as the reader's work: the error report
    // below needs the same mended text to find the original column.
    QByteArray escaped = xml;
    escaped.replace(kGlyphLead, kGlyphLeadEscaped);
    // Two notes of kx01-04-02 put their closing "--" after the quotation mark (n="…" --/>); blanks
    // take its place, so that no column moves.
    escaped.replace("\" --/>", "\"   />");
    QXmlStreamReader r(escaped);

    QList<TextEntry> out;
    std::optional<TextEntry> entry;
    QString volume, remark;
    bool inText = false, inVariants = false, afterHeadword = false;
    // The place where text goes now: the last sense of the last section, made on demand when text
    // comes before any "ph" or "d". The reference is good only until the next append, so it is
    // used at once.
    auto sense = [&]() -> QString& {
        if (entry->sections.isEmpty())
            entry->sections.append(QStringList{QString()});
        if (entry->sections.last().isEmpty())
            entry->sections.last().append(QString());
        return entry->sections.last().last();
    };
    // Closes the open entry, if there is one, and resets the state for the next. An entry whose
    // headword is neither one character nor one glyph is dropped here. The remark is put in front
    // after the tidying, as a section of its own.
    auto finish = [&] {
        if (entry && isHeadword(entry->headword)) {
            entry->sections = tidySections(entry->sections);
            // Text printed between the headword and its entry ("（原作…）") opens the entry.
            if (const QString r = plainGlyphs(remark.trimmed()); !r.isEmpty())
                entry->sections.prepend(QStringList{r});
            entry->variants = plainGlyphs(entry->variants);
            out.append(*entry);
        }
        entry.reset();
        remark.clear();
        inText = inVariants = afterHeadword = false;
    };
    static const QRegularExpression strokeCount(QStringLiteral("([0-9]+)畫"));
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = r.name();
            if (name == u"wh") {
                // Must come before the new entry is set up: it stores the previous entry and
                // clears the remark and the flags, among them the one set below.
                finish();
                entry.emplace();
                entry->unicode = r.attributes().value(QStringLiteral("unicode")).toString().trimmed();
                entry->volume = volume;
                entry->page = page;
                // Reading the element to its end keeps the headword's own characters from coming
                // back as character tokens, where they would be added to the remark.
                entry->headword = plainGlyphs(r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
                afterHeadword = true;
            } else if (name == u"juan") {
                // Volume and page changes are handled before the check for an open entry, since
                // they may also stand outside one. An entry copies both when its headword is read,
                // so it keeps the page on which it begins even if its text runs on to the next.
                volume = part + r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            } else if (name == u"pb") {
                // The file may mark the page breaks of several editions; the page numbers of one
                // are followed, so that they form a single sequence.
                if (r.attributes().value(QStringLiteral("ed")) == u"twsj")
                    page = r.attributes().value(QStringLiteral("id")).toInt();
            } else if (name == u"part" || name == u"zy" || name == u"sc") {
                // Skipped with all they contain; otherwise their text would run into the remark or
                // into the sense that is open.
                r.skipCurrentElement();
            } else if (!entry) {
                // Nothing before the first headword has an entry to go to.
                continue;
            } else if (name == u"ps") {
                const auto m = strokeCount.match(r.attributes().value(QStringLiteral("n")));
                if (m.hasMatch())
                    entry->strokes = m.captured(1).toInt();
            } else if (name == u"an") {
                inVariants = true;
            } else if (name == u"ch" && inVariants) {
                // The forms are put together without a separator, each a character or a glyph
                // reference; finish() brings the references to their plain form.
                entry->variants += r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            } else if (name == u"t") {
                // The text proper ends the remark: what stands between the end of this element and
                // the next headword goes into neither.
                inText = true;
                afterHeadword = false;
            } else if (name == u"ph" && inText) {
                // A section starts with one empty sense, ready for text that stands directly in
                // it. When a "d" or "dd" follows at once, that sense stays empty and is dropped in
                // the tidying.
                entry->sections.append(QStringList{QString()});
            } else if ((name == u"d" || name == u"dd") && inText) {
                if (entry->sections.isEmpty())
                    entry->sections.append(QStringList{});
                entry->sections.last().append(QString());
            } else if (name == u"note" && inText) {
                // The note's text is in an attribute and gives no character token, so it is added
                // here, at the point in the sense where it stands.
                sense() += noteText(r.attributes().value(QStringLiteral("n")).toString());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (r.name() == u"t")
                inText = false;
            else if (r.name() == u"an")
                inVariants = false;
        } else if (token == QXmlStreamReader::Characters && entry && !r.isWhitespace()) {
            QString text = r.text().toString();
            // Line breaks come from the layout of the XML, and U+FEFF is invisible; left in,
            // either would split words of the running text and the comparison of texts.
            text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).remove(QChar(0xFEFF));
            if (inText)
                sense() += text;
            else if (afterHeadword && !inVariants)
                remark += text;
        }
    }
    // The loop ends on an error just as it does at the end of the document, so the two are told
    // apart here.
    if (r.hasError())
        throw std::runtime_error(QStringLiteral("%1:%2:%3: %4")
                                     .arg(fileName)
                                     .arg(r.lineNumber())
                                     .arg(originalColumn(escaped, r.lineNumber(), r.columnNumber()))
                                     .arg(r.errorString())
                                     .toStdString());
    // No further headword follows the last entry, so it has to be closed by hand.
    finish();
    return out;
}

// Puts two levels into one string, with one mark between senses and another between sections. Both
// marks come from the shared kangxitext definitions, so a reader of the database can take the text
// apart with the same ones.
QString joinSections(const QList<QStringList>& sections) {
    QStringList parts;
    for (const QStringList& senses : sections)
        parts << senses.join(kangxitext::kSenseBreak);
    return parts.join(kangxitext::sectionBreak());
}

// Gives each number once, in the order of the text, as the digits captured by the pattern.
QStringList glyphNumbers(const QString& text) {
    static const QRegularExpression glyph(kangxitext::glyphPattern());
    QStringList out;
    for (auto it = glyph.globalMatch(text); it.hasNext();) {
        const QString n = it.next().captured(1);
        if (!out.contains(n))
            out << n;
    }
    return out;
}

// The order of the result matters, because linkText stops at the first variant that has text.
// Characters named by the tables come first, table by table; those that name this character
// themselves come after them. The character itself and repetitions are left out.
QList<char32_t> variantsOf(char32_t character, const QList<const VariantTable*>& fields,
                           const QHash<char32_t, QList<char32_t>>& namedBy) {
    QList<char32_t> out;
    auto add = [&](char32_t c) {
        if (c != character && !out.contains(c))
            out << c;
    };
    for (const VariantTable* field : fields)
        for (const char32_t c : field->value(character))
            add(c);
    QList<char32_t> naming = namedBy.value(character);
    // The lists in namedBy are collected from hash tables and have no fixed order; sorting by code
    // point makes the same variant win on each run.
    std::sort(naming.begin(), naming.end());
    for (const char32_t c : std::as_const(naming))
        add(c);
    return out;
}

// Both indexes hold positions in the entry list, so the list must not be reordered afterwards. The
// loop reads the member, as the parameter has been moved from.
TextIndex::TextIndex(QList<TextEntry> all) : entries(std::move(all)) {
    for (int i = 0; i < entries.size(); ++i) {
        // Normalization turns a compatibility ideograph into its unified character. linkText
        // normalizes what it looks up in the same way; without both, the two forms would miss each
        // other.
        byHeadword[entries.at(i).headword.normalized(QString::NormalizationForm_C)].append(i);
        bool ok = false;
        const uint cp = entries.at(i).unicode.toUInt(&ok, 16);
        // The attribute is read as hexadecimal. Anything that is not a number, lies below the
        // ideographs that start at U+3400 or is a surrogate is left out of this index, while the
        // entry can still be found by its headword.
        if (ok && cp >= 0x3400 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF))
            byAttribute[char32_t(cp)].append(i);
    }
}

// Tries the surest evidence first and stops at the first kind that gives entries: the character as
// headword, then a variant as headword, then the unicode attribute. The link lists all entries
// found at that step, since one headword may occur in several places.
std::optional<TextLink> linkText(const TextIndex& index, char32_t character, int strokes,
                                 const QList<char32_t>& variants) {
    auto under = [&](char32_t c) {
        return index.byHeadword.value(QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_C));
    };
    if (const QList<int> own = under(character); !own.isEmpty())
        return TextLink{own, TextMatch::Headword};
    for (const char32_t v : variants)
        if (const QList<int> found = under(v); !found.isEmpty())
            return TextLink{found, TextMatch::Variant};
    QList<int> agreeing;
    for (const int i : index.byAttribute.value(character)) {
        const TextEntry& e = index.entries.at(i);
        // An entry printed under another single character must agree in its stroke count before
        // the attribute is believed: with 5 strokes asked for, one of 5 is taken and one of 6 is
        // not. A headword that is a glyph picture cannot contradict the attribute and needs no
        // such check. With strokes at -1, for unknown, glyph headwords alone are accepted.
        if (e.headword.toUcs4().size() != 1 || (strokes >= 0 && e.strokes == strokes))
            agreeing << i;
    }
    if (!agreeing.isEmpty())
        return TextLink{agreeing, TextMatch::Attribute};
    return std::nullopt;
}

// Walks the readings and their senses and takes each code point of the two fields by itself, so
// "同" forms written together are separated. Missing keys read as empty and add nothing.
QList<char32_t> sameCharacters(const QJsonObject& entry) {
    QList<char32_t> out;
    for (const QJsonValue& p : entry.value(QStringLiteral("pronunciations")).toArray())
        for (const QJsonValue& e : p.toObject().value(QStringLiteral("explanations")).toArray())
            for (const char* key : {"same", "variant"})
                for (const uint cp : e.toObject().value(QLatin1String(key)).toString().toUcs4())
                    if (!QChar::isSpace(cp) && !out.contains(cp))
                        out << char32_t(cp);
    return out;
}

} // namespace kangxi

namespace {

// Every volume file of the transcription, in the order of the dictionary.
QList<kangxi::TextEntry> readVolumes(const QString& folder) {
    // Sorting by name is needed for more than the order of the entries: the page number runs on
    // from file to file. An empty folder is an error, as the database would otherwise be built
    // without text.
    const QStringList files = QDir(folder).entryList({QStringLiteral("kx*.xml")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw std::runtime_error(QStringLiteral("no Kangxi text (kx*.xml) in %1").arg(folder).toStdString());
    QList<kangxi::TextEntry> all;
    int page = 0;
    for (const QString& name : files) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("cannot read %1").arg(file.fileName()).toStdString());
        all += kangxi::parseVolume(file.readAll(), name, page);
    }
    return all;
}

// Copies the glyph pictures ("kxr-00145.png", one "kxr-00251-twsj.png") into the program folder
// under their numbers, leaving those already there unchanged; returns the numbers.
QSet<int> copyGlyphs(const QString& from, const QString& programFolder) {
    const QDir target(QDir(programFolder).filePath(kangxitext::glyphFolder()));
    if (!target.exists() && !QDir().mkpath(target.path()))
        throw std::runtime_error(QStringLiteral("cannot make %1").arg(target.path()).toStdString());
    static const QRegularExpression name(QStringLiteral("^kxr-([0-9]{5})(-[a-z]+)?\\.png$"));
    // Keyed by number, so "kxr-00251.png" and "kxr-00251-twsj.png" compete for one place and one
    // target file.
    QHash<int, QString> sources;
    for (const QString& file : QDir(from).entryList({QStringLiteral("kxr-*.png")}, QDir::Files, QDir::Name)) {
        const auto m = name.match(file);
        // A picture under its plain number wins over an edition's.
        if (m.hasMatch() && (!sources.contains(m.captured(1).toInt()) || m.captured(2).isEmpty()))
            sources.insert(m.captured(1).toInt(), QDir(from).filePath(file));
    }
    for (auto it = sources.begin(); it != sources.end(); ++it) {
        const QString to = QDir(programFolder).filePath(kangxitext::glyphFile(it.key()));
        // Equal size stands for an unchanged picture. A target that does not exist reports size 0,
        // so a picture with any content is copied.
        if (QFileInfo(to).size() == QFileInfo(it.value()).size())
            continue;
        // QFile::copy() refuses to overwrite, so an older picture has to go first.
        QFile::remove(to);
        if (!QFile::copy(it.value(), to))
            throw std::runtime_error(QStringLiteral("cannot copy %1 to %2").arg(it.value(), to).toStdString());
    }
    // The numbers cover all pictures of the source folder, also those that needed no copying, so
    // that buildKangxi can tell which references lack one.
    return QSet<int>(sources.keyBegin(), sources.keyEnd());
}

// What the less common characters' set says is the same as each of its characters. The set is
// the character builder's: when it is missing or cannot be read, the search reaches fewer old
// forms and the report says why.
QHash<char32_t, QList<char32_t>> sameInSet(const QString& dataFolder, Report& report) {
    QHash<char32_t, QList<char32_t>> out;
    const QDir folder(QDir(dataFolder).filePath(QStringLiteral("chars/jingmo")));
    try {
        for (const QString& file : folder.entryList({QStringLiteral("characters_*.json")}, QDir::Files, QDir::Name))
            for (const QJsonValue& v :
                 formats::readJson(folder.filePath(file)).object().value(QStringLiteral("data")).toArray()) {
                const QList<uint> zi = v.toObject().value(QStringLiteral("char")).toString().toUcs4();
                // The first entry of a character counts; entries whose "char" is not exactly one
                // code point are passed over.
                if (zi.size() == 1 && !out.contains(zi.first()))
                    out.insert(zi.first(), kangxi::sameCharacters(v.toObject()));
            }
    } catch (const std::runtime_error& e) {
        report.add(QStringLiteral("kangxi: other forms without the less common characters' set: %1")
                       .arg(QString::fromUtf8(e.what())));
        // Drops what the files before the failing one gave, so the result is the whole set or
        // nothing.
        out.clear();
    }
    // A missing folder lists no files and throws nothing, so it is noticed here. After a failed
    // read the folder exists, and this second message is not added.
    if (out.isEmpty() && !folder.exists())
        report.add(
            QStringLiteral("kangxi: other forms without the less common characters' set (no %1)").arg(folder.path()));
    return out;
}

// Turns the textual values of one Unihan field into lists of code points. A value in which no
// character is valid keeps its key with an empty list.
kangxi::VariantTable variantTable(const formats::UnihanFields& fields, const char* name) {
    kangxi::VariantTable table;
    const auto& values = fields.value(QString::fromLatin1(name));
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QList<uint> cps = kangxi::variantCharacters(it.value()).toUcs4();
        table.insert(it.key(), QList<char32_t>(cps.begin(), cps.end()));
    }
    return table;
}

} // namespace

// Builds the index in dictionary order, then links each of its characters to the transcription,
// then adds the forms that lead to it from outside. The row ids of the index and of the text are
// positions in their lists plus one, and the linking tables depend on that.
void buildKangxi(const Paths& paths, Report& report) {
    using namespace formats;
    const QString unicode = systemShare(QStringLiteral("unicode"));
    const UnihanFields indices = parseUnihan(
        readMaybeCompressed(unicode + QStringLiteral("/Unihan_DictionaryIndices.txt")), {QStringLiteral("kKangXi")});
    const UnihanFields rs =
        parseUnihan(readMaybeCompressed(unicode + QStringLiteral("/Unihan_RadicalStrokeCounts.txt")),
                    {QStringLiteral("kRSKangXi")});
    const UnihanFields irg = parseUnihan(
        readMaybeCompressed(unicode + QStringLiteral("/Unihan_IRGSources.txt")),
        {QStringLiteral("kRSUnicode"), QStringLiteral("kTotalStrokes"), QStringLiteral("kCompatibilityVariant")});
    const UnihanFields readings =
        parseUnihan(readMaybeCompressed(unicode + QStringLiteral("/Unihan_Readings.txt")),
                    {QStringLiteral("kMandarin"), QStringLiteral("kHanyuPinyin"), QStringLiteral("kDefinition")});
    const UnihanFields variants = parseUnihan(
        readMaybeCompressed(unicode + QStringLiteral("/Unihan_Variants.txt")),
        {QStringLiteral("kTraditionalVariant"), QStringLiteral("kSimplifiedVariant"), QStringLiteral("kZVariant"),
         QStringLiteral("kSemanticVariant"), QStringLiteral("kSpecializedSemanticVariant")});
    const QHash<QString, QString> radicals = parseCjkRadicals(readText(unicode + QStringLiteral("/CJKRadicals.txt")));

    // Page order comes first in the pair, so sorting gives the sequence of the dictionary, with
    // the code point deciding between characters of equal position. Characters without a real
    // position (-1) do not enter the index.
    QList<std::pair<int, char32_t>> entries;
    const auto& kangXi = indices.value(QStringLiteral("kKangXi"));
    for (auto it = kangXi.begin(); it != kangXi.end(); ++it) {
        const int order = kangxi::pageOrder(it.value());
        if (order >= 0)
            entries.append({order, it.key()});
    }
    std::sort(entries.begin(), entries.end());

    // The dictionary's own text, and the variants through which an index character finds it.
    const QString textFolder = QDir(paths.data).filePath(QStringLiteral("kangxi/xml"));
    const kangxi::TextIndex text(readVolumes(textFolder));
    // Their order is the order in which linkText tries the variants. The simplified forms are kept
    // out here and are used further down for the search forms.
    const QList<kangxi::VariantTable> variantTables = {
        variantTable(variants, "kTraditionalVariant"), variantTable(variants, "kZVariant"),
        variantTable(variants, "kSemanticVariant"), variantTable(variants, "kSpecializedSemanticVariant"),
        variantTable(irg, "kCompatibilityVariant")};
    // These are pointers into the list above, which is constant and lives to the end of the
    // function; it must not be changed while they are in use.
    QList<const kangxi::VariantTable*> variantFields;
    // The tables read backwards: where 为 has 為 as its traditional variant, 為 gets 为 here. That way
    // a relation recorded on one side is found from both.
    QHash<char32_t, QList<char32_t>> namedBy;
    for (const kangxi::VariantTable& t : variantTables) {
        variantFields << &t;
        for (auto it = t.begin(); it != t.end(); ++it)
            for (const char32_t v : it.value())
                namedBy[v] << it.key();
    }

    ContentWriter db(paths.out, QStringLiteral("kangxi.db"));
    auto& table =
        db.table(QStringLiteral("kangxi"), {QStringLiteral("id"), QStringLiteral("zi"), QStringLiteral("bs")});
    auto& facts =
        db.table(QStringLiteral("kxzi"),
                 {QStringLiteral("id"), QStringLiteral("page"), QStringLiteral("position"), QStringLiteral("strokes"),
                  QStringLiteral("total"), QStringLiteral("mandarin"), QStringLiteral("hanyu"),
                  QStringLiteral("definition"), QStringLiteral("traditional"), QStringLiteral("simplified")});
    auto field = [](const UnihanFields& fields, const char* name, char32_t cp) {
        return fields.value(QString::fromLatin1(name)).value(cp);
    };
    // Keeps zero apart from unknown: the "0" of a radical itself is stored as 0, a missing count
    // as null.
    auto numberOrNull = [](const QString& text) {
        bool ok = false;
        const int n = text.toInt(&ok);
        return ok ? QVariant(n) : QVariant();
    };
    auto& wen =
        db.table(QStringLiteral("kxwen"), {QStringLiteral("id"), QStringLiteral("zi"), QStringLiteral("juan"),
                                           QStringLiteral("page"), QStringLiteral("variants"), QStringLiteral("wen")});
    QSet<QString> referenced;
    for (int i = 0; i < text.entries.size(); ++i) {
        const kangxi::TextEntry& e = text.entries.at(i);
        const QString body = kangxi::joinSections(e.sections);
        // Collected over headword, variants and body, to be compared with the copied pictures at
        // the end.
        for (const QString& n : kangxi::glyphNumbers(e.headword + e.variants + body))
            referenced.insert(n);
        // The text rows are numbered from 1 in list order, and the links below refer to them as
        // entry + 1. A page of 0 means that no page break was read before the entry, and is stored
        // as null.
        wen.add({i + 1, e.headword, e.volume, e.page > 0 ? QVariant(e.page) : QVariant(), e.variants, body});
    }
    auto& links =
        db.table(QStringLiteral("kxzw"), {QStringLiteral("id"), QStringLiteral("wid"), QStringLiteral("how")});
    // Indexed by the value of TextMatch, which has to stay within 0 to 2 in the order headword,
    // variant, attribute that the report relies on.
    int matched[3] = {0, 0, 0};

    int id = 0, fromUnicode = 0;
    for (const auto& [order, cp] : std::as_const(entries)) {
        QString radicalStroke = firstValue(field(rs, "kRSKangXi", cp));
        QString number = radicalNumberOf(radicalStroke);
        // Falls back to kRSUnicode, whose radical number may carry an apostrophe for a simplified
        // form. The mark is removed so that the number finds the plain radical: "120'.3" gives
        // radical 120, and the part after the point still gives 3 strokes.
        if (number.isEmpty()) {
            radicalStroke = firstValue(field(irg, "kRSUnicode", cp));
            number = radicalNumberOf(radicalStroke).remove(QLatin1Char('\''));
            ++fromUnicode;
        }
        // The id is raised here and used by the links and facts of the same character below. It
        // equals the character's position in the sorted list plus one, which the table of other
        // forms counts on.
        table.add({++id, QString::fromUcs4(&cp, 1), radicals.value(number)});
        const QString extra = radicalStroke.section(QLatin1Char('.'), 1, 1);
        const QVariant strokes = numberOrNull(extra);
        // An unknown stroke count is passed on as -1, so that linkText does not mistake it for
        // zero strokes.
        if (const auto link = kangxi::linkText(text, cp, strokes.isNull() ? -1 : strokes.toInt(),
                                               kangxi::variantsOf(cp, variantFields, namedBy))) {
            ++matched[int(link->match)];
            for (const int entry : link->entries)
                links.add({id, entry + 1, int(link->match)});
        }
        // Takes the combined position apart again: 7501 gives page 75 and position 1.
        facts.add({id, order / 100, order % 100, numberOrNull(extra),
                   numberOrNull(firstValue(field(irg, "kTotalStrokes", cp))), field(readings, "kMandarin", cp),
                   kangxi::hanyuReadings(field(readings, "kHanyuPinyin", cp)), field(readings, "kDefinition", cp),
                   kangxi::variantCharacters(field(variants, "kTraditionalVariant", cp)),
                   kangxi::variantCharacters(field(variants, "kSimplifiedVariant", cp))});
    }
    // The forms that stand for an index character without being one.
    auto& forms = db.table(QStringLiteral("kxty"), {QStringLiteral("ti"), QStringLiteral("id")});
    const QHash<char32_t, QList<char32_t>> same = sameInSet(paths.data, report);
    // Characters with a row of their own are found directly, so they are not written as forms of
    // another.
    QSet<char32_t> indexed;
    for (const auto& entry : std::as_const(entries))
        indexed.insert(entry.second);
    const kangxi::VariantTable simplifiedOf = variantTable(variants, "kSimplifiedVariant");
    int formRows = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const char32_t cp = entries.at(i).second;
        QList<char32_t> others = kangxi::variantsOf(cp, variantFields, namedBy) + same.value(cp);
        // The simplified forms of those too: 为 is 為's, and 為 is a variant of the headword 爲.
        for (qsizetype k = 0, n = others.size(); k < n; ++k)
            others += simplifiedOf.value(others.at(k));
        // Fresh for each index character: a form is written once for it, but the same form may
        // lead to several index characters.
        QSet<char32_t> written;
        for (const char32_t form : std::as_const(others)) {
            if (indexed.contains(form) || written.contains(form))
                continue;
            written.insert(form);
            forms.add({QString::fromUcs4(&form, 1), i + 1});
            ++formRows;
        }
    }
    auto& kxbs = db.table(QStringLiteral("kxbs"), {QStringLiteral("shu"), QStringLiteral("bs")});
    for (int n = 1; n <= 214; ++n)
        kxbs.add({kangxi::radicalStrokes(n), radicals.value(QString::number(n))});
    db.finish();

    // Has to come before the licence is copied, as it makes the folder the licence goes into.
    const QSet<int> glyphs = copyGlyphs(QDir(textFolder).filePath(QStringLiteral("images")), paths.out);
    // The transcription's licence goes with its text and pictures.
    const QString licence = QDir(paths.data).filePath(QStringLiteral("kangxi/LICENSE"));
    const QString licenceCopy = QDir(paths.out).filePath(kangxitext::glyphFolder() + QStringLiteral("/LICENSE"));
    // Removed first because QFile::copy() does not overwrite. A licence that cannot be copied
    // stops the build.
    QFile::remove(licenceCopy);
    if (!QFile::copy(licence, licenceCopy))
        throw std::runtime_error(QStringLiteral("cannot copy %1 to %2").arg(licence, licenceCopy).toStdString());
    // Counts distinct numbers, however often the text uses them. Conversion to int drops the
    // leading zeros, so "00145" meets the picture's key 145. Missing pictures are reported and do
    // not stop the build.
    int missing = 0;
    for (const QString& n : std::as_const(referenced))
        missing += glyphs.contains(n.toInt()) ? 0 : 1;
    report.add(QStringLiteral("kangxi: %1 characters of the dictionary proper, %2 with the radical of kRSUnicode")
                   .arg(id)
                   .arg(fromUnicode));
    report.add(QStringLiteral("kangxi: %1 entries of the dictionary's text; %2 of the %3 characters with their own "
                              "text (%4 by the headword, %5 through a Unihan variant, %6 by the unicode attribute); "
                              "%7 glyph pictures in %8/, %9 referenced, %10 of them missing")
                   .arg(text.entries.size())
                   .arg(matched[0] + matched[1] + matched[2])
                   .arg(id)
                   .arg(matched[0])
                   .arg(matched[1])
                   .arg(matched[2])
                   .arg(glyphs.size())
                   .arg(kangxitext::glyphFolder())
                   .arg(referenced.size())
                   .arg(missing));
    report.add(QStringLiteral("kangxi: %1 other forms reach a character of the index (Unihan variants and their "
                              "simplified forms, the same characters of the less common characters' set)")
                   .arg(formRows));
}

} // namespace mozhi::contentgen
