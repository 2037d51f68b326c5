-- kangxi.db: the Kangxi dictionary index (no key). The only content file whose text is
-- UTF-8 (SQLite's default database encoding); it holds characters outside GBK.
-- Read by the Kangxi dictionary and its radical picker; never written.

-- One row per character. The lists "select id as ID,zi as 汉字,bs as 部首 from kangxi"
-- (with or without a where clause) have no ORDER BY: rows show in stored (rowid = id)
-- order; the indexes below keep equal keys in rowid order, so they do not change it.
CREATE TABLE IF NOT EXISTS kangxi (
    id INTEGER PRIMARY KEY,  -- entry number, also the number of the entry's web page; read as id=n
    zi TEXT,                 -- the character
    bs TEXT                  -- its Kangxi radical
);
-- zi = :A (search by character, bound parameter)
CREATE INDEX IF NOT EXISTS kangxi_zi ON kangxi (zi);
-- bs = :B (characters under a radical, bound parameter)
CREATE INDEX IF NOT EXISTS kangxi_bs ON kangxi (bs);

-- Radical picker grid: radicals grouped by stroke count, read whole with
-- "order by shu asc"; radicals of one group come in stored (rowid) order.
CREATE TABLE IF NOT EXISTS kxbs (
    shu INTEGER,  -- stroke count of the radical; sorted numerically
    bs  TEXT      -- the radical
);
CREATE INDEX IF NOT EXISTS kxbs_shu ON kxbs (shu);

-- The facts of each character's Kangxi page, one row per kangxi row under the same id (Unihan).
-- Read only by the program's local site; empty texts where Unihan has nothing.
CREATE TABLE IF NOT EXISTS kxzi (
    id          INTEGER PRIMARY KEY,  -- the kangxi row's id
    page        INTEGER,              -- page of the Kangxi dictionary (kKangXi)
    position    INTEGER,              -- position of the character on that page
    strokes     INTEGER,              -- strokes beyond the radical (kRSKangXi, else kRSUnicode)
    total       INTEGER,              -- total strokes (kTotalStrokes)
    mandarin    TEXT,                 -- usual Mandarin readings (kMandarin), space-separated
    hanyu       TEXT,                 -- readings of the Hanyu Da Zidian (kHanyuPinyin), comma-separated
    definition  TEXT,                 -- English definition (kDefinition)
    traditional TEXT,                 -- traditional forms (kTraditionalVariant), as characters
    simplified  TEXT                  -- simplified forms (kSimplifiedVariant), as characters
);

-- The dictionary's own text (the 1716 text, transcribed by the Open Kangxi project): one row per
-- entry, in the order of the volumes (the 36 main volumes, then 補遺 and 備考). Read only by the
-- program's local site. Added after the first files: a file without it shows no text.
CREATE TABLE IF NOT EXISTS kxwen (
    id       INTEGER PRIMARY KEY,  -- entry number in text order
    zi       TEXT,                 -- the headword as printed (traditional or old forms: 淸, 敎), or a glyph
    juan     TEXT,                 -- the volume: 子集上 … 亥集下, "補遺 子集" …, "備考 子集" …
    page     INTEGER,              -- page of the transcription's edition where the entry begins
    variants TEXT,                 -- the forms the entry gives under its headword, as printed
    wen      TEXT                  -- the text: one sense per line, reading sections separated by an
                                   -- empty line; "&kxr-NNNNN;" stands for the glyph picture
                                   -- kangxi/kxr-NNNNN.png of the program folder
);

-- Which entries give an index character's text: those printed under the character itself,
-- else under a Unihan variant of it, else under the unicode attribute where it agrees. Read as
-- "id=n order by wid". Added with kxwen.
CREATE TABLE IF NOT EXISTS kxzw (
    id  INTEGER,  -- the kangxi row's id
    wid INTEGER,  -- the kxwen row's id
    how INTEGER   -- 0 the headword itself, 1 through a Unihan variant, 2 by the unicode attribute
);
CREATE INDEX IF NOT EXISTS kxzw_id ON kxzw (id, wid);

-- Forms that are no character of the index but stand for one: its Unihan variants (Z, semantic,
-- traditional, compatibility, in both directions) and their simplified forms, and the characters
-- the less common characters' set gives as the same (淸 is "同“清”"), so that 清 reaches 淸,
-- 教 敎 and 为 爲. Read as
-- "ti='x'" by the character search. Added later: a file without it searches without it.
CREATE TABLE IF NOT EXISTS kxty (
    ti TEXT,      -- the form typed
    id INTEGER    -- the kangxi row's id it reaches
);
CREATE INDEX IF NOT EXISTS kxty_ti ON kxty (ti);
