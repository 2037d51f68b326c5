// The classical library: "zclb.db" (the catalogue tree: divisions, classes, books, volumes) and
// "gdwx.dbf" (the texts), from the classical corpus in the shared data folder and the classics of
// the chinese-poetry package, filed by content/library/catalogue.json.

#include "base/Text.h"
#include "literature/Library.h"
#include "literature/Literature.h"
#include "literature/Poetry.h"
#include "literature/Shared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace mozhi::contentgen {

using namespace lit;

namespace {

// One volume: its node title and either the file its text is in or the text itself.
struct Volume {
    // Becomes the volume's name in the catalogue tree; the text itself travels separately and
    // meets its row again only by position.
    QString title;
    // Exactly one of file and text is filled: an empty file tells buildLibrary to take text as it
    // stands, while a path is read and formatted only when the row is written.
    QString file;
    QString text;
};

// Throws instead of returning an empty string, so an unreadable chapter stops the build and cannot
// slip in as an empty volume.
QString readUtf8(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return QString::fromUtf8(f.readAll());
}

// A missing or non-array value gives an empty list, and an element that is not a string becomes an
// empty line, so callers need no checks of their own.
QStringList lines(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

// The chapter files of one book folder, depth first in chapter order.
void collectChapters(const QString& folder, const QStringList& parts, const CatalogueBook& book,
                     const QStringList& sharedOrder, QList<Volume>& out) {
    // Sorting happens one level at a time: the book's order list is applied afresh to the siblings
    // of each folder, and the recursion then yields the volumes in reading order.
    const QDir dir(folder);
    const QStringList names = sortChapters(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot), book.order, sharedOrder);
    for (const QString& name : names) {
        // The path starts below the book folder, because chapterTitle builds the title from the
        // part and chapter names alone.
        const QStringList path = parts + QStringList{name};
        const QString text = dir.filePath(name + QStringLiteral("/text.txt"));
        // A folder holding text.txt is a chapter and is not searched further; one without it is a
        // part, and its subfolders are. The size limit below counts bytes, and one Chinese
        // character takes three in UTF-8, so a file with just one character is passed over too.
        if (QFileInfo::exists(text)) {
            // The corpus has a few empty chapter files (a newline at most): no node for them.
            if (QFileInfo(text).size() > 3)
                out << Volume{chapterTitle(path), text, {}};
        } else
            collectChapters(dir.filePath(name), path, book, sharedOrder, out);
    }
}

// Volumes of the books that come from the chinese-poetry package (all converted to simplified).
QList<Volume> poetryVolumes(const QString& dist, const QString& which) {
    auto file = [&](const QString& rel) { return QDir(dist).filePath(rel); };
    // The paragraphs are joined with line breaks first because formatChapterText treats each line
    // as a paragraph.
    auto body = [](const QStringList& paragraphs) {
        return formatChapterText(toSimplified(paragraphs.join(QLatin1Char('\n'))));
    };
    QList<Volume> out;
    if (which == QLatin1String("shijing")) {
        for (const QJsonValue& v : readJsonArray(file(QStringLiteral("shijing/shijing.json")))) {
            const QJsonObject o = v.toObject();
            out << Volume{QStringLiteral("%1·%2·%3")
                              .arg(o.value(QStringLiteral("chapter")).toString(),
                                   o.value(QStringLiteral("section")).toString(),
                                   o.value(QStringLiteral("title")).toString()),
                          {},
                          body(lines(o.value(QStringLiteral("content"))))};
        }
    } else if (which == QLatin1String("chuci")) {
        for (const QJsonValue& v : readJsonArray(file(QStringLiteral("chuci/chuci.json")))) {
            const QJsonObject o = v.toObject();
            const QString section = o.value(QStringLiteral("section")).toString();
            const QString title = o.value(QStringLiteral("title")).toString();
            // The section is dropped when it would only repeat the title: "离骚" in section "离骚"
            // stays "离骚" and does not become "离骚·离骚". The author line is put in front after
            // formatting, since formatChapterText would indent it and drop the blank line below
            // it.
            out << Volume{section == title || section.isEmpty() ? title : section + QStringLiteral("·") + title,
                          {},
                          QStringLiteral("作者：%1\n\n").arg(o.value(QStringLiteral("author")).toString()) +
                              body(lines(o.value(QStringLiteral("content"))))};
        }
    } else if (which == QLatin1String("daxue")) {
        const QJsonObject o = readJson(file(QStringLiteral("sishuwujing/daxue.json"))).object();
        out << Volume{QStringLiteral("大学"), {}, body(lines(o.value(QStringLiteral("paragraphs"))))};
    } else if (which == QLatin1String("guwenguanzhi")) {
        const QJsonObject book = readJson(file(QStringLiteral("mengxue/guwenguanzhi.json"))).object();
        for (const QJsonValue& juan : book.value(QStringLiteral("content")).toArray()) {
            // Keeps the part before the first katakana middle dot; a title without that dot is
            // kept whole.
            const QString juanTitle =
                toSimplified(juan.toObject().value(QStringLiteral("title")).toString()).section(QChar(0x30FB), 0, 0);
            for (const QJsonValue& v : juan.toObject().value(QStringLiteral("content")).toArray()) {
                const QJsonObject o = v.toObject();
                // Source and author are joined by an ideographic space; trimming removes that
                // space again when either of them is missing.
                const QString head =
                    toSimplified(QStringLiteral("%1　%2").arg(o.value(QStringLiteral("source")).toString(),
                                                              o.value(QStringLiteral("author")).toString()))
                        .trimmed();
                out << Volume{juanTitle + QStringLiteral("·") +
                                  toSimplified(o.value(QStringLiteral("chapter")).toString()),
                              {},
                              head + QStringLiteral("\n\n") + body(lines(o.value(QStringLiteral("paragraphs"))))};
            }
        }
    } else if (which == QLatin1String("qianjiashi") || which == QLatin1String("tangshisanbaishou")) {
        // Both collections share one layout, groups with a type and poems inside, and the name of
        // the source is also the name of its file.
        const QJsonObject book = readJson(file(QStringLiteral("mengxue/%1.json").arg(which))).object();
        for (const QJsonValue& group : book.value(QStringLiteral("content")).toArray()) {
            const QString type = toSimplified(group.toObject().value(QStringLiteral("type")).toString());
            for (const QJsonValue& v : group.toObject().value(QStringLiteral("content")).toArray()) {
                const QJsonObject o = v.toObject();
                // The subchapter is the more specific name and wins; the chapter name serves only
                // where there is none.
                QString title = o.value(QStringLiteral("subchapter")).toString();
                if (title.isEmpty())
                    title = o.value(QStringLiteral("chapter")).toString();
                out << Volume{
                    type + QStringLiteral("·") + cleanTitle(toSimplified(title)),
                    {},
                    QStringLiteral("作者：%1\n\n").arg(toSimplified(o.value(QStringLiteral("author")).toString())) +
                        body(lines(o.value(QStringLiteral("paragraphs"))))};
            }
        }
    } else if (which == QLatin1String("wenzimengqiu")) {
        const QJsonObject book = readJson(file(QStringLiteral("mengxue/wenzimengqiu.json"))).object();
        out << Volume{QStringLiteral("序"), {}, body(lines(book.value(QStringLiteral("preface"))))};
        for (const QJsonValue& v : book.value(QStringLiteral("content")).toArray()) {
            const QJsonObject o = v.toObject();
            out << Volume{
                o.value(QStringLiteral("title")).toString(), {}, body(lines(o.value(QStringLiteral("paragraphs"))))};
        }
    } else {
        // An unknown name must fail here: an empty list would be reported by buildLibrary as a
        // book without text, hiding a typing error in the catalogue.
        throw std::runtime_error(("library: unknown source poetry/" + which).toStdString());
    }
    return out;
}

} // namespace

