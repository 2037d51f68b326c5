#pragma once

namespace mozhi {

// A window with pages that the main window's items can select.
class PagedWindow {
public:
    virtual ~PagedWindow() = default;
    virtual void selectPage(int page) = 0;
};

} // namespace mozhi
