/*
 * Keeps the window's place, the lent flag and the outside program's name in the HostState that
 * Current() gives. Writers fill the plain fields first and then store a flag or the pid with
 * release order. LendScreen also signals a display change after its store, so that the thread it
 * wakes finds the new flag.
 */
#include "platform/machine/screen.h"

#include "platform/machine/internal.h"

#include <algorithm>
#include <cstring>

namespace machine {

HostWindow HostWindowPlace() {
    const HostState& h = Current().host;
    HostWindow w;
    // Loaded first, with acquire, to pair with the release store that ends SetHostWindowPlace.
    w.shown = __atomic_load_n(&h.window_shown, __ATOMIC_ACQUIRE) != 0;
    w.fullscreen = h.window_fullscreen != 0;
    w.scale = h.window_scale > 0 ? h.window_scale : 1;
    w.x = h.window_x;
    w.y = h.window_y;
    return w;
}

void SetHostWindowPlace(const HostWindow& window) {
    HostState& h = Current().host;
    h.window_fullscreen = window.fullscreen ? 1 : 0;
    h.window_scale = window.scale;
    h.window_x = window.x;
    h.window_y = window.y;
    __atomic_store_n(&h.window_shown, window.shown ? 1 : 0, __ATOMIC_RELEASE);
}

void LendScreen(bool lent) {
    __atomic_store_n(&Current().host.screen_lent, lent ? 1 : 0, __ATOMIC_RELEASE);
    DisplayChanged();
}

bool ScreenLent() {
    return __atomic_load_n(&Current().host.screen_lent, __ATOMIC_ACQUIRE) != 0;
}

void SetOutsideProgram(const std::string& name, int pid) {
    HostState& h = Current().host;
    // Cuts a long name so that the closing zero still fits.
    size_t size = std::min(name.size(), sizeof h.outside_program - 1);
    std::memcpy(h.outside_program, name.data(), size);
    h.outside_program[size] = 0;
    __atomic_store_n(&h.outside_pid, pid, __ATOMIC_RELEASE);
}

std::string OutsideProgram() {
    const HostState& h = Current().host;
    return std::string(h.outside_program, strnlen(h.outside_program, sizeof h.outside_program));
}

} // namespace machine
