-- ciyu.dbf: word meanings (no key; text stored as GBK bytes).
-- Read by the word dictionary (entries and the meaning search) and by the synonyms and
-- antonyms window (meanings of the listed words). Rows pair with ciyu in ciyu.edt by id.
-- nr is only searched with LIKE '%x%', which no index can narrow.

CREATE TABLE IF NOT EXISTS ciyu (
    id  INTEGER PRIMARY KEY,  -- word number; looked up as id='n'
    py  TEXT,                 -- pinyin as displayed; may be blank
    py1 TEXT,                 -- pinyin key, used only in the word's web page name
    nr  TEXT                  -- the meaning
);
