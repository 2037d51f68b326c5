#include "windows/characters/HandwritingRecogniser.h"

#include "store/Catalogue.h"
#include "store/Gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <utility>
#include <vector>
#include <zinnia.h>

namespace mozhi::handwriting {

namespace {

// zinnia's features are positions in its canvas (divided by the canvas size): the ink goes in
// scaled and centred, the way the model's samples fill their box.
constexpr double kCanvas = 1000;
constexpr double kFill = 0.6;
// zinnia's answers that take part in the ranking.
constexpr int kZinniaBest = 100;
// How much zinnia's first answer counts against a stroke-data distance (mean point distance in a
// unit box), falling to nothing at its last.
constexpr double kZinniaWeight = 0.04;
// Points a stroke is resampled to before two strokes are compared.
constexpr int kStrokePoints = 12;
// A stroke data file larger than this is not a character's.
constexpr qint64 kLargestData = 1 << 20;

// Every stroke as kStrokePoints points evenly spaced along it (x, y in turn), the ink fitted to a
// unit box first.
using Shape = std::vector<std::array<float, 2 * kStrokePoints>>;

Shape shapeOf(const Ink& ink) {
    Shape shape;
    for (const Stroke& stroke : fitted(ink, 1.0, 1.0)) {
        std::vector<double> along{0};
        for (qsizetype i = 1; i < stroke.size(); ++i) {
            const QPointF d = stroke[i] - stroke[i - 1];
            along.push_back(along.back() + std::hypot(d.x(), d.y()));
        }
        std::array<float, 2 * kStrokePoints> points{};
        qsizetype j = 0;
        for (int k = 0; k < kStrokePoints; ++k) {
            const double at = along.back() * k / (kStrokePoints - 1);
            while (j + 1 < stroke.size() && along[size_t(j + 1)] < at)
                ++j;
            QPointF p = stroke.last();
            if (j + 1 < stroke.size()) {
                const double length = along[size_t(j + 1)] - along[size_t(j)];
                p = stroke[j] + (stroke[j + 1] - stroke[j]) * (length > 0 ? (at - along[size_t(j)]) / length : 0.0);
            }
            points[size_t(2 * k)] = float(p.x());
            points[size_t(2 * k + 1)] = float(p.y());
        }
        shape.push_back(points);
    }
    return shape;
}

// The mean distance of corresponding points; both shapes have the same number of strokes.
double distance(const Shape& a, const Shape& b) {
    double sum = 0;
    for (size_t s = 0; s < a.size(); ++s)
        for (size_t k = 0; k < size_t(kStrokePoints); ++k)
            sum += std::hypot(a[s][2 * k] - b[s][2 * k], a[s][2 * k + 1] - b[s][2 * k + 1]);
    return sum / double(a.size() * kStrokePoints);
}

struct Template {
    QString character;
    Shape shape;
};

// The stroke data's GBK characters by their number of strokes; nothing for a missing folder.
QHash<qsizetype, std::vector<Template>> readStrokeData(const QString& folder) {
    QHash<qsizetype, std::vector<Template>> byStrokes;
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
        const QString character = file.completeBaseName();
        if (!isGbkCharacter(character) || file.size() > kLargestData)
            continue;
        QFile f(file.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QJsonArray medians =
            QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String("medians")).toArray();
        Ink ink;
        for (const QJsonValue& stroke : medians) {
            Stroke points;
            // The data's y runs upwards; the pad's downwards.
            for (const QJsonValue& p : stroke.toArray())
                points << QPointF(p.toArray().at(0).toDouble(), -p.toArray().at(1).toDouble());
            if (points.isEmpty())
                break;
            ink << points;
        }
        if (ink.isEmpty() || ink.size() != medians.size())
            continue;
        byStrokes[ink.size()].push_back({character, shapeOf(ink)});
    }
    return byStrokes;
}

class ZinniaRecogniser : public HandwritingRecogniser {
public:
    ZinniaRecogniser(QString modelPath, QString strokeDataFolder)
        : m_path(std::move(modelPath)), m_strokeData(std::move(strokeDataFolder)) {}

    bool ready() override {
        if (!m_tried) {
            m_tried = true;
            // zinnia maps the file as it is; a directory or an empty file would only fail later.
            const QFileInfo file(m_path);
            if (file.isFile() && file.size() > 0) {
                std::unique_ptr<zinnia::Recognizer> r(zinnia::Recognizer::create());
                if (r && r->open(QFile::encodeName(m_path).constData()) && r->size() > 0)
                    m_recognizer = std::move(r);
            }
            // Reading the stroke data takes over a second (9,500 files): it runs aside while the
            // first stroke is drawn, and the first recognition waits for what is left of it.
            if (m_recognizer)
                m_loading = std::async(std::launch::async, readStrokeData, m_strokeData);
        }
        return m_recognizer != nullptr;
    }

