-- hanzi.dbf: character explanations (no key; text stored as GBK bytes).
-- Read by the character dictionary when it shows an entry; rows pair with azi in hanzi.edt by id.

CREATE TABLE IF NOT EXISTS bzi (
    id   INTEGER PRIMARY KEY,  -- azi.id of the character; looked up as id='n'
    jbjs TEXT,                 -- basic explanation
    xxjs TEXT                  -- detailed explanation; may be empty
);
