#include "lookup/Polyphones.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace mozhi::polyphone {

namespace {

constexpr int kEmbedding = 64; // the length of a character's vector
constexpr int kHidden = 32;    // the hidden units of one direction
constexpr int kGates = 4 * kHidden;
constexpr int kLayer = 32; // the units of the layer between the hidden states and the scores

// The inputs the model keeps for itself, by line of chars.txt.
constexpr int kUnknown = 1;
constexpr int kStart = 2;
constexpr int kEnd = 3;
constexpr int kReserved = 4;

// Files larger than this are not a model of this size.
constexpr qint64 kLargestFile = 256 << 20;

namespace plain {
#include "lookup/PolyphoneKernel.h"
} // namespace plain

#if defined(__x86_64__) && defined(__GNUC__)
#pragma GCC push_options
#pragma GCC target("avx2,fma")
namespace wide {
#include "lookup/PolyphoneKernel.h"
} // namespace wide
#pragma GCC pop_options
#define MOZHI_WIDE_KERNEL 1
#endif

// A sentence's inputs and the hidden states asked of it, kept per thread between calls so that a call allocates
// nothing for them once the thread has read a sentence as long.
struct Scratch {
    std::vector<quint16> tokens; // the start token, one input per code point, the end token
    std::vector<int> steps;      // for each UTF-16 unit, the step of the code point beginning there; -1 for none
    std::vector<float> states;   // for each step asked, its forward then its backward hidden state
};
Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// A text file of the model, decoded; false with the reason in *problem when it is missing or not UTF-8 text.
bool readText(const QString& folder, const QString& name, QString* text, QString* problem) {
    QFile file(QDir(folder).filePath(name));
    if (!file.exists()) {
        *problem = QStringLiteral("模型文件夹中没有 %1。").arg(name);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("无法读取 %1：%2。").arg(name, file.errorString());
        return false;
    }
    if (file.size() > kLargestFile) {
        *problem = QStringLiteral("%1 太大，不是这个模型的文件。").arg(name);
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    *text = decoder.decode(file.readAll());
    if (decoder.hasError()) {
        *problem = QStringLiteral("%1 不是 UTF-8 编码的文本。").arg(name);
        return false;
    }
    return true;
}

// A text's lines, as views into it (the line break after the last one does not begin another).
std::vector<QStringView> linesOf(const QString& text) {
    std::vector<QStringView> lines;
    QStringView rest(text);
    if (rest.endsWith(u'\n'))
        rest.chop(1);
    if (rest.isEmpty())
        return lines;
    for (QStringView line : rest.tokenize(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines.push_back(line);
    }
    return lines;
}

// The one code point a string holds, or none.
bool singleCodePoint(QStringView s, char32_t* c) {
    if (s.size() == 1 && !s[0].isSurrogate()) {
        *c = s[0].unicode();
        return true;
    }
    if (s.size() == 2 && s[0].isHighSurrogate() && s[1].isLowSurrogate()) {
        *c = QChar::surrogateToUcs4(s[0], s[1]);
        return true;
    }
    return false;
}

// A shape as weights.json gives it: [128, 64].
QString shapeText(const std::vector<qint64>& shape) {
    QStringList parts;
    for (qint64 n : shape)
        parts.append(QString::number(n));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

struct Model::Data {
    // A character of readings.tsv, with where its readings are in readingIds and how many it has.
    struct Entry {
        char32_t c = 0;
        quint32 first = 0;
        quint32 count = 0;
    };

    int classCount = 0;
    bool wideKernel = false; // the processor has AVX2 and FMA
    // For each input and direction, the gates' share of it: W_ih · embedding + b_ih + b_hh (kGates floats, the
    // sigmoid gates' halved as step() takes them).
    std::vector<float> inputs[2];
    // W_hh of each direction transposed and halved like the inputs: row k holds hidden unit k's weight in each gate.
    std::vector<float> recurrent[2];
    // The 64→32 layer transposed (the row for input k holds its weight in each unit), and its bias.
    std::vector<float> layer;
    std::vector<float> layerBias;
    // The 32→classes layer as it is (a row per reading), and its bias.
    std::vector<float> output;
    std::vector<float> outputBias;

    std::vector<quint16> bmpInputs;                                // by code point; 0 for none
    std::vector<std::pair<char32_t, quint16>> supplementaryInputs; // sorted by code point
    std::vector<Entry> entries;                                    // sorted by character
    std::vector<quint32> readingIds; // each entry's readings, in the file's order, as indices into names
    QStringList names;               // every reading readings.tsv gives, once
    std::vector<int> classOfName;    // for each of names, the model's output for it; -1 for one it lacks
    QStringList classes;

    const Entry* entryOf(char32_t c) const {
        const auto it =
            std::lower_bound(entries.begin(), entries.end(), c, [](const Entry& e, char32_t key) { return e.c < key; });
        return it != entries.end() && it->c == c ? &*it : nullptr;
    }

    int inputOf(char32_t c) const {
        if (c < 0x10000) {
            const int i = bmpInputs[c];
            return i ? i : kUnknown;
        }
        const auto it = std::lower_bound(supplementaryInputs.begin(), supplementaryInputs.end(),
                                         std::pair<char32_t, quint16>(c, 0));
        return it != supplementaryInputs.end() && it->first == c ? it->second : kUnknown;
    }

    // The sentence as inputs, with the step of each UTF-16 unit.
    void tokenize(QStringView sentence, Scratch& s) const {
        const qsizetype n = sentence.size();
        s.tokens.clear();
        s.tokens.push_back(kStart);
        s.steps.assign(n, -1);
        for (qsizetype i = 0; i < n;) {
            const char16_t u = sentence[i].unicode();
            char32_t c = u;
            int units = 1;
            if (QChar::isHighSurrogate(u) && i + 1 < n && sentence[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(u, sentence[i + 1].unicode());
                units = 2;
            }
            s.steps[i] = int(s.tokens.size());
            s.tokens.push_back(quint16(inputOf(c)));
            i += units;
        }
        s.tokens.push_back(kEnd);
    }

    // The forward and backward hidden states at the steps wanted (sorted), kept in s.states: for wanted step j,
    // the forward state at 2j·kHidden, the backward one right after it. The backward pass runs from the end of
    // the sentence to the first step wanted, the forward one from its start to the last.
    void run(const std::vector<int>& wanted, Scratch& s) const {
#ifdef MOZHI_WIDE_KERNEL
        if (wideKernel) {
            runWith<wide::step>(wanted, s);
            return;
        }
#endif
        runWith<plain::step>(wanted, s);
    }

    template <auto step> void runWith(const std::vector<int>& wanted, Scratch& s) const {
        const int count = int(wanted.size());
        s.states.resize(size_t(count) * 2 * kHidden);
        alignas(64) float h[2][kHidden];
        alignas(64) float cell[kHidden];

        std::fill(std::begin(h[0]), std::end(h[0]), 0.0f);
        std::fill(std::begin(cell), std::end(cell), 0.0f);
        int current = 0;
        int next = count - 1;
        for (int t = int(s.tokens.size()) - 1; t >= wanted.front(); --t) {
            step(inputs[1].data() + size_t(s.tokens[t]) * kGates, recurrent[1].data(), h[current], cell,
                 h[1 - current]);
            current = 1 - current;
            for (; next >= 0 && wanted[next] == t; --next)
                std::memcpy(s.states.data() + (size_t(next) * 2 + 1) * kHidden, h[current], sizeof h[current]);
        }

        std::fill(std::begin(h[0]), std::end(h[0]), 0.0f);
        std::fill(std::begin(cell), std::end(cell), 0.0f);
        current = 0;
        next = 0;
        for (int t = 0; t <= wanted.back(); ++t) {
            step(inputs[0].data() + size_t(s.tokens[t]) * kGates, recurrent[0].data(), h[current], cell,
                 h[1 - current]);
            current = 1 - current;
            for (; next < count && wanted[next] == t; ++next)
                std::memcpy(s.states.data() + size_t(next) * 2 * kHidden, h[current], sizeof h[current]);
        }
    }

    // The 64→32 layer with ReLU over the two hidden states (forward, then backward) of one step.
    void hiddenLayer(const float* __restrict states, float* __restrict out) const {
#ifdef MOZHI_WIDE_KERNEL
        if (wideKernel)
            wide::multiplyAdd<kLayer, 2 * kHidden>(layerBias.data(), layer.data(), states, out);
        else
#endif
            plain::multiplyAdd<kLayer, 2 * kHidden>(layerBias.data(), layer.data(), states, out);
        for (int r = 0; r < kLayer; ++r)
            out[r] = out[r] > 0.0f ? out[r] : 0.0f;
    }

    // The model's score for one reading, from the hidden layer.
    float score(const float* hidden, int cls) const {
        const float* row = output.data() + size_t(cls) * kLayer;
        float sum = outputBias[cls];
        for (int r = 0; r < kLayer; ++r)
            sum += row[r] * hidden[r];
        return sum;
    }
};

Model::Model() = default;
Model::~Model() = default;

std::shared_ptr<const Model> Model::load(const QString& folder, QString* problem) {
    QString ignored;
    QString& why = problem ? *problem : ignored;
    why.clear();
    auto data = std::make_unique<Data>();
#ifdef MOZHI_WIDE_KERNEL
    data->wideKernel = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
                       !qEnvironmentVariableIsSet("MOZHI_PLAIN_KERNEL");
#endif

    // The tensors' table.
    QFile table(QDir(folder).filePath(QStringLiteral("weights.json")));
    if (!table.exists()) {
        why = QStringLiteral("模型文件夹中没有 weights.json。");
        return nullptr;
    }
    if (!table.open(QIODevice::ReadOnly) || table.size() > kLargestFile) {
        why = QStringLiteral("无法读取 weights.json。");
        return nullptr;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(table.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !json.object().value(QLatin1String("tensors")).isArray()) {
        why = QStringLiteral("weights.json 不是模型的张量表。");
        return nullptr;
    }
    struct Tensor {
        std::vector<qint64> shape;
        qint64 offset = -1;
    };
    QHash<QString, Tensor> tensors;
    for (const QJsonValue& value : json.object().value(QLatin1String("tensors")).toArray()) {
        const QJsonObject o = value.toObject();
        Tensor t;
        t.offset = o.value(QLatin1String("offset")).toInteger(-1);
        for (const QJsonValue& n : o.value(QLatin1String("shape")).toArray())
            t.shape.push_back(n.toInteger(-1));
        tensors.insert(o.value(QLatin1String("name")).toString(), t);
    }

    // The tensors themselves, mapped rather than read where the file system allows it.
    QFile blob(QDir(folder).filePath(QStringLiteral("weights.bin")));
    if (!blob.exists()) {
        why = QStringLiteral("模型文件夹中没有 weights.bin。");
        return nullptr;
    }
    if (!blob.open(QIODevice::ReadOnly) || blob.size() > kLargestFile) {
        why = QStringLiteral("无法读取 weights.bin。");
        return nullptr;
    }
    const qint64 blobSize = blob.size();
    QByteArray blobCopy;
    const uchar* blobData = blobSize > 0 ? blob.map(0, blobSize) : nullptr;
    if (!blobData) {
        blobCopy = blob.readAll();
        blobData = reinterpret_cast<const uchar*>(blobCopy.constData());
    }

    // Where a tensor's floats begin, once its shape is the one expected (a dimension of -1 takes any size from 1 to
    // limit, and is told through *size), the file holds all of it and every value is a number; nullptr otherwise.
    auto tensor = [&](const char* name, std::vector<qint64> expected, qint64* size = nullptr,
                      qint64 limit = 0) -> const uchar* {
        const QString key = QLatin1String(name);
        const auto it = tensors.constFind(key);
        if (it == tensors.constEnd()) {
            why = QStringLiteral("weights.json 中没有 %1。").arg(key);
            return nullptr;
        }
        const std::vector<qint64>& shape = it->shape;
        bool fits = shape.size() == expected.size();
        for (size_t i = 0; fits && i < shape.size(); ++i) {
            if (expected[i] < 0) {
                fits = shape[i] > 0 && shape[i] <= limit;
                if (size)
                    *size = shape[i];
            } else {
                fits = shape[i] == expected[i];
            }
        }
        if (!fits) {
            why = QStringLiteral("weights.json 中 %1 的形状是 %2，与模型不符。").arg(key, shapeText(shape));
            return nullptr;
        }
        const qint64 count = std::accumulate(shape.begin(), shape.end(), qint64(1), std::multiplies<>());
        if (it->offset < 0 || it->offset > blobSize || count * qint64(sizeof(float)) > blobSize - it->offset) {
            why = QStringLiteral("weights.bin 只有 %1 字节，不够放下 %2。").arg(blobSize).arg(key);
            return nullptr;
        }
        const uchar* at = blobData + it->offset;
        float chunk[256];
        for (qint64 i = 0; i < count; i += 256) {
            const qint64 n = std::min<qint64>(256, count - i);
            qFromLittleEndian<float>(at + i * sizeof(float), n, chunk);
            if (!std::all_of(chunk, chunk + n, [](float f) { return std::isfinite(f); })) {
                why = QStringLiteral("weights.bin 中 %1 有不是数的值。").arg(key);
                return nullptr;
            }
        }
        return at;
    };
    // A tensor's floats copied out, as tensor() finds them.
    auto copied = [&](const char* name, std::vector<qint64> expected, std::vector<float>* to, qint64* size = nullptr,
                      qint64 limit = 0) {
        const uchar* at = tensor(name, expected, size, limit);
        if (!at)
            return false;
        qint64 count = 1;
        for (qint64 n : expected)
            count *= n < 0 ? *size : n;
        to->resize(size_t(count));
        qFromLittleEndian<float>(at, count, to->data());
        return true;
    };

    qint64 vocabulary = 0;
    qint64 classCount = 0;
    const uchar* embedding = tensor("embedding.weight", {-1, kEmbedding}, &vocabulary, 0xFFFF);
    std::vector<float> inputWeights[2], recurrentWeights[2], biasIn[2], biasHidden[2], layer;
    if (!embedding || !copied("lstm.weight_ih_l0", {kGates, kEmbedding}, &inputWeights[0]) ||
        !copied("lstm.weight_hh_l0", {kGates, kHidden}, &recurrentWeights[0]) ||
        !copied("lstm.bias_ih_l0", {kGates}, &biasIn[0]) || !copied("lstm.bias_hh_l0", {kGates}, &biasHidden[0]) ||
        !copied("lstm.weight_ih_l0_reverse", {kGates, kEmbedding}, &inputWeights[1]) ||
        !copied("lstm.weight_hh_l0_reverse", {kGates, kHidden}, &recurrentWeights[1]) ||
        !copied("lstm.bias_ih_l0_reverse", {kGates}, &biasIn[1]) ||
        !copied("lstm.bias_hh_l0_reverse", {kGates}, &biasHidden[1]) ||
        !copied("logit_layer.0.weight", {kLayer, 2 * kHidden}, &layer) ||
        !copied("logit_layer.0.bias", {kLayer}, &data->layerBias) ||
        !copied("logit_layer.2.weight", {-1, kLayer}, &data->output, &classCount, 1 << 20) ||
        !copied("logit_layer.2.bias", {classCount}, &data->outputBias))
        return nullptr;
    if (vocabulary <= kReserved) {
        why = QStringLiteral("模型的字表太小。");
        return nullptr;
    }
    data->classCount = int(classCount);

    // The characters it takes.
    QString text;
    if (!readText(folder, QStringLiteral("chars.txt"), &text, &why))
        return nullptr;
    std::vector<QStringView> lines = linesOf(text);
    if (qint64(lines.size()) != vocabulary) {
        why = QStringLiteral("chars.txt 有 %1 行，模型却有 %2 个字向量。").arg(lines.size()).arg(vocabulary);
        return nullptr;
    }
    if (lines[0] != u"<PAD>" || lines[kUnknown] != u"<UNK>") {
        why = QStringLiteral("chars.txt 的前两行不是 <PAD> 和 <UNK>。");
        return nullptr;
    }
    data->bmpInputs.assign(0x10000, 0);
    for (size_t i = kReserved; i < lines.size(); ++i) {
        char32_t c = 0;
        if (!singleCodePoint(lines[i], &c)) {
            why = QStringLiteral("chars.txt 第 %1 行不是一个字。").arg(i + 1);
            return nullptr;
        }
        if (c < 0x10000) {
            if (!data->bmpInputs[c])
                data->bmpInputs[c] = quint16(i);
        } else {
            data->supplementaryInputs.emplace_back(c, quint16(i));
        }
    }
    std::stable_sort(data->supplementaryInputs.begin(), data->supplementaryInputs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // The readings it tells apart.
    QString classText;
    if (!readText(folder, QStringLiteral("classes.txt"), &classText, &why))
        return nullptr;
    lines = linesOf(classText);
    if (qint64(lines.size()) != classCount) {
        why = QStringLiteral("classes.txt 有 %1 种读音，模型的最后一层却有 %2 个输出。")
                  .arg(lines.size())
                  .arg(classCount);
        return nullptr;
    }
    QHash<QStringView, int> classOf;
    classOf.reserve(qsizetype(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        data->classes.append(lines[i].toString());
        classOf.insert(lines[i], int(i));
    }

    // Each character's readings.
    if (!readText(folder, QStringLiteral("readings.tsv"), &text, &why))
        return nullptr;
    lines = linesOf(text);
    QHash<QStringView, quint32> nameOf;
    data->entries.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const qsizetype tab = lines[i].indexOf(u'\t');
        Data::Entry entry;
        entry.first = quint32(data->readingIds.size());
        if (tab > 0 && singleCodePoint(lines[i].left(tab), &entry.c)) {
            for (QStringView name : lines[i].mid(tab + 1).tokenize(u' ', Qt::SkipEmptyParts)) {
                auto it = nameOf.constFind(name);
                if (it == nameOf.constEnd()) {
                    it = nameOf.insert(name, quint32(data->names.size()));
                    data->names.append(name.toString());
                    data->classOfName.push_back(classOf.value(name, -1));
                }
                data->readingIds.push_back(*it);
            }
        }
        entry.count = quint32(data->readingIds.size()) - entry.first;
        if (entry.count == 0) {
            why = QStringLiteral("readings.tsv 第 %1 行不是“字、制表符、读音”。").arg(i + 1);
            return nullptr;
        }
        data->entries.push_back(entry);
    }
    // A character given twice keeps its first line.
    auto byCharacter = [](const Data::Entry& a, const Data::Entry& b) { return a.c < b.c; };
    std::stable_sort(data->entries.begin(), data->entries.end(), byCharacter);
    data->entries.erase(std::unique(data->entries.begin(), data->entries.end(),
                                    [](const Data::Entry& a, const Data::Entry& b) { return a.c == b.c; }),
                        data->entries.end());

    // The gates' share of each input, worked out once for all: then a step of the sentence costs the recurrence
    // alone. The rows of the sigmoid gates are halved here and in W_hh (see step()).
    auto halved = [](int row) { return row < 2 * kHidden || row >= 3 * kHidden; };
    for (int dir = 0; dir < 2; ++dir) {
        std::vector<float> transposed(size_t(kEmbedding) * kGates);
        for (int r = 0; r < kGates; ++r) {
            const float scale = halved(r) ? 0.5f : 1.0f;
            for (int k = 0; k < kEmbedding; ++k)
                transposed[size_t(k) * kGates + r] = scale * inputWeights[dir][size_t(r) * kEmbedding + k];
        }
        alignas(64) float bias[kGates];
        for (int r = 0; r < kGates; ++r)
            bias[r] = (halved(r) ? 0.5f : 1.0f) * (biasIn[dir][r] + biasHidden[dir][r]);
        std::vector<float>& out = data->inputs[dir];
        out.resize(size_t(vocabulary) * kGates);
        for (qint64 v = 0; v < vocabulary; ++v) {
            alignas(64) float vector[kEmbedding];
            qFromLittleEndian<float>(embedding + v * kEmbedding * qint64(sizeof(float)), kEmbedding, vector);
            plain::multiplyAdd<kGates, kEmbedding>(bias, transposed.data(), vector, out.data() + size_t(v) * kGates);
        }
        data->recurrent[dir].resize(size_t(kHidden) * kGates);
        for (int r = 0; r < kGates; ++r) {
            const float scale = halved(r) ? 0.5f : 1.0f;
            for (int k = 0; k < kHidden; ++k)
                data->recurrent[dir][size_t(k) * kGates + r] = scale * recurrentWeights[dir][size_t(r) * kHidden + k];
        }
    }
    data->layer.resize(size_t(2 * kHidden) * kLayer);
    for (int r = 0; r < kLayer; ++r) {
        for (int k = 0; k < 2 * kHidden; ++k)
            data->layer[size_t(k) * kLayer + r] = layer[size_t(r) * 2 * kHidden + k];
    }

    std::shared_ptr<Model> model(new Model);
    model->d = std::move(data);
    return model;
}

bool Model::isPolyphonic(char32_t c) const {
    const Data::Entry* entry = d->entryOf(c);
    return entry && entry->count > 1;
}

QStringList Model::readingsOf(char32_t c) const {
    QStringList names;
    if (const Data::Entry* entry = d->entryOf(c)) {
        names.reserve(entry->count);
        for (quint32 k = 0; k < entry->count; ++k)
            names.append(d->names[d->readingIds[entry->first + k]]);
    }
    return names;
}

const QStringList& Model::classes() const {
    return d->classes;
}

std::vector<std::vector<Model::Choice>> Model::predict(QStringView sentence, const std::vector<int>& positions) const {
    std::vector<std::vector<Choice>> result(positions.size());
    Scratch& s = scratch();
    bool tokenized = false;

    // The positions the model is asked about: each with its step and its character's readings.
    struct Asked {
        int step;
        size_t position;
        const Data::Entry* entry;
    };
    std::vector<Asked> asked;
    for (size_t i = 0; i < positions.size(); ++i) {
        const int at = positions[i];
        if (at < 0 || at >= sentence.size() || sentence[at].isLowSurrogate())
            continue;
        char32_t c = sentence[at].unicode();
        if (sentence[at].isHighSurrogate() && at + 1 < sentence.size() && sentence[at + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(sentence[at], sentence[at + 1]);
        const Data::Entry* entry = d->entryOf(c);
        if (!entry || entry->count < 2)
            continue;
        const quint32* ids = d->readingIds.data() + entry->first;
        if (std::all_of(ids, ids + entry->count, [this](quint32 id) { return d->classOfName[id] < 0; })) {
            const float share = 1.0f / float(entry->count);
            for (quint32 k = 0; k < entry->count; ++k)
                result[i].push_back({d->names[ids[k]], share});
            continue;
        }
        if (!tokenized) {
            d->tokenize(sentence, s);
            tokenized = true;
        }
        asked.push_back({s.steps[at], i, entry});
    }
    if (asked.empty())
        return result;

    std::stable_sort(asked.begin(), asked.end(), [](const Asked& a, const Asked& b) { return a.step < b.step; });
    std::vector<int> wanted(asked.size());
    for (size_t j = 0; j < asked.size(); ++j)
        wanted[j] = asked[j].step;
    d->run(wanted, s);

    for (size_t j = 0; j < asked.size(); ++j) {
        alignas(64) float hidden[kLayer];
        d->hiddenLayer(s.states.data() + j * 2 * kHidden, hidden);
        const Data::Entry& entry = *asked[j].entry;
        std::vector<Choice>& choices = result[asked[j].position];
        // The softmax over the character's own readings.
        float best = -INFINITY;
        std::vector<float> shares;
        shares.reserve(entry.count);
        choices.reserve(entry.count);
        for (quint32 k = 0; k < entry.count; ++k) {
            const quint32 id = d->readingIds[entry.first + k];
            const int cls = d->classOfName[id];
            if (cls < 0)
                continue;
            shares.push_back(d->score(hidden, cls));
            best = std::max(best, shares.back());
            choices.push_back({d->names[id], 0.0f});
        }
        float sum = 0;
        for (float& x : shares) {
            x = std::exp(x - best);
            sum += x;
        }
        for (size_t k = 0; k < choices.size(); ++k)
            choices[k].probability = shares[k] / sum;
        std::stable_sort(choices.begin(), choices.end(),
                         [](const Choice& a, const Choice& b) { return a.probability > b.probability; });
    }
    return result;
}

std::vector<float> Model::scores(QStringView sentence, int position) const {
    if (position < 0 || position >= sentence.size())
        return {};
    Scratch& s = scratch();
    d->tokenize(sentence, s);
    if (s.steps[position] < 0)
        return {};
    d->run({s.steps[position]}, s);
    alignas(64) float hidden[kLayer];
    d->hiddenLayer(s.states.data(), hidden);
    std::vector<float> result(size_t(d->classCount));
    for (int k = 0; k < d->classCount; ++k)
        result[size_t(k)] = d->score(hidden, k);
    return result;
}

} // namespace mozhi::polyphone
