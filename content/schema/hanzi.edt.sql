-- hanzi.edt: the character index (opened with the database key; text stored as GBK bytes).
-- Read by the character dictionary, its five index pickers, the stroke-order window and the
-- Wubi tab of the pinyin/Wubi window. Explanations live in hanzi.dbf under the same id.
--
-- Collation: text columns keep SQLite's default BINARY collation, so '=' and ORDER BY
-- compare the stored bytes. SQLite's default LIKE ignores ASCII case and can narrow a
-- prefix search (LIKE 'x%') only through an index declared COLLATE NOCASE, so every
-- column searched by prefix gets such an index in addition to any plain one.

-- One row per character record (a character may have more than one record).
-- id is looked up as id='n'; the INTEGER affinity turns the quoted literal into a number.
-- bhs is INTEGER: the quick search compares it as bhs = '12' (the literal takes the
-- column's affinity) and every list sorts by it numerically (2 before 10).
CREATE TABLE IF NOT EXISTS azi (
    id     INTEGER PRIMARY KEY,  -- record number; joins bzi.id in hanzi.dbf
    zi     TEXT,                 -- the character
    py     TEXT,                 -- pinyin reading(s), as displayed
    bs     TEXT,                 -- radical
    wu86   TEXT,                 -- Wubi code, 1986 scheme
    wu98   TEXT,                 -- Wubi code, 1998 scheme
    bhs    INTEGER,              -- total stroke count
    ucode  TEXT,                 -- code point, upper-case hex without prefix (58A8); the list key
    bishun TEXT,                 -- stroke sequence as digits 1-5 (横竖撇捺折); kept as text
    swf    TEXT                  -- non-blank when a stroke-order animation exists
);
-- zi = 'x' (search by character, radical-search retry, stroke-order and Wubi lookups),
-- also serves "order by bhs" after the equality.
CREATE INDEX IF NOT EXISTS azi_zi ON azi (zi, bhs);
-- ucode = 'x' (every entry display and list row change)
CREATE INDEX IF NOT EXISTS azi_ucode ON azi (ucode);
-- ucode LIKE 'x%' (code point search)
CREATE INDEX IF NOT EXISTS azi_ucode_nc ON azi (ucode COLLATE NOCASE);
-- bhs = 'n' order by bhs (stroke-count search and stroke-count picker)
CREATE INDEX IF NOT EXISTS azi_bhs ON azi (bhs);
-- wu86 LIKE 'x%' and the picker patterns such as 'G_H%' (narrowed by the leading letters);
-- the Wubi tab's "order by wu86" sorts the narrowed rows afterwards.
CREATE INDEX IF NOT EXISTS azi_wu86_nc ON azi (wu86 COLLATE NOCASE);
-- bishun LIKE 'x%' (stroke-sequence search and picker)
CREATE INDEX IF NOT EXISTS azi_bishun_nc ON azi (bishun COLLATE NOCASE);

-- Pinyin index: one row per reading (a character with several readings has several rows).
-- Lists are ordered by py, then bhs; equal keys come in stored (rowid) order.
CREATE TABLE IF NOT EXISTS zipy (
    py    TEXT,     -- one pinyin reading
    zi    TEXT,     -- the character
    ucode TEXT,     -- its code point, as in azi
    bhs   INTEGER   -- its stroke count, as in azi
);
-- py = 'yi' order by py, bhs (start list, pinyin picker)
CREATE INDEX IF NOT EXISTS zipy_py ON zipy (py, bhs);
-- py LIKE 'y%' (quick search with a letter, pinyin search)
CREATE INDEX IF NOT EXISTS zipy_py_nc ON zipy (py COLLATE NOCASE);

-- Radical index: one row per character under its radical.
CREATE TABLE IF NOT EXISTS zibs (
    bs    TEXT,     -- the radical
    zi    TEXT,
    ucode TEXT,
    bhs   INTEGER
);
-- bs = 'x' order by bhs (quick search with a radical, radical picker)
CREATE INDEX IF NOT EXISTS zibs_bs ON zibs (bs, bhs);

-- Pinyin picker grid: syllables grouped by their initial letter.
-- Read whole with "order by p asc, py asc".
CREATE TABLE IF NOT EXISTS py (
    p  TEXT,        -- group letter (the syllable's initial)
    py TEXT         -- the syllable
);
CREATE INDEX IF NOT EXISTS py_p ON py (p, py);

-- Radical picker grid: radicals grouped by stroke count.
-- Read whole with "order by shu asc"; radicals of one group come in stored (rowid) order,
-- which the index keeps because equal keys are ordered by rowid.
CREATE TABLE IF NOT EXISTS bs (
    shu INTEGER,    -- stroke count of the radical; sorted numerically
    bs  TEXT        -- the radical
);
CREATE INDEX IF NOT EXISTS bs_shu ON bs (shu);

-- Traditional and variant forms that have no record of their own (outside GBK), each with the
-- character whose entry lists it: a character search for such a form shows that entry. Added
-- after the first files were made; an older file without it searches as before.
CREATE TABLE IF NOT EXISTS ziti (
    ti TEXT,        -- the traditional or variant form
    zi TEXT         -- the character of the dictionary it belongs to
);
-- ti = 'x' (character search of a form)
CREATE INDEX IF NOT EXISTS ziti_ti ON ziti (ti);

-- How common a character is (added later: older files lack it, and the search over every
-- dictionary then lists a syllable's characters by their strokes): 1000 less the number of
-- pinyin-pro's modern words it is part of (墨 955); smaller is commoner. Characters in none have
-- no row.
CREATE TABLE IF NOT EXISTS zifr (
    zi TEXT PRIMARY KEY,  -- the character
    fr INTEGER            -- the rank; commoner first
);
