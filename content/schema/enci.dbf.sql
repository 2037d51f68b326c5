-- enci.dbf: the full English-Chinese / Chinese-English dictionary (no key; text stored as
-- GBK bytes). Read by the English dictionary: entry bodies for every headword, searches for
-- Chinese and long English text, the second pass of short searches, and the start-up list.
-- Headword numbers are shared with enci.edt.
--
-- Collation: as in enci.edt, title stays BINARY for the exact mode and gets a NOCASE index
-- for prefix LIKE searches (SQLite's default LIKE ignores ASCII case).

CREATE TABLE IF NOT EXISTS enci (
    id    INTEGER PRIMARY KEY,  -- headword number; looked up as id='n'; lists sort by it
    title TEXT,                 -- headword, English or Chinese
    a     TEXT                  -- entry body: HTML in shorthand (C= S </S ||)
);
-- title = 'x' order by id (exact mode)
CREATE INDEX IF NOT EXISTS enci_title ON enci (title);
-- title LIKE 'x%' order by id (type-ahead, word-start mode)
CREATE INDEX IF NOT EXISTS enci_title_nc ON enci (title COLLATE NOCASE);
-- title LIKE 'a%' order by id limit 800: the store adds lower(substr(title,1,1)) = 'a' to a
-- one-letter prefix, and this index gives those rows in id order, so no keystroke sorts the
-- tens of thousands of headwords that start with one letter.
CREATE INDEX IF NOT EXISTS enci_first ON enci (lower(substr(title,1,1)));

-- Browsing list for the start-up list: "select * from enci2 where id>r" with a random r,
-- shown in stored order, which is id order since id is the rowid.
CREATE TABLE IF NOT EXISTS enci2 (
    id    INTEGER PRIMARY KEY,  -- headword number
    title TEXT                  -- headword
);
