-- zclb.db: the catalogue of the classical literature library (opened with the literature
-- key; text stored as GBK bytes). Read by the classical literature window for its browse
-- tree and searches; the same window writes the work tables tmplb, tmpid and tmpid2.
-- Volume texts live in gdwx.dbf.
--
-- Tree levels are read with "select * from lb where pid=n" and "select * from tmplb ..."
-- without ORDER BY: nodes appear in stored (rowid) order, which is id order since id is
-- the rowid; the pid/yid indexes keep equal keys in rowid order, so they do not change it.

-- One row per tree node: id 1-42 categories, 43-1449 books, above 1450 volumes/chapters.
CREATE TABLE IF NOT EXISTS lb (
    id  INTEGER PRIMARY KEY,  -- row number; its range gives the node's kind
    t   TEXT,                 -- title shown in the tree (substring search only)
    pid INTEGER,              -- link number of the parent node (0 at the top)
    yid INTEGER,              -- the node's own link number; = wenxue.id of a volume's text
    cnt INTEGER,              -- number of children; 0 or less is a leaf
    zz  TEXT                  -- compiler (substring search only)
);
-- pid = n (tree levels; "lb.pid=tmpid.id" in the book-title search)
CREATE INDEX IF NOT EXISTS lb_pid ON lb (pid);
-- yid = n (heading of a shown text; joins with tmpid and tmpid2)
CREATE INDEX IF NOT EXISTS lb_yid ON lb (yid);

-- The three work tables are filled with "replace into <table> select ..." without a column
-- list, so each must have exactly the columns below, in this order. Their keys make
-- "replace" drop the duplicates that the OR joins of the searches produce.

-- Catalogue rows of the last search result (columns copied from lb). The results tree is
-- read with "select * from tmplb where id<1450 " (books) and "where pid=n" (volumes),
-- both in stored order, i.e. ascending lb.id.
CREATE TABLE IF NOT EXISTS tmplb (
    id  INTEGER PRIMARY KEY,
    t   TEXT,
    pid INTEGER,
    yid INTEGER,
    cnt INTEGER
);
-- pid = n (volumes of a book in the results tree)
CREATE INDEX IF NOT EXISTS tmplb_pid ON tmplb (pid);

-- Link numbers found by the book-title and full-text searches.
CREATE TABLE IF NOT EXISTS tmpid (
    id INTEGER PRIMARY KEY
);

-- Row numbers and parent links of the volumes found by the volume-title search.
CREATE TABLE IF NOT EXISTS tmpid2 (
    id  INTEGER PRIMARY KEY,  -- lb.id of a matching volume
    pid INTEGER               -- its lb.pid (the book's link number)
);
-- "lb.yid=tmpid2.pid" (finds the books of the matching volumes)
CREATE INDEX IF NOT EXISTS tmpid2_pid ON tmpid2 (pid);
