// Draws the three Wubi 86 pictures that the pinyin and Wubi window shows:
//
//   py/a.jpg  the keyboard with each key's name character, zone-position code and roots (835 x 501)
//   py/b.jpg  the first-level short codes, one character per key (557 x 419)
//   py/c.jpg  the second-level short codes, first letter by row, second by column (471 x 575)
//
// The short codes come from a Wubi 86 table in Rime's dictionary format (Debian's
// rime-data-wubi; `apt-get install rime-data-wubi` if it is missing); the roots of each key are
// written below, as characters (a root with no character of its own is left out). The pictures
// are committed in assets/py/, so a build needs no Wubi data. To draw them again:
//
//   cmake --build build --target mozhi_wubipics
//   build/tools/wubipics/mozhi_wubipics --out assets/py [--table /usr/share/rime-data/wubi86.dict.yaml]
//
// then look at each picture before committing it.

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextStream>
#include <array>
#include <cstdio>
#include <optional>

namespace {

// The program's blue, and a tint per zone so that the five stroke zones read at a glance.
const QColor kBlue(0x2f, 0x6f, 0xc2);
const QColor kInk(0x1d, 0x27, 0x33);
const QColor kMuted(0x5f, 0x6f, 0x82);
const QColor kPaper(0xf4, 0xf8, 0xfd);

struct Zone {
    const char* name;
    QColor tint;
};
const std::array<Zone, 5> kZones{{
    {"横区", QColor(0xdd, 0xe9, 0xf8)},
    {"竖区", QColor(0xdf, 0xf1, 0xe4)},
    {"撇区", QColor(0xfb, 0xec, 0xd7)},
    {"点区", QColor(0xf6, 0xe0, 0xe6)},
    {"折区", QColor(0xe8, 0xe3, 0xf5)},
}};

struct Key {
    char letter;
    int zone;          // 1..5
    int position;      // 1..5
    const char* roots; // the key-name character first, then the other roots, space-separated
};

// Wubi 86: zone = the first stroke of the roots (横 竖 撇 点 折), position counted from the middle
// of the keyboard outwards.
const std::array<Key, 25> kKeys{{
    {'G', 1, 1, "王 龶 五 一 戋"},
    {'F', 1, 2, "土 士 二 干 十 寸 雨"},
    {'D', 1, 3, "大 犬 三 古 石 厂 丆 𠂇 镸"},
    {'S', 1, 4, "木 丁 西 覀"},
    {'A', 1, 5, "工 戈 弋 艹 廾 卄 廿 匚 七"},
    {'H', 2, 1, "目 丨 卜 ⺊ 上 止 龰 虍"},
    {'J', 2, 2, "日 曰 早 虫 刂"},
    {'K', 2, 3, "口 川"},
    {'L', 2, 4, "田 甲 囗 四 罒 皿 车 力"},
    {'M', 2, 5, "山 由 贝 冂 几"},
    {'T', 3, 1, "禾 竹 ⺮ 丿 彳 攵 夂"},
    {'R', 3, 2, "白 手 扌 龵 斤 ⺧"},
    {'E', 3, 3, "月 彡 乃 用 豕 𧘇 爫"},
    {'W', 3, 4, "人 亻 八 癶 𠆢"},
    {'Q', 3, 5, "金 钅 勹 ⺈ 犭 乂 儿 夕"},
    {'Y', 4, 1, "言 讠 文 方 广 亠 丶 乀"},
    {'U', 4, 2, "立 辛 冫 丷 六 门 疒 丬"},
    {'I', 4, 3, "水 氵 氺 ⺌ ⺍ 小"},
    {'O', 4, 4, "火 灬 米"},
    {'P', 4, 5, "之 宀 冖 辶 廴 礻 衤"},
    {'N', 5, 1, "已 巳 己 乙 尸 心 忄 ⺗ 羽 乛"},
    {'B', 5, 2, "子 孑 耳 了 也 凵 卩 阝 ⺋"},
    {'V', 5, 3, "女 刀 九 臼 彐 巛"},
    {'C', 5, 4, "又 巴 马 厶"},
    {'X', 5, 5, "纟 弓 匕 幺 ⺟"},
}};

const Key* keyOf(char letter) {
    for (const Key& k : kKeys)
        if (k.letter == letter)
            return &k;
    return nullptr;
}

// The order of the keys in the code tables: zone by zone, each from position 1.
QString zoneOrder() {
    QString order;
    for (int zone = 1; zone <= 5; ++zone)
        for (int pos = 1; pos <= 5; ++pos)
            for (const Key& k : kKeys)
                if (k.zone == zone && k.position == pos)
                    order += QLatin1Char(k.letter);
    return order;
}

// ------------------------------------------------------------------------------------- fonts ---

const QStringList kFamilies{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("HanaMinA"), QStringLiteral("HanaMinB")};

QFont cjk(int pixels, bool bold = false) {
    QFont f;
    f.setFamilies(kFamilies);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Whether any of our fonts draws the character: a root that would come out as a box is dropped.
bool drawable(const QString& text) {
    static std::vector<QRawFont> fonts = [] {
        std::vector<QRawFont> list;
        for (const QString& family : kFamilies) {
            QFont f(family);
            f.setPixelSize(20);
            QRawFont raw = QRawFont::fromFont(f);
            if (raw.isValid() && raw.familyName() == family)
                list.push_back(raw);
        }
        return list;
    }();
    const QList<uint> cps = text.toUcs4();
    if (cps.size() != 1)
        return false;
    for (const QRawFont& raw : fonts)
        if (raw.supportsCharacter(cps.front()))
            return true;
    return false;
}

QStringList roots(const Key& k) {
    QStringList out;
    for (const QString& r : QString::fromUtf8(k.roots).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (drawable(r))
            out << r;
        else
            std::fprintf(stderr, "wubipics: no font draws the root %s of %c; left out\n", qPrintable(r), k.letter);
    }
    return out;
}

// ------------------------------------------------------------------------------- Wubi table ---

struct ShortCodes {
    QHash<QString, QString> level1; // "g" -> 一
    QHash<QString, QString> level2; // "gg" -> 五
};

// For each one- and two-letter code (a..y), the single character whose whole code it is, the most
// frequent one when several share it. Lines starting with '#' are entries the table turned off.
std::optional<ShortCodes> readTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    ShortCodes codes;
    QHash<QString, double> weightOf;
    bool body = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!body) {
            body = line == QLatin1String("...");
            continue;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 2 || f[0].toUcs4().size() != 1)
            continue;
        const QString& code = f[1];
        if (code.isEmpty() || code.size() > 2)
            continue;
        bool letters = true;
        for (QChar c : code)
            letters = letters && c >= QLatin1Char('a') && c <= QLatin1Char('y');
        if (!letters)
            continue;
        const double weight = f.size() > 2 ? f[2].toDouble() : 0.0;
        auto& table = code.size() == 1 ? codes.level1 : codes.level2;
        if (!table.contains(code) || weight > weightOf.value(code)) {
            table.insert(code, f[0]);
            weightOf.insert(code, weight);
        }
    }
    if (!body)
        return std::nullopt;
    return codes;
}

