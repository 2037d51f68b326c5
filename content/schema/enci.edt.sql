-- enci.edt: the short English headword index (opened with the database key; text stored as
-- GBK bytes). Read by the English dictionary, which searches it first for short English text.
-- Entry bodies live in enci.dbf under the same id.
--
-- Collation: title keeps the default BINARY collation, so the exact mode (title = 'x') is
-- byte-exact. SQLite's default LIKE ignores ASCII case and can narrow a prefix search
-- (LIKE 'x%') only through an index declared COLLATE NOCASE, hence the second index.

CREATE TABLE IF NOT EXISTS enci (
    id    INTEGER PRIMARY KEY,  -- headword number; looked up as id='n'; lists sort by it
    title TEXT                  -- headword
);
-- title = 'x' order by id (exact mode); equal titles are kept in id order by the index
CREATE INDEX IF NOT EXISTS enci_title ON enci (title);
-- title LIKE 'x%' order by id (type-ahead, word-start mode)
CREATE INDEX IF NOT EXISTS enci_title_nc ON enci (title COLLATE NOCASE);
-- title LIKE 'a%' order by id limit 800: the store adds lower(substr(title,1,1)) = 'a' to a
-- one-letter prefix, and this index gives those rows in id order, so no keystroke sorts the
-- tens of thousands of headwords that start with one letter.
CREATE INDEX IF NOT EXISTS enci_first ON enci (lower(substr(title,1,1)));
