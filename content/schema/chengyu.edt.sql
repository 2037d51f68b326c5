-- chengyu.edt: the idiom index (opened with the database key; text stored as GBK bytes).
-- Read by the idiom dictionary and the idiom puzzles; both also write the work table yy.
-- Long texts live in chengyu.dbf under the same id.
--
-- Collation: text columns keep the default BINARY collation, so '=' compares the stored
-- bytes. SQLite's default LIKE ignores ASCII case and can narrow a prefix search
-- (LIKE 'x%') only through an index declared COLLATE NOCASE; prefix-searched columns get one.

-- One row per idiom. id is looked up both as id='n' and as id=n (INTEGER affinity makes
-- them the same row). The start list reads "where id>n limit 1000", i.e. in id order.
CREATE TABLE IF NOT EXISTS chengyu (
    id      INTEGER PRIMARY KEY,  -- idiom number; joins chengyu.id in chengyu.dbf
    chengyu TEXT,                 -- the idiom
    py2     TEXT,                 -- pinyin key (pinyin of the first character); list column and page name
    pingyin TEXT,                 -- full pinyin
    sp      TEXT                  -- abbreviated pinyin (简拼)
);
-- chengyu = 'x' (exact mode)
CREATE INDEX IF NOT EXISTS chengyu_chengyu ON chengyu (chengyu);
-- chengyu LIKE 'x%' (type-ahead, word-start mode, idiom chain)
CREATE INDEX IF NOT EXISTS chengyu_chengyu_nc ON chengyu (chengyu COLLATE NOCASE);
-- py2 LIKE 'x%' and "py2 LIKE 'x%' or sp LIKE 'x%'" (pinyin type-ahead and pinyin mode;
-- the OR is answered from both indexes)
CREATE INDEX IF NOT EXISTS chengyu_py2_nc ON chengyu (py2 COLLATE NOCASE);
CREATE INDEX IF NOT EXISTS chengyu_sp_nc ON chengyu (sp COLLATE NOCASE);

-- Idioms classified by reduplication type (AABB, ABAB, ABBA, AABC, ABAC, ABCA, ABBC,
-- ABCB, ABCC). An idiom may fit more than one type, so id is not unique here.
CREATE TABLE IF NOT EXISTS xx (
    id      INTEGER,   -- idiom number, as in chengyu
    chengyu TEXT,
    py2     TEXT,
    ts      TEXT       -- the type text
);
-- ts = 'AABB' order by id asc
CREATE INDEX IF NOT EXISTS xx_ts ON xx (ts, id);

-- Work table: idioms found by a search of the long texts (id only) or by the fill-in
-- pattern (all three columns). Emptied with "delete from yy" and filled with
-- "replace INTO yy(...) VALUES (...)"; id is the key, so a repeated id replaces its row.
-- Listed with "order by id asc" or joined to chengyu on id.
CREATE TABLE IF NOT EXISTS yy (
    id      INTEGER PRIMARY KEY,
    chengyu TEXT,
    py2     TEXT
);

-- The pinyin of each idiom as input methods take it (added later: older files lack it, and the
-- idiom dictionary then finds idioms by their first syllable and initials only). ASCII only, ü
-- written v.
CREATE TABLE IF NOT EXISTS cypy (
    id  INTEGER PRIMARY KEY,  -- the idiom's number in chengyu
    py  TEXT,                 -- toneless syllables run together: yixinyiyi
    tpy TEXT,                 -- each syllable with its tone number: yi1xin1yi1yi4
    sp  TEXT,                 -- the syllables' first letters: yxyy
    fr  INTEGER               -- how common the idiom is: 10 x -log10 of its frequency in pinyin-pro's
                              -- word list (中国 69), 1000 where the list lacks it; commoner first
);
-- py >= 'x' and py < 'x{' (a pinyin prefix), sp = 'x' (initials); the prefix's index holds what
-- it is sorted by, so that thousands of rows are sorted without reading the table
CREATE INDEX IF NOT EXISTS cypy_py ON cypy (py, fr, tpy);
CREATE INDEX IF NOT EXISTS cypy_sp ON cypy (sp);
