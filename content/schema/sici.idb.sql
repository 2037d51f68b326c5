-- sici.idb: the poem index and poet biographies (opened with the database key; text stored
-- as GBK bytes). Read by the poetry collection, whose four lists are live queries on this
-- file; it also writes the work table tmpid. Poem texts live in sici.dbf under the same id.
--
-- Every list of the poetry window shows rows in stored (rowid) order. An index is placed
-- freely on columns searched by equality (equal keys are kept in rowid order). The title has a
-- NOCASE index for the type-ahead prefix search (tm LIKE 'x%'), which otherwise scanned all
-- titles on every keystroke; that statement asks for "order by id", so the index changes
-- nothing it shows. The index covers no list statement (none reads only id and tm), so the
-- browse list keeps scanning the table in stored order. Genre (tc LIKE 'x%', advanced search
-- only) stays unindexed, as an index there would return matches in genre order. Substring
-- searches (LIKE '%x%') cannot use an index anyway.

CREATE TABLE IF NOT EXISTS sici (
    id INTEGER PRIMARY KEY,  -- poem number; looked up as id='n'; rowid, so stored order = id order
    tm TEXT,                 -- title
    zz TEXT,                 -- author
    nd TEXT,                 -- dynasty text (matched by substring)
    tc TEXT,                 -- genre (matched by prefix)
    lb TEXT                  -- category (matched exactly)
);
-- tm LIKE 'x%' (type-ahead), through the byte range the store adds next to a prefix LIKE
CREATE INDEX IF NOT EXISTS sici_tm_nc ON sici (tm COLLATE NOCASE);
-- zz = 'x' (works of the current author)
CREATE INDEX IF NOT EXISTS sici_zz ON sici (zz);
-- lb = 'x' (advanced search by category)
CREATE INDEX IF NOT EXISTS sici_lb ON sici (lb);

-- One row per poet. The author list "select zz as ... from poet where nd like '%x%'"
-- shows poets in stored (rowid) order.
CREATE TABLE IF NOT EXISTS poet (
    zz TEXT,   -- author's name, the same text as sici.zz
    nd TEXT,   -- author's dynasty text (matched by substring)
    js TEXT    -- biography
);
-- zz = 'x' (biography of the poem's author)
CREATE INDEX IF NOT EXISTS poet_zz ON poet (zz);

-- Work table: poem numbers found by the content search. Emptied with "delete from tmpid;"
-- and filled with "replace INTO tmpid(id) VALUES (n);", each statement on its own;
-- joined to sici on id.
CREATE TABLE IF NOT EXISTS tmpid (
    id INTEGER PRIMARY KEY
);
