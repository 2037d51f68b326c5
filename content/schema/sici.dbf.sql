-- sici.dbf: poem texts, notes, translations and appreciations (no key; text stored as GBK
-- bytes). Read by the poetry collection for its entries and its content search.
-- Rows pair with sici in sici.idb by id; nr is only searched with LIKE '%x%'.

CREATE TABLE IF NOT EXISTS sici (
    id INTEGER PRIMARY KEY,  -- poem number; looked up as id='n'
    nr TEXT,                 -- the poem
    yw TEXT,                 -- modern translation
    zs TEXT,                 -- notes
    jx TEXT                  -- appreciation
);
