#pragma once

namespace mozhi {

// What a list search does when it finds nothing; the numbers are the design's mode numbers.
enum class NotFound {
    Quiet = 1,           // the window's placeholder row ("无此开头成语", "检索无此汉字"), or nothing
    Warn = 2,            // a warning box; the list keeps its rows
    RetryAsCharacter = 5 // the character list: a radical that finds nothing is looked up as a character
};

} // namespace mozhi
