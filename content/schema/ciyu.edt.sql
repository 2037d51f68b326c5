-- ciyu.edt: the word index (opened with the database key; text stored as GBK bytes).
-- Read by the word dictionary (its list is a live query on this file) and by the synonyms
-- and antonyms window; the word dictionary also writes the work table tmpid.
-- Meanings live in ciyu.dbf under the same id.
--
-- Collation: ci keeps the default BINARY collation, so ci = 'x' is byte-exact and
-- "order by ci" follows the GBK byte order of the words. SQLite's default LIKE ignores
-- ASCII case and can narrow a prefix search (LIKE 'x%') only through an index declared
-- COLLATE NOCASE, hence the second index on ci.

-- The whole list "select id,ci as 词语 from ciyu" relies on stored (rowid = id) order.
-- Keep this table to these two columns: with wider rows SQLite may answer that statement
-- from the covering index on ci and list the words in ci order instead.
CREATE TABLE IF NOT EXISTS ciyu (
    id INTEGER PRIMARY KEY,  -- word number; looked up as id='n'
    ci TEXT                  -- the word
);
-- ci = 'x' (word lookups of the synonyms window); "order by ci"
CREATE INDEX IF NOT EXISTS ciyu_ci ON ciyu (ci);
-- ci LIKE 'x%' order by ci (type-ahead, word-start mode); the matches are sorted afterwards
CREATE INDEX IF NOT EXISTS ciyu_ci_nc ON ciyu (ci COLLATE NOCASE);

-- Work table: word numbers found by the meaning search. Emptied with "delete from tmpid;"
-- and filled with "replace INTO tmpid(id) VALUES (n);" between "begin;" and "commit;";
-- joined to ciyu on id.
CREATE TABLE IF NOT EXISTS tmpid (
    id INTEGER PRIMARY KEY
);

-- The pinyin of each word as input methods take it (added later: older files lack it, and the
-- word dictionary then finds no word by pinyin). ASCII only, ü written v.
CREATE TABLE IF NOT EXISTS cipy (
    id  INTEGER PRIMARY KEY,  -- the word's number in ciyu
    py  TEXT,                 -- toneless syllables run together: zhongguo
    tpy TEXT,                 -- each syllable with its tone number, 5 for the neutral tone: zhong1guo2
    sp  TEXT,                 -- the syllables' first letters: zg
    fr  INTEGER               -- how common the word is: 10 x -log10 of its frequency in pinyin-pro's
                              -- word list (中国 69), 1000 where the list lacks it; commoner first
);
-- py >= 'x' and py < 'x{' (a pinyin prefix), sp = 'x' (initials); the prefix's index holds what
-- it is sorted by, so that thousands of rows are sorted without reading the table
CREATE INDEX IF NOT EXISTS cipy_py ON cipy (py, fr, tpy);
CREATE INDEX IF NOT EXISTS cipy_sp ON cipy (sp);
