#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace mozhi::contentgen::lit {

// The collections the poetry file is made of, in the order their poems are numbered.
enum class PoemCollection { Shijing, Chuci, Caocao, Tang, Wudai, SongShi, SongCi, Yuanqu, Nalan };

// The dynasty text (sici.nd, poet.nd) of a collection. The window finds poems and poets by
// substring (nd like '%唐%'; 五代 is searched as "五", 魏晋 as "晋"), so each text must contain its
// own list item and no other one ("五代", never "五代·南唐").
QString dynastyOf(PoemCollection collection);
// The items of the window's dynasty list that a stored dynasty text is found under.
QStringList dynastyItemsMatching(const QString& nd);

// The clauses of a poem: the runs between punctuation marks, after dropping variant readings in
// parentheses ("（一作…）") and editorial brackets ("[爽]").
QStringList poemClauses(const QString& text);
// The genre of a shi from its form: clause length and count, and for five- and seven-character
// poems of eight or more clauses the tone pattern (strains: one line per text line, "平"/"仄",
// anything else unknown). Returns one item of the window's genre list, or "" for no text.
QString genreFromForm(const QStringList& lines, const QStringList& strains);
// Title without a 全唐诗 ballad section ("相和歌辞 燕歌行" -> "燕歌行"); sets *section when one was
// there.
QString stripBalladSection(const QString& title, bool* section = nullptr);
// A title of the old ballad (乐府) repertoire: 燕歌行, 关山月, 塞下曲二首 其一 ... (simplified).
bool isBalladTitle(const QString& title);
// Genre of a shi: 乐府 for a ballad section or ballad title, else the form's genre.
QString shiGenre(const QStringList& lines, const QStringList& strains, const QString& simplifiedTitle,
                 bool balladSection);

// Title of a ci without its own title: the tune and the opening clause ("念奴娇·大江东去").
// A tune given with an alternative name ("醉落魄・一斛珠") keeps the first name.
QString ciTitle(const QString& rhythmic, const QStringList& lines);
// Title cleaned for the list: blanks collapsed, the Japanese middle dot as "·", an empty title as
// "无题".
QString cleanTitle(const QString& title);

// The window's category (one of its 27 list items) among a poem's tags, or "".
QString categoryFromTags(const QStringList& tags);

// Replaces component descriptions such as "{上休下鳥}" by the character they describe, where the
// map knows one.
QString replaceComponents(const QString& text, const QHash<QString, QString>& components);

// A poem of the popularity files: who, what, and its search-engine counts.
struct RankEntry {
    QString author;
    QString title;
    QList<double> counts; // baidu, so360, bing, google (0 where missing)
};
// Matches the poems of one file to the rank entries of the same file by (author, title), a
// repeated pair taking the entries in their order; the rank files still hold poems that the poem
// files dropped, so position alone would misalign. -1 where a poem has no entry.
QList<int> matchRanks(const QList<QPair<QString, QString>>& poems, const QList<RankEntry>& ranks);
// Titles whose search counts say nothing about the poem (句, 又, 诗一首 ...).
bool isGenericTitle(const QString& title);

// The names the collections give works of unknown authorship (佚名, 无名氏 ...): no one's biography
// belongs to them, and they close their dynasty's list of poets.
bool isUnknownAuthor(const QString& name);

// Bio text of the poets' files: edition notes after the biography removed, blanks trimmed.
QString cleanBiography(const QString& text);

} // namespace mozhi::contentgen::lit
