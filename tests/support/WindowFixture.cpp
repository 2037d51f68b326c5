#include "WindowFixture.h"

namespace mozhi::test {

WindowFixture::WindowFixture() : m_doubles(&installDoubles()) {}

WindowFixture::~WindowFixture() {
    // The windows hold the folder's content files open: they go first.
    endSuite();
}

Suite& WindowFixture::suite() {
    if (!m_suite)
        m_suite = std::make_unique<Suite>();
    return *m_suite;
}

void WindowFixture::endSuite() {
    m_suite.reset();
}

} // namespace mozhi::test
