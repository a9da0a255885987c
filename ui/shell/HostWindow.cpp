/*
 * On Windows, finds the top-level window that holds the editor's native window and reads both
 * windows' rectangles in screen coordinates, so the caller can move the host window by position
 * alone. On other systems both functions do nothing and no host window is ever reported.
 */
#include "ui/shell/HostWindow.h"

#if JUCE_WINDOWS
#include <windows.h>
#endif

namespace rv::ui {

#if JUCE_WINDOWS

std::optional<HostWindow> findHostWindow(void* nativeWindow)
{
    const auto native = static_cast<HWND>(nativeWindow);
    if (native == nullptr)
        return std::nullopt;
    const HWND root = GetAncestor(native, GA_ROOT);
    RECT host{}, editor{};
    // Fails when the editor's window is itself the root, so there is no host window around it, or
    // when either rectangle cannot be read.
    if (root == nullptr || root == native || !GetWindowRect(root, &host) || !GetWindowRect(native, &editor))
        return std::nullopt;
    return HostWindow{root,
                      {host.left, host.top, host.right - host.left, host.bottom - host.top},
                      {editor.left, editor.top, editor.right - editor.left, editor.bottom - editor.top}};
}

void moveHostWindow(void* handle, int x, int y)
{
    SetWindowPos(static_cast<HWND>(handle), nullptr, x, y, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
}

#else

// A host's X11 windows belong to the host and its window manager: they are
// never moved from here.
std::optional<HostWindow> findHostWindow(void*)
{
    return std::nullopt;
}

void moveHostWindow(void*, int, int) {}

#endif

} // namespace rv::ui