// ---------------------------------------------------------------------------------- drawing ---

QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kPaper);
    return img;
}

void title(QPainter& p, const QRect& r, const QString& text, const QString& note = {}) {
    p.setPen(kBlue);
    p.setFont(cjk(r.height() * 11 / 20, true));
    const QRect bar(r.left(), r.top() + r.height() / 5, 4, r.height() * 3 / 5);
    p.fillRect(bar, kBlue);
    p.setPen(QColor(0x1f, 0x4f, 0x91));
    const QRect t = r.adjusted(12, 0, 0, 0);
    p.drawText(t, Qt::AlignVCenter | Qt::AlignLeft, text);
    if (!note.isEmpty()) {
        p.setPen(kMuted);
        p.setFont(cjk(12));
        p.drawText(r, Qt::AlignVCenter | Qt::AlignRight, note);
    }
}

void keyFace(QPainter& p, const QRectF& r, const QColor& fill) {
    p.setPen(QPen(kBlue, 1.2));
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

// The keyboard rows, QWERTY; Z is the learner's wild-card key, drawn but carrying no roots.
const std::array<const char*, 3> kRows{"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};

template <typename DrawKey> void keyboard(const QRect& area, int gap, DrawKey drawKey) {
    const int keyW = (area.width() - 9 * gap) / 10;
    const int keyH = (area.height() - 2 * gap) / 3;
    const std::array<int, 3> indent{0, keyW / 4, keyW * 3 / 4};
    for (int row = 0; row < 3; ++row) {
        const QString letters = QString::fromLatin1(kRows[row]);
        for (int i = 0; i < letters.size(); ++i) {
            const QRect r(area.left() + indent[row] + i * (keyW + gap), area.top() + row * (keyH + gap), keyW, keyH);
            drawKey(r, letters[i].toLatin1());
        }
    }
}

void spareKey(QPainter& p, const QRect& r) {
    p.setPen(QPen(QColor(0xb8, 0xc4, 0xd3), 1.0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.setPen(kMuted);
    p.setFont(cjk(16, true));
    p.drawText(r.adjusted(6, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Z"));
    p.setFont(cjk(13));
    p.drawText(r, Qt::AlignCenter, QStringLiteral("学习键"));
}

void legend(QPainter& p, const QRect& r, const QString& tail) {
    p.setFont(cjk(13));
    int x = r.left();
    for (int z = 0; z < 5; ++z) {
        const QRect swatch(x, r.center().y() - 7, 14, 14);
        p.setPen(QPen(kBlue, 1));
        p.setBrush(kZones[size_t(z)].tint);
        p.drawRect(swatch);
        p.setPen(kInk);
        const QString label = QStringLiteral("%1 %2").arg(z + 1).arg(QString::fromUtf8(kZones[size_t(z)].name));
        p.drawText(QRect(x + 19, r.top(), 80, r.height()), Qt::AlignVCenter | Qt::AlignLeft, label);
        x += 19 + p.fontMetrics().horizontalAdvance(label) + 14;
    }
    p.setPen(kMuted);
    p.drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::AlignRight, tail);
}

QImage drawKeyboard() {
    QImage img = canvas(835, 501);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    title(p, QRect(12, 6, 811, 38), QStringLiteral("五笔字型 86 版字根键位图"),
          QStringLiteral("每键：字母 · 区位码 · 键名字 · 字根"));
    keyboard(QRect(12, 50, 811, 408), 6, [&](const QRect& r, char letter) {
        const Key* k = keyOf(letter);
        if (!k) {
            spareKey(p, r);
            return;
        }
        const QStringList rs = roots(*k);
        keyFace(p, r, Qt::white);
        // Head: letter and zone-position code on the zone's tint.
        const QRect head(r.left() + 1, r.top() + 1, r.width() - 2, 24);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 4, 4);
        p.save();
        p.setClipPath(clip);
        p.fillRect(head, kZones[size_t(k->zone - 1)].tint);
        p.restore();
        p.setPen(QPen(kBlue, 1));
        p.drawLine(head.bottomLeft(), head.bottomRight());
        p.setPen(kBlue);
        p.setFont(cjk(17, true));
        p.drawText(head.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString(QLatin1Char(letter)));
        p.setPen(kInk);
        p.setFont(cjk(14, true));
        p.drawText(head.adjusted(0, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight,
                   QStringLiteral("%1%2").arg(k->zone).arg(k->position));
        // The key-name character, large.
        p.setPen(kInk);
        p.setFont(cjk(28, true));
        p.drawText(QRect(r.left(), head.bottom() + 1, r.width(), 38), Qt::AlignCenter, rs.value(0));
        // The other roots, three to a line.
        p.setFont(cjk(18));
        p.setPen(QColor(0x1f, 0x4f, 0x91));
        const int cols = 3, cellW = (r.width() - 8) / cols, cellH = 22;
        for (int i = 1; i < rs.size(); ++i) {
            const int c = (i - 1) % cols, row = (i - 1) / cols;
            const QRect cell(r.left() + 4 + c * cellW, head.bottom() + 39 + row * cellH, cellW, cellH);
            p.drawText(cell, Qt::AlignCenter, rs[i]);
        }
    });
    legend(p, QRect(12, 464, 811, 30), QStringLiteral("区位码：前一位为区，后一位为位"));
    return img;
}

QImage drawLevel1(const ShortCodes& codes) {
    QImage img = canvas(557, 419);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    title(p, QRect(10, 6, 537, 36), QStringLiteral("五笔一级简码表"), QStringLiteral("打一个字母键再打空格"));
    keyboard(QRect(10, 48, 537, 300), 4, [&](const QRect& r, char letter) {
        const Key* k = keyOf(letter);
        if (!k) {
            spareKey(p, r);
            return;
        }
        keyFace(p, r, kZones[size_t(k->zone - 1)].tint);
        p.setPen(kBlue);
        p.setFont(cjk(14, true));
        p.drawText(r.adjusted(5, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString(QLatin1Char(letter)));
        p.setPen(kMuted);
        p.setFont(cjk(11));
        p.drawText(r.adjusted(0, 4, -5, 0), Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("%1%2").arg(k->zone).arg(k->position));
        p.setPen(kInk);
        p.setFont(cjk(34, true));
        p.drawText(r.adjusted(0, 16, 0, 0), Qt::AlignCenter,
                   codes.level1.value(QString(QLatin1Char(letter)).toLower()));
    });
    // The usual rhyme: the characters zone by zone.
    const QString order = zoneOrder();
    QStringList groups;
    for (int z = 0; z < 5; ++z) {
        QString g;
        for (int i = 0; i < 5; ++i)
            g += codes.level1.value(order.mid(z * 5 + i, 1).toLower());
        groups << g;
    }
    p.setPen(kInk);
    p.setFont(cjk(17, true));
    p.drawText(QRect(10, 354, 537, 32), Qt::AlignCenter, groups.join(QStringLiteral("，")));
    legend(p, QRect(10, 386, 537, 28), QString());
    return img;
}

QImage drawLevel2(const ShortCodes& codes) {
    QImage img = canvas(471, 575);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    title(p, QRect(6, 2, 459, 30), QStringLiteral("五笔二级简码表"), QStringLiteral("行：第一码　列：第二码"));

    const QString order = zoneOrder();
    const int labelW = 22, cellW = 17, cellH = 20, zoneGap = 4, headH = 20;
    const int left = (471 - labelW - 25 * cellW - 4 * zoneGap) / 2;
    const int top = 36;
    auto colX = [&](int i) { return left + labelW + i * cellW + (i / 5) * zoneGap; };
    auto rowY = [&](int i) { return top + headH + i * cellH + (i / 5) * zoneGap; };

    // Zone tints behind each five-by-five block of the same first and second zone.
    for (int zr = 0; zr < 5; ++zr)
        for (int zc = 0; zc < 5; ++zc) {
            const QRect block(colX(zc * 5), rowY(zr * 5), 5 * cellW, 5 * cellH);
            p.fillRect(block, zr == zc ? kZones[size_t(zr)].tint : QColor(Qt::white));
            p.setPen(QPen(QColor(0xc8, 0xd7, 0xea), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(block);
        }
    p.setFont(cjk(12, true));
    p.setPen(kBlue);
    for (int i = 0; i < 25; ++i) {
        p.drawText(QRect(colX(i), top, cellW, headH), Qt::AlignCenter, order.mid(i, 1));
        p.drawText(QRect(left, rowY(i), labelW, cellH), Qt::AlignCenter, order.mid(i, 1));
    }
    p.setFont(cjk(14));
    p.setPen(kInk);
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 25; ++c) {
            const QString code = (order.mid(r, 1) + order.mid(c, 1)).toLower();
            p.drawText(QRect(colX(c), rowY(r), cellW, cellH), Qt::AlignCenter, codes.level2.value(code));
        }
    return img;
}

bool save(const QImage& img, const QString& path) {
    if (!img.save(path, "JPG", 92)) {
        std::fprintf(stderr, "wubipics: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wubipics: %s (%d x %d)\n", qPrintable(path), img.width(), img.height());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Draws the Wubi 86 pictures a.jpg, b.jpg and c.jpg."));
    args.addHelpOption();
    args.addOption({QStringLiteral("out"), QStringLiteral("Folder for the pictures."), QStringLiteral("dir")});
    args.addOption({QStringLiteral("table"), QStringLiteral("Wubi 86 table in Rime's format."), QStringLiteral("file"),
                    QStringLiteral("/usr/share/rime-data/wubi86.dict.yaml")});
    args.process(app);
    if (!args.isSet(QStringLiteral("out"))) {
        std::fprintf(stderr, "wubipics: --out is required\n");
        return 2;
    }
    const QString table = args.value(QStringLiteral("table"));
    const std::optional<ShortCodes> codes = readTable(table);
    if (!codes || codes->level1.size() != 25) {
        std::fprintf(stderr, "wubipics: %s is not a Wubi 86 table with the 25 first-level codes\n", qPrintable(table));
        return 1;
    }
    const QDir out(args.value(QStringLiteral("out")));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    const bool ok = save(drawKeyboard(), out.filePath(QStringLiteral("a.jpg"))) &&
                    save(drawLevel1(*codes), out.filePath(QStringLiteral("b.jpg"))) &&
                    save(drawLevel2(*codes), out.filePath(QStringLiteral("c.jpg")));
    return ok ? 0 : 1;
}
