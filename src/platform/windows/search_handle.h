#pragma once

#include <memory>
#include <windows.h>

namespace velmora {

struct SearchCloser
{
    void operator()(HANDLE search) const { FindClose(search); }
};

/// A search of FindFirstFileW or FindFirstFileExW, closed when it goes.
using SearchHandle = std::unique_ptr<void, SearchCloser>;

} // namespace velmora
