-- chengyu.dbf: idiom explanations (no key; text stored as GBK bytes).
-- Read by the idiom dictionary for its entries and its explanation/source/example searches.
-- Rows pair with chengyu in chengyu.edt by id.
--
-- The searches name the columns DianGu, ChuChu and LiZi; SQLite matches column names
-- without regard to case. They are only searched with LIKE '%x%', which no index can
-- narrow, so the table has no index beyond its key.

CREATE TABLE IF NOT EXISTS chengyu (
    id     INTEGER PRIMARY KEY,  -- idiom number; looked up as id='n' and id=n
    diangu TEXT,                 -- explanation
    chuchu TEXT,                 -- source
    lizi   TEXT,                 -- example
    jinyi  TEXT,                 -- synonyms
    fanyi  TEXT,                 -- antonyms
    oth    TEXT                  -- further text, appended to the entry as is
);
