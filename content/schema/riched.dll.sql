-- riched.dll: an ordinary database file despite its name (no key; text stored as GBK bytes).
-- Holds the short-text collections (sayings, proverbs, two-part sayings, riddles, dreams,
-- brain teasers, tongue twisters, jokes), the classical Chinese dictionary (guzi, guci) and
-- the synonym/antonym groups (fanyi). Read by those windows; never written.
--
-- Every list on these tables is a live query without ORDER BY: rows show in stored
-- (rowid) order, which is id order since id is the rowid. Entries are read with
-- "SELECT * FROM <table> where id='n' limit 1" (the quoted number matches the INTEGER key).
-- All searches are substring searches (LIKE '%x%'), so no column besides id is indexed;
-- an index could also cover a list statement and reorder the list.

-- Famous sayings: b is the saying (listed), a who said it.
CREATE TABLE IF NOT EXISTS my (
    id INTEGER PRIMARY KEY,
    a  TEXT,
    b  TEXT
);

-- Proverbs: b is the proverb (listed), a the line after the dash.
CREATE TABLE IF NOT EXISTS yanyu (
    id INTEGER PRIMARY KEY,
    a  TEXT,
    b  TEXT
);

-- Two-part allegorical sayings: a first part (listed), b second part.
CREATE TABLE IF NOT EXISTS xhy (
    id INTEGER PRIMARY KEY,
    a  TEXT,
    b  TEXT
);

-- Riddles: a riddle text, b the riddle's kind (both listed), c the answer.
CREATE TABLE IF NOT EXISTS miyu (
    id INTEGER PRIMARY KEY,
    a  TEXT,
    b  TEXT,
    c  TEXT
);

-- Dream interpretations: a what was dreamt (listed), b the interpretation.
CREATE TABLE IF NOT EXISTS meng (
    id INTEGER PRIMARY KEY,
    a  TEXT,
    b  TEXT
);

-- Brain teasers: a question (listed), b answer.
CREATE TABLE IF NOT EXISTS naojin (
    id INTEGER PRIMARY KEY,
    a  TEXT,
    b  TEXT
);

-- Tongue twisters: a title (listed), b text.
CREATE TABLE IF NOT EXISTS rkouling (
    id INTEGER PRIMARY KEY,
    a  TEXT,
    b  TEXT
);

-- Jokes: a title (listed), b joke text.
CREATE TABLE IF NOT EXISTS xiaohua (
    id INTEGER PRIMARY KEY,
    a  TEXT,
    b  TEXT
);

-- Classical characters: a the character (listed), b its classical meanings.
CREATE TABLE IF NOT EXISTS guzi (
    id INTEGER PRIMARY KEY,
    a  TEXT,
    b  TEXT
);

-- Classical words: a the word or phrase, b its explanation (both listed).
CREATE TABLE IF NOT EXISTS guci (
    id INTEGER PRIMARY KEY,
    a  TEXT,
    b  TEXT
);

-- Synonym and antonym groups: a the word, b its antonyms, c its synonyms (comma-separated,
-- empty when none). The synonym list selects the rows with c<>'', the antonym list those with b<>''.
CREATE TABLE IF NOT EXISTS fanyi (
    id INTEGER PRIMARY KEY,
    a  TEXT,
    b  TEXT,
    c  TEXT
);
