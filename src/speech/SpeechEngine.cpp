#include "speech/SpeechEngine.h"

#include "speech/QtSpeechEngine.h"

namespace mozhi::platform {

namespace {
SpeechEngineFactory& factory()
{
    static SpeechEngineFactory f;
    return f;
}
} // namespace

std::unique_ptr<SpeechEngine> createSpeechEngine()
{
    if (factory())
        return factory()();
    return std::make_unique<QtSpeechEngine>();
}

void setSpeechEngineFactory(SpeechEngineFactory f) { factory() = std::move(f); }

} // namespace mozhi::platform
