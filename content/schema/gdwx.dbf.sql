-- gdwx.dbf: the texts of the classical literature library (no key; text stored as GBK bytes).
-- Read by the classical literature window: one text by id, and the whole table, in stored
-- (rowid = id) order, for the full-text search, which tests nr in memory.

CREATE TABLE IF NOT EXISTS wenxue (
    id   INTEGER PRIMARY KEY,  -- text number = lb.yid of its catalogue node; read as id=n
    nr   TEXT,                 -- the full text
    pid  INTEGER,              -- link number of the book the text belongs to
    lbid INTEGER               -- lb.id of the text's catalogue row (above 1450 for a volume)
);
