/*
 * Holds the fixed facts about the program's windows in constant tables: how each is opened, its
 * tool-bar button, the lookup it receives and the content files it needs. kTable is indexed
 * directly by WindowId, so its order is checked at compile time, while kNeeds and the lookup field
 * are searched row by row. windowTable(), windowEntry() and barOrder() give out views of static
 * data that stay valid for the whole run; contentNeeds() returns a copy.
 */
#include "common/WindowTable.h"

#include <array>

namespace mozhi {

namespace {

using enum WindowId;
using enum LookupDictionary;

// Empty braces take Opening's own defaults, so changing a default there changes every window that
// uses this constant. LiteratureLibrary opens this way and hides the group, although its own row
// keeps it from being hidden with the group.
constexpr Opening kRestored{};                                     // group hidden, restored, shown
constexpr Opening kShown{.restores = false};                       // group hidden, shown as it is
// For windows used alongside another one: StrokeOrder and the four marked as added.
constexpr Opening kBeside{.hidesGroup = false, .restores = false}; // beside the others, as it is
// Like kShown, but it also names the page to turn to; LanguageTools alone uses it.
constexpr Opening kPinyinPage{.restores = false, .page = 1};       // the tools on their pinyin page

// One row per window, in the order of MOZHI_WINDOWS:
//  id, role, the design's form name, how the main window opens it, its tool-bar button (picture,
//  big caption, big hint, small hint), hidden with the group, the cross-lookup it receives.
// clang-format off
constexpr std::array<WindowEntry, std::size_t(count)> kTable{{
    {Main, "main window", "Tfmmozhi"},
    {WordDictionary, "word dictionary", "Tfcidan", kRestored, {"cidian", "词典辞海", "汉语词典辞海", "汉语词典"}, true, Word},
    {Poetry, "poetry collection", "Tfsici", kRestored, {"poetry", "诗词大全", "诗词大全", "诗词大全"}, true},
    {IdiomDictionary, "idiom dictionary", "Tfchengyu", kRestored, {"chengyu", "成语词典", "成语词典", "成语词典"}, true, Idiom},
    {IdiomPuzzles, "idiom puzzles", "Tftik"},
    {Intro, "intro", "TForm3"},
    {EnglishDictionary, "English dictionary", "Tfendan", kRestored, {"english", "英语词典", "英语词典", "英语词典"}, true, English},
    {StrokeCountIndex, "stroke-count index", "Tfbh"},
    {StrokeSequenceSearch, "stroke-sequence search", "Tfbshun"},
    {KangxiRadicalIndex, "Kangxi radical index", "Tfkxbs"},
    {PinyinIndex, "pinyin index", "Tfpy"},
    {WubiSearch, "Wubi search", "Tfwb"},
    {StrokeOrder, "stroke order", "Tfxuexi", kBeside, {"stroke", "汉字笔顺", "汉字笔顺", "汉字笔顺"}, false},
    {CharacterDictionary, "character dictionary", "Tfzid", kRestored, {"zi", "新华字典", "新华字典", "新华字典"}, true, Character},
    {SearchWord, "search-word dialog", "Tfdig"},
    {Riddles, "riddles", "Tfmiyu", kShown, {"miyu", "谜语灯谜", "谜语灯谜", "谜语灯谜"}, true},
    {ClassicalChinese, "classical Chinese words", "Tfguyu", kShown, {"guyu", "古汉语词", "古汉语词", "古汉语词"}, true},
    {Jokes, "jokes", "Tfxiaohua", kShown, {"xiaohua", "开心辞典", "笑话大全", "开心辞典"}, true},
    {BrainTeasers, "brain teasers and tongue twisters", "Tfnaojin", kShown, {"naojin", "急转弯", "脑筋急转弯+绕口令", "脑筋急转弯+绕口令"}, true},
    {TwoPartSayings, "two-part sayings", "Tfxhy", kRestored, {"xhy", "歇后语", "歇后语", "歇后语"}, true},
    {SynonymsAntonyms, "synonyms and antonyms", "Tfjinyi", kShown, {"jinyi", "近义反义", "近义反义", "近义反义"}, true},
    {DreamInterpretation, "dream interpretation", "Tfmeng", kShown, {"meng", "周公解梦", "周公解梦", "周公解梦"}, true},
    {LanguageTools, "Wubi dictionary and language tools", "Tfpywb", kPinyinPage, {"pywb", "拼音五笔", "拼音五笔", "拼音五笔"}, true},
    {Picture, "picture", "Tfshowpic"},
    {TranslationAid, "English–Chinese translation aid", "Tffanyi"},
    {Sayings, "sayings and proverbs", "Tfmingyan", kRestored, {"mingyan", "名言谚语", "名言谚语", "名言谚语"}, true},
    {KangxiDictionary, "Kangxi dictionary", "Tfkangxi", kShown, {"kangxi", "康熙字典", "康熙字典", "康熙字典"}, true},
    {RadicalIndex, "radical index", "Tfbs"},
    {HandwritingInput, "handwriting input", "Tfshouxie"},
    {SpeechSettings, "speech settings", "Tftts"},
    {Ticker, "ticker (never shown)", "Tfz"},
    {LiteratureLibrary, "classical literature library", "Tfgdwx", kRestored, {"literature", "古典文学", "中国古典文学", "中国古典文学"}, false},
    {History, "lookup history (added)", "TfHistory", kBeside},
    {Notebook, "vocabulary notebook (added)", "TfNotebook", kBeside},
    {Reader, "Chinese text reader (added)", "TfReader", kBeside},
    {SearchEverything, "search over every dictionary (added)", "TfSearchAll", kBeside},
    {Exit, "exit question", "Tfqueren"},
}};
// clang-format on

constexpr bool rowsInOrder() {
    // Compares each row's id with its index. IdiomDictionary is row 3 and IdiomPuzzles row 4; if
    // the former were left out, the latter would move to index 3 with id 4, and the check would
    // return false.
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (std::size_t(kTable[i].id) != i)
            return false;
    return true;
}
// Stops the build when a row is missing or misplaced, since windowEntry() would otherwise return
// another window's facts. It covers kTable only: kBar and kNeeds must be kept up by hand when a
// window is added.
static_assert(rowsInOrder(), "one row per window, in the order of MOZHI_WINDOWS");

// The order of the tool bar, independent of the ids: CharacterDictionary comes first here but is
// row 13 of kTable. The list holds exactly the windows whose rows carry button data, so a new
// button needs both its data there and a place here.
constexpr WindowId kBar[] = {CharacterDictionary,
                             IdiomDictionary,
                             WordDictionary,
                             Poetry,
                             LiteratureLibrary,
                             EnglishDictionary,
                             LanguageTools,
                             StrokeOrder,
                             KangxiDictionary,
                             ClassicalChinese,
                             SynonymsAntonyms,
                             Sayings,
                             TwoPartSayings,
                             Riddles,
                             DreamInterpretation,
                             BrainTeasers,
                             Jokes};

// One window and what it needs. A window without needs has no row at all, as with LanguageTools,
// while one without a tool-bar button can have a row, as IdiomPuzzles does.
struct NeedsRow {
    // The search key of contentNeeds(), so the rows may stand in any order; a second row for the
    // same window would not be reached.
    WindowId id;
    // A display name and the content files. For windows with a tool-bar button the name repeats
    // the button's big caption, so a change to one has to be made in the other too.
    ContentNeeds needs;
};

// clang-format off
constexpr NeedsRow kNeeds[] = {
    {WordDictionary, {"词典辞海", {"ciyu.edt", "ciyu.dbf"}}},
    {Poetry, {"诗词大全", {"sici.idb", "sici.dbf"}}},
    {IdiomDictionary, {"成语词典", {"chengyu.edt", "chengyu.dbf"}}},
    {IdiomPuzzles, {"趣味成语", {"chengyu.edt"}}},
    {EnglishDictionary, {"英语词典", {"enci.edt", "enci.dbf"}}},
    {StrokeCountIndex, {"笔画检字", {"hanzi.edt"}}},
    {StrokeSequenceSearch, {"笔顺检字", {"hanzi.edt"}}},
    {KangxiRadicalIndex, {"康熙部首检字", {"kangxi.db"}}},
    {PinyinIndex, {"拼音检字", {"hanzi.edt"}}},
    {WubiSearch, {"五笔检字", {"hanzi.edt"}}},
    {StrokeOrder, {"汉字笔顺", {"hanzi.edt"}}},
    {CharacterDictionary, {"新华字典", {"hanzi.edt", "hanzi.dbf"}}},
    {Riddles, {"谜语灯谜", {"riched.dll"}}},
    {ClassicalChinese, {"古汉语词", {"riched.dll"}}},
    {Jokes, {"开心辞典", {"riched.dll"}}},
    {BrainTeasers, {"急转弯", {"riched.dll"}}},
    {TwoPartSayings, {"歇后语", {"riched.dll"}}},
    {SynonymsAntonyms, {"近义反义", {"riched.dll", "ciyu.edt", "ciyu.dbf"}}},
    {DreamInterpretation, {"周公解梦", {"riched.dll"}}},
    {Sayings, {"名言谚语", {"riched.dll"}}},
    {KangxiDictionary, {"康熙字典", {"kangxi.db"}}},
    {RadicalIndex, {"部首检字", {"hanzi.edt"}}},
    {LiteratureLibrary, {"古典文学", {"zclb.db", "gdwx.dbf"}}},
};
// clang-format on

} // namespace

// Walks kNeeds and copies the first match: SynonymsAntonyms gives its name with riched.dll,
// ciyu.edt and ciyu.dbf.
ContentNeeds contentNeeds(WindowId id) {
    for (const NeedsRow& row : kNeeds)
        if (row.id == id)
            return row.needs;
    // A window without a row, such as Intro, gets a default-made ContentNeeds rather than an
    // error.
    return {};
}

std::span<const WindowEntry> windowTable() {
    return kTable;
}

// The id must name a real window. The index is not checked, and WindowId::count is one past the
// last row.
const WindowEntry& windowEntry(WindowId id) {
    return kTable[std::size_t(id)];
}

// Gives ids only; the picture, captions and hints of each button come from windowEntry().
std::span<const WindowId> barOrder() {
    return kBar;
}

// Finds the window whose row names this dictionary as the lookup it receives. Four rows name one:
// Word stops the search at row 1, Idiom at row 3, English at row 6 and Character at row 13.
WindowId windowOf(LookupDictionary dictionary) {
    for (const WindowEntry& e : kTable)
        if (e.lookup == dictionary)
            return e.id;
    // count stands for no window, so a caller must test for it before handing the result to
    // windowEntry().
    return WindowId::count;
}

} // namespace mozhi
