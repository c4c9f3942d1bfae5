#include "views/kit/Windows.h"

#include <cassert>

namespace sorvid::kit {

namespace {
Windows* g_windows = nullptr;
}

Windows& Windows::shared()
{
    assert(g_windows && "the shell installs the window launchers at start-up");
    return *g_windows;
}

void Windows::install(Windows* implementation)
{
    g_windows = implementation;
}

} // namespace sorvid::kit
