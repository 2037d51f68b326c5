#include "windows/characters/HandwritingRecogniser.h"

#include "store/Gbk.h"

#include <QFileInfo>
#include <cmath>
#include <zinnia.h>

namespace mozhi::handwriting {

namespace {

class ZinniaRecogniser : public HandwritingRecogniser {
public:
    explicit ZinniaRecogniser(QString modelPath) : m_path(std::move(modelPath)) {}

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
        }
        return m_recognizer != nullptr;
    }

    QStringList recognise(const Ink& ink, QSize pad, int n) override {
        if (ink.isEmpty() || n <= 0 || pad.isEmpty() || !ready())
            return {};
        std::unique_ptr<zinnia::Character> character(zinnia::Character::create());
        character->set_width(size_t(pad.width()));
        character->set_height(size_t(pad.height()));
        size_t id = 0;
        for (const Stroke& stroke : ink) {
            if (stroke.isEmpty())
                continue;
            for (const QPointF& p : stroke)
                character->add(id, int(std::lround(p.x())), int(std::lround(p.y())));
            ++id;
        }
        if (id == 0)
            return {};
        std::unique_ptr<zinnia::Result> result(m_recognizer->classify(*character, size_t(n)));
        QStringList candidates;
        if (!result)
            return candidates;
        for (size_t i = 0; i < result->size(); ++i)
            candidates << QString::fromUtf8(result->value(i));
        return candidates;
    }

    QString source() const override { return m_path; }

private:
    QString m_path;
    bool m_tried = false;
    std::unique_ptr<zinnia::Recognizer> m_recognizer;
};

} // namespace

QString defaultModelPath() {
    return QStringLiteral("/usr/share/tegaki/models/zinnia/handwriting-zh_CN.model");
}

std::unique_ptr<HandwritingRecogniser> zinnia(const QString& modelPath) {
    return std::make_unique<ZinniaRecogniser>(modelPath);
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
