#pragma once

#include "Doubles.h"
#include "FixtureKit.h"
#include "app/Suite.h"

#include <memory>

namespace mozhi::test {

// What a window test case starts from: fresh doubles for every seam and a fresh program folder.
// The suite is made when the test first asks for it, so the content files are written first, and
// it ends before the folder does. One per test case, made in init() and dropped in cleanup():
//
//     std::optional<WindowFixture> m_fx;
//     void init() {
//         m_fx.emplace();
//         m_fx->kit().allFiles().rows("sici.idb", "sici", "id|tm", {"1|静夜思"}).write();
//         m_w = m_fx->window<PoetryWindow>(WindowId::Poetry);
//         QVERIFY(m_w);
//     }
//     void cleanup() { m_fx.reset(); }
class WindowFixture {
public:
    WindowFixture();
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    Doubles& doubles() { return *m_doubles; }
    ProgramFolder& folder() { return m_folder; }
    FixtureKit& kit() { return m_folder.kit(); }

    // The suite of windows, made on first use.
    Suite& suite();
    // One of the suite's windows (null when it is not part of the build), the suite made first.
    template <class W> W* window(WindowId id) { return suite().get<W>(id); }
    // Ends the suite now, for what must go after the windows and before the folder.
    void endSuite();

private:
    Doubles* m_doubles; // installed before the folder is made
    ProgramFolder m_folder;
    std::unique_ptr<Suite> m_suite;
};

} // namespace mozhi::test
