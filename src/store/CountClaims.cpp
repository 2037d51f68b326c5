/*
 * Holds a constant table that ties each number the program may state to its key, its content file
 * and the SQL statement that counts it. Nothing is opened or run here: callers get the rows,
 * either the whole table as a span or one row by enumeration value. That lookup is a plain array
 * index, so it rests on the order of the rows, which a static_assert proves while the program is
 * built.
 */
#include "store/CountClaims.h"

namespace mozhi::counts {

namespace {

// Each statement counts what the window that states the number lists: the synonym and antonym
// lists select fanyi rows by c<>'' and b<>'', the library tells books (ids 43 to 1449) from
// volumes (above 1450) by their catalogue ids, a character may have more than one record.
constexpr Claim kClaims[] = {
    {Count::Characters, "characters", "hanzi.edt", "SELECT count(DISTINCT zi) FROM azi"},
    {Count::Animations, "animations", "hanzi.edt", "SELECT count(DISTINCT zi) FROM azi WHERE swf<>''"},
    {Count::Idioms, "idioms", "chengyu.edt", "SELECT count(*) FROM chengyu"},
    {Count::Words, "words", "ciyu.edt", "SELECT count(*) FROM ciyu"},
    {Count::EnglishEntries, "english_entries", "enci.dbf", "SELECT count(*) FROM enci"},
    {Count::Poems, "poems", "sici.idb", "SELECT count(*) FROM sici"},
    {Count::Poets, "poets", "sici.idb", "SELECT count(*) FROM poet"},
    {Count::AnnotatedPoems, "annotated_poems", "sici.dbf",
     "SELECT count(*) FROM sici WHERE zs<>'' OR jx<>'' OR yw<>''"},
    {Count::KangxiCharacters, "kangxi_characters", "kangxi.db", "SELECT count(*) FROM kangxi"},
    {Count::ClassicalCharacters, "classical_characters", "riched.dll", "SELECT count(*) FROM guzi"},
    {Count::ClassicalWords, "classical_words", "riched.dll", "SELECT count(*) FROM guci"},
    {Count::SynonymGroups, "synonym_groups", "riched.dll", "SELECT count(*) FROM fanyi WHERE c<>''"},
    {Count::AntonymGroups, "antonym_groups", "riched.dll", "SELECT count(*) FROM fanyi WHERE b<>''"},
    {Count::Sayings, "sayings", "riched.dll", "SELECT count(*) FROM my"},
    {Count::Proverbs, "proverbs", "riched.dll", "SELECT count(*) FROM yanyu"},
    {Count::TwoPartSayings, "two_part_sayings", "riched.dll", "SELECT count(*) FROM xhy"},
    {Count::Riddles, "riddles", "riched.dll", "SELECT count(*) FROM miyu"},
    {Count::BrainTeasers, "brain_teasers", "riched.dll", "SELECT count(*) FROM naojin"},
    {Count::TongueTwisters, "tongue_twisters", "riched.dll", "SELECT count(*) FROM rkouling"},
    {Count::Jokes, "jokes", "riched.dll", "SELECT count(*) FROM xiaohua"},
    {Count::Dreams, "dreams", "riched.dll", "SELECT count(*) FROM meng"},
    {Count::Books, "books", "zclb.db", "SELECT count(*) FROM lb WHERE id>42 AND id<1450"},
    {Count::Volumes, "volumes", "zclb.db", "SELECT count(*) FROM lb WHERE id>1450"},
};

// Compares each row's position with its enumeration value, so swapping Poems (5) and Poets (6) in
// the table stops the build instead of mixing up two numbers.
constexpr bool inOrder() {
    for (std::size_t i = 0; i < std::size(kClaims); ++i)
        if (std::size_t(kClaims[i].count) != i)
            return false;
    // Volumes must stay the last enumerator: its value 22 plus one gives the 23 rows expected. A
    // new Count goes before it, with its row at the same place in the table.
    return std::size(kClaims) == std::size_t(Count::Volumes) + 1;
}
static_assert(inOrder(), "one claim per Count, in the order of the enumeration");

} // namespace

std::span<const Claim> claims() {
    return kClaims;
}

// count must be a real enumerator, because it becomes the index as it is.
const Claim& claim(Count count) {
    return kClaims[std::size_t(count)];
}

QString key(Count count) {
    return QString::fromLatin1(claim(count).key);
}

} // namespace mozhi::counts