// Works in three stages: gather the volumes of each book while filling the tree, let catalogueRows
// number the tree, then write the texts under the numbers found there. Texts and rows are joined
// by position, so the order of volumes must not change between the first stage and the last.
void buildLibrary(const Paths& paths, Report& report) {
    const QString content = contentFolder(paths.data);
    const QString cataloguePath = QDir(content).filePath(QStringLiteral("library/catalogue.json"));
    // With an empty content folder the path would be relative to the working directory, so
    // emptiness is tested as well as existence.
    if (content.isEmpty() || !QFileInfo::exists(cataloguePath))
        throw std::runtime_error("library: content/library/catalogue.json not found");
    const LibraryCatalogue catalogue = parseCatalogue(readJson(cataloguePath).object());
    report.progress(QStringLiteral("  catalogue: %1 (%2 books)").arg(cataloguePath).arg(catalogue.books.size()));

    // The corpus is unpacked once into a temporary folder, removed when the build ends.
    const GuwenCorpus guwen(paths.data);
    const QDir corpus(guwen.folder());
    const QString dist = QDir(paths.inputs).filePath(QStringLiteral("npm/chinese-poetry/dist"));

    // The tree: divisions and classes as the catalogue lists them, books in catalogue order.
    QList<LibraryDivisionNode> tree;
    // Maps a class name to its division and class index in tree. Indexes stay valid while the
    // lists grow, which pointers into them would not.
    QHash<QString, QPair<int, int>> classAt;
    for (const CatalogueDivision& d : catalogue.divisions) {
        LibraryDivisionNode node{d.name, {}};
        for (const QString& k : d.classes) {
            // Both sizes are read before the append, so they are the indexes the division and the
            // class are about to get.
            classAt.insert(k, {int(tree.size()), int(node.classes.size())});
            node.classes << LibraryClassNode{k, {}};
        }
        tree << node;
    }
    // The last loop hands these out to the volume rows one after another, so the catalogue has to
    // list its books in tree order, class by class.
    QList<QList<Volume>> volumes; // per book, in the order the books enter the tree
    QList<const CatalogueBook*> bookOrder;
    // Corpus folders some book has claimed, including those that turn out to hold no text, so that
    // the closing check does not report them a second time.
    QSet<QString> filed;
    for (const CatalogueBook& b : catalogue.books) {
        QList<Volume> v;
        if (b.source == QLatin1String("guwen")) {
            const QString folder = corpus.filePath(b.title);
            if (!QFileInfo::exists(folder)) {
                report.progress(QStringLiteral("  missing in the corpus: %1").arg(b.title));
                continue;
            }
            collectChapters(folder, {}, b, catalogue.order, v);
            filed.insert(b.title);
        } else if (b.source.startsWith(QLatin1String("poetry/"))) {
            // Cuts off the seven characters of "poetry/": "poetry/daxue" gives "daxue".
            v = poetryVolumes(dist, b.source.mid(7));
        }
        // A book without volumes enters neither tree nor volumes, which keeps the two in step. A
        // source of any other kind also ends here, as v stays empty.
        if (v.isEmpty()) {
            report.progress(QStringLiteral("  no text, left out: %1").arg(b.title));
            continue;
        }
        // A failed lookup would give 0, 0 and file the book under the very first class;
        // parseCatalogue rules that out by throwing for a class no division lists.
        const auto [d, k] = classAt.value(b.cls);
        LibraryBookNode node{b.title, b.author, {}};
        for (const Volume& x : std::as_const(v))
            node.volumes << x.title;
        tree[d].classes[k].books << node;
        volumes << v;
        bookOrder << &b;
    }
    for (const QString& folder : corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!filed.contains(folder))
            report.progress(QStringLiteral("  not in the catalogue, left out: %1").arg(folder));
    }

    // The maps below hold pointers into this list, so it must stay unchanged until the function
    // ends.
    const QList<LbRow> rows = catalogueRows(tree);
    ContentWriter index(paths.out, QStringLiteral("zclb.db"));
    ContentWriter texts(paths.out, QStringLiteral("gdwx.dbf"));
    auto& lb = index.table(QStringLiteral("lb"), {"id", "t", "pid", "yid", "cnt", "zz"});
    auto& wenxue = texts.table(QStringLiteral("wenxue"), {"id", "nr", "pid", "lbid"});
    QHash<qint64, const LbRow*> byYid;
    for (const LbRow& r : rows) {
        lb.add({r.id, r.t, r.pid, r.yid, r.cnt, r.zz});
        byYid.insert(r.yid, &r);
    }

    // A short text for every category and book node, so that a click on one shows what it holds.
    QHash<qint64, QList<const LbRow*>> children;
    // Rows come in id order, so each list of children keeps the tree order. The key is the
    // parent's yid, with 0 for the divisions.
    for (const LbRow& r : rows)
        children[r.pid] << &r;
    for (const LbRow& r : rows) {
        // Volume ids start at 1451 and the rows are sorted by id, so the first volume ends the
        // pass.
        if (r.id >= 1450)
            break;
        QStringList text;
        if (r.id < 43) {
            // Null for a division, whose pid of 0 matches no row; a class is shown as
            // "division·class".
            const LbRow* parent = byYid.value(r.pid);
            text << (parent ? parent->t + QStringLiteral("·") + r.t : r.t);
            // A division counts classes and a class counts books: a class with 5 books reads
            // "收5部书：".
            text << QStringLiteral("收%1%2：")
                        .arg(r.cnt)
                        .arg(r.pid == 0 ? QStringLiteral("类") : QStringLiteral("部书"));
            for (const LbRow* c : children.value(r.yid))
                text << QStringLiteral("　　") +
                            (c->zz.isEmpty() ? c->t : QStringLiteral("《%1》　%2").arg(c->t, c->zz));
        } else {
            const LbRow* cls = byYid.value(r.pid);
            const LbRow* division = cls ? byYid.value(cls->pid) : nullptr;
            text << QStringLiteral("《%1》").arg(r.t) << QStringLiteral("作者：%1").arg(r.zz);
            if (cls && division)
                text << QStringLiteral("分类：%1·%2").arg(division->t, cls->t);
            text << QStringLiteral("共%1卷（篇）：").arg(r.cnt);
            for (const LbRow* c : children.value(r.yid))
                text << QStringLiteral("　　") + c->t;
        }
        // A category or book node carries its own yid as pid, whereas the volume rows further down
        // carry that of their book.
        wenxue.add({r.yid, text.join(QLatin1Char('\n')), r.yid, r.id});
    }

    // The volumes' texts, read one file at a time.
    qint64 chars = 0, volumeCount = 0;
    // Skips the category and book rows, leaving row at the first volume; from there it moves on by
    // one for each text written.
    auto row = rows.cbegin();
    while (row != rows.cend() && row->id < 1450)
        ++row;
    for (const QList<Volume>& book : std::as_const(volumes)) {
        for (const Volume& v : book) {
            // Guards against running past the end when there are more texts than volume rows.
            if (row == rows.cend())
                throw std::runtime_error("library: volumes and catalogue rows disagree");
            // Texts from the package were already formatted by poetryVolumes; corpus files get the
            // same treatment here.
            const QString text = v.file.isEmpty() ? v.text : formatChapterText(readUtf8(v.file));
            chars += text.size();
            ++volumeCount;
            wenxue.add({row->yid, text, row->pid, row->id});
            ++row;
        }
    }
    // Both writers are finished only after the last text, so an error in the loops above leaves
    // neither of them finished.
    index.finish();
    texts.finish();
    report.progress(QStringLiteral("  %1 books, %2 volumes, %3 million characters")
                        .arg(volumes.size())
                        .arg(volumeCount)
                        .arg(double(chars) / 1e6, 0, 'f', 1));
}

} // namespace mozhi::contentgen