    QStringList recognise(const Ink& ink, QSize pad, int n) override {
        if (ink.isEmpty() || n <= 0 || pad.isEmpty() || !ready())
            return {};
        Ink strokes;
        for (const Stroke& stroke : ink)
            if (!stroke.isEmpty())
                strokes << stroke;
        if (strokes.isEmpty())
            return {};
        if (m_loading.valid())
            m_templates = m_loading.get();

        std::unique_ptr<zinnia::Character> character(zinnia::Character::create());
        character->set_width(size_t(kCanvas));
        character->set_height(size_t(kCanvas));
        const Ink inCanvas = fitted(strokes, kCanvas, kFill);
        for (qsizetype id = 0; id < inCanvas.size(); ++id)
            for (const QPointF& p : inCanvas[id])
                character->add(size_t(id), int(std::lround(p.x())), int(std::lround(p.y())));
        std::unique_ptr<zinnia::Result> result(m_recognizer->classify(*character, size_t(std::max(n, kZinniaBest))));
        QStringList answers;
        for (size_t i = 0; result && i < result->size(); ++i)
            answers << QString::fromUtf8(result->value(i));

        const auto sameCount = m_templates.constFind(strokes.size());
        if (sameCount == m_templates.cend())
            return answers.mid(0, n);
        const Shape shape = shapeOf(strokes);
        std::vector<std::pair<double, QString>> scored;
        scored.reserve(sameCount->size());
        for (const Template& t : *sameCount) {
            double d = distance(shape, t.shape);
            if (const qsizetype at = answers.indexOf(t.character); at >= 0)
                d -= kZinniaWeight * (1.0 - double(at) / double(answers.size()));
            scored.emplace_back(d, t.character);
        }
        const auto shown = std::min(scored.size(), size_t(n));
        std::partial_sort(scored.begin(), scored.begin() + qsizetype(shown), scored.end());
        QStringList candidates;
        for (size_t i = 0; i < shown; ++i)
            candidates << scored[i].second;
        // Characters the stroke data lacks (or drawn with another number of strokes) still come,
        // after those, in zinnia's order.
        for (const QString& a : std::as_const(answers))
            if (candidates.size() < n && !candidates.contains(a))
                candidates << a;
        return candidates;
    }

    QString source() const override { return m_path; }

private:
    QString m_path;
    QString m_strokeData;
    bool m_tried = false;
    std::unique_ptr<zinnia::Recognizer> m_recognizer;
    std::future<QHash<qsizetype, std::vector<Template>>> m_loading;
    QHash<qsizetype, std::vector<Template>> m_templates;
};

} // namespace

QString defaultModelPath() {
    return QStringLiteral("/usr/share/tegaki/models/zinnia/handwriting-zh_CN.model");
}

QString defaultStrokeDataFolder() {
    return QDir(Catalogue::folder()).filePath(QStringLiteral("web/hanzi-writer-data"));
}

std::unique_ptr<HandwritingRecogniser> zinnia(const QString& modelPath, const QString& strokeDataFolder) {
    return std::make_unique<ZinniaRecogniser>(modelPath, strokeDataFolder);
}

Ink fitted(const Ink& ink, double side, double fill) {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    for (const Stroke& stroke : ink)
        for (const QPointF& p : stroke) {
            left = first ? p.x() : std::min(left, p.x());
            right = first ? p.x() : std::max(right, p.x());
            top = first ? p.y() : std::min(top, p.y());
            bottom = first ? p.y() : std::max(bottom, p.y());
            first = false;
        }
    const double extent = std::max(right - left, bottom - top);
    const double scale = extent > 0 ? side * fill / extent : 0.0;
    const QPointF centre((left + right) / 2, (top + bottom) / 2);
    Ink out;
    for (const Stroke& stroke : ink) {
        Stroke s;
        for (const QPointF& p : stroke)
            s << QPointF(side / 2, side / 2) + (p - centre) * scale;
        out << s;
    }
    return out;
}

bool isGbkCharacter(const QString& text) {
    if (gbk::charCount(text) != 1 || !gbk::containsDoubleByte(text))
        return false;
    // The files are written as GB18030: its two-byte codes are GBK, its four-byte ones are not.
    const QByteArray bytes = gbk::encode(text);
    if (bytes.size() != 2)
        return false;
    const auto lead = quint8(bytes[0]);
    const auto trail = quint8(bytes[1]);
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

QStringList gbkOnly(const QStringList& candidates, int n) {
    QStringList kept;
    for (const QString& c : candidates) {
        if (kept.size() >= n)
            break;
        if (isGbkCharacter(c) && !kept.contains(c))
            kept << c;
    }
    return kept;
}

} // namespace mozhi::handwriting
