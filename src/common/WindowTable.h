#pragma once

#include <array>
#include <optional>
#include <span>

namespace mozhi {

// Every window of the program, once: its id and class, in the order the suite creates them.
// The class is named here so that the suite (app/Suite.cpp) can make each window from this list;
// everything else about a window is its row in windowTable(). Adding a window is one line here,
// one row in WindowTable.cpp, and the window's own folder.
#define MOZHI_WINDOWS(X)                                                                                               \
    X(Main, MainWindow)                                                                                                \
    X(WordDictionary, WordDictionaryWindow)                                                                            \
    X(Poetry, PoetryWindow)                                                                                            \
    X(IdiomDictionary, IdiomDictionaryWindow)                                                                          \
    X(IdiomPuzzles, IdiomPuzzlesWindow)                                                                                \
    X(Intro, IntroDialog)                                                                                              \
    X(EnglishDictionary, EnglishDictionaryWindow)                                                                      \
    X(StrokeCountIndex, StrokeCountIndexWindow)                                                                        \
    X(StrokeSequenceSearch, StrokeSequenceSearchWindow)                                                                \
    X(KangxiRadicalIndex, KangxiRadicalIndexWindow)                                                                    \
    X(PinyinIndex, PinyinIndexWindow)                                                                                  \
    X(WubiSearch, WubiSearchWindow)                                                                                    \
    X(StrokeOrder, StrokeOrderWindow)                                                                                  \
    X(CharacterDictionary, CharacterDictionaryWindow)                                                                  \
    X(SearchWord, SearchWordDialog)                                                                                    \
    X(Riddles, RiddlesWindow)                                                                                          \
    X(ClassicalChinese, ClassicalChineseWindow)                                                                        \
    X(Jokes, JokesWindow)                                                                                              \
    X(BrainTeasers, BrainTeasersWindow)                                                                                \
    X(TwoPartSayings, TwoPartSayingsWindow)                                                                            \
    X(SynonymsAntonyms, SynonymsAntonymsWindow)                                                                        \
    X(DreamInterpretation, DreamInterpretationWindow)                                                                  \
    X(LanguageTools, LanguageToolsWindow)                                                                              \
    X(Picture, PictureDialog)                                                                                          \
    X(TranslationAid, TranslationAidWindow)                                                                            \
    X(Sayings, SayingsWindow)                                                                                          \
    X(KangxiDictionary, KangxiDictionaryWindow)                                                                        \
    X(RadicalIndex, RadicalIndexWindow)                                                                                \
    X(HandwritingInput, HandwritingInputWindow)                                                                        \
    X(SpeechSettings, SpeechSettingsWindow)                                                                            \
    X(Ticker, TickerWindow)                                                                                            \
    X(LiteratureLibrary, LiteratureLibraryWindow)                                                                      \
    X(History, HistoryWindow)                                                                                          \
    X(Notebook, NotebookWindow)                                                                                        \
    X(Reader, ReaderWindow)                                                                                            \
    X(SearchEverything, SearchEverythingWindow)                                                                        \
    X(Exit, ExitDialog)

enum class WindowId {
#define MOZHI_WINDOW_ID(id, cls) id,
    MOZHI_WINDOWS(MOZHI_WINDOW_ID)
#undef MOZHI_WINDOW_ID
        count
};

// The four dictionaries that receive cross-lookups.
enum class LookupDictionary { Character, Word, Idiom, English };

// How the main window's buttons and items open a window.
struct Opening {
    bool hidesGroup = true; // the reference windows of the group are hidden first
    bool restores = true;   // restored from minimised or maximised, else shown as it is
    int page = -1;          // the page selected before it is shown; -1: none
};

// A button of the main window's two tool bars.
struct BarButton {
    const char* key = nullptr; // its picture and object name; null: the window has none
    const char* caption = "";  // under the big button's picture
    const char* bigHint = "";
    const char* smallHint = "";
};

struct WindowEntry {
    WindowId id;
    const char* role;     // what the window is, in plain English
    const char* formName; // the design's name; the window's object name is this without the "T"
    std::optional<Opening> opening = std::nullopt; // opened from the main window's buttons and items
    BarButton button = {};
    bool inGroup = false;                                  // hidden when another window of the group is opened
    std::optional<LookupDictionary> lookup = std::nullopt; // receives this kind of cross-lookup
};

// The content files a window cannot work without (at most three), and the short name a message
// about them gives the window. A window whose files are all usable is made; otherwise the suite
// leaves it out and says why.
struct ContentNeeds {
    const char* name = "";
    std::array<const char*, 3> files = {};
};
ContentNeeds contentNeeds(WindowId id);

// Every window, in creation order (row i is WindowId i).
std::span<const WindowEntry> windowTable();
const WindowEntry& windowEntry(WindowId id);
// The windows of the main window's tool bars, left to right (the settings button follows them).
std::span<const WindowId> barOrder();
// The window that receives a kind of cross-lookup.
WindowId windowOf(LookupDictionary dictionary);

} // namespace mozhi
