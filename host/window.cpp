// The window: one SDL2 window showing the machine's display, its keyboard and
// mouse turned into the machine's input. It sleeps in SDL's event wait until
// an event, a display change (reported by a watcher thread that sleeps on the
// machine's display futex) or the next cursor blink; nothing is drawn when
// nothing changed.
//
// Mouse modes:
//   captured (the start): the host pointer is hidden and held; its relative
//     motion goes to the driver as mickeys, so the mickey ratio a program sets
//     (the desktop's mouse speed) changes the pointer speed.
//   seamless: the machine pointer sits where the host pointer is over the
//     window; the speed setting has no effect.
//   Ctrl+Alt switches between them; Alt+Enter toggles full screen.

#include "host/window.h"

#include "host/frame.h"
#include "host/keyboard.h"
#include "host/mouse_buttons.h"
#include "host/script_runner.h"
#include "platform/machine/keys.h"
#include "platform/machine/session.h"
#include "platform/machine/state.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

namespace host {
namespace {

constexpr Uint32 kBlinkMs =
    530; // the cursor's phase, as consoles blink; blinking characters take two
constexpr int kFrameGapMs = 15; // at most one picture a frame, however busy the program
enum UserCode { kDisplayChanged = 1, kSessionEnded = 2 };

enum class MouseMode { Captured, Seamless };

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texture_width = 0, texture_height = 0;
    Frame frame;
    FrameLook look;
    Uint32 next_blink = 0;
    int blink_count = 0;
    uint32_t shown_generation = 0;
    bool dirty = true;
    bool fullscreen = false;
    bool running = true;
    MouseMode mode = MouseMode::Captured;
    MouseButtons buttons;
    int64_t rest_x = 0, rest_y = 0; // captured motion not yet a whole mickey
    SDL_Rect dest{};                // where the picture lies in the window
};

Uint32 user_event = 0;
std::atomic<bool> quitting{false};
std::atomic<bool> display_event_pending{false};

void PushUserEvent(int code) {
    SDL_Event e{};
    e.type = user_event;
    e.user.code = code;
    SDL_PushEvent(&e);
}

// Wakes the window when the machine's display changes, at most once a frame.
void WatchDisplay() {
    uint32_t seen = machine::VideoMemory().generation;
    while (!quitting) {
        uint32_t now = machine::WaitDisplayChange(seen, 1000);
        if (now == seen)
            continue;
        seen = now;
        if (!display_event_pending.exchange(true))
            PushUserEvent(kDisplayChanged);
        SDL_Delay(kFrameGapMs);
    }
}

bool TextMode() {
    const machine::Video& v = machine::VideoMemory();
    return !v.graphics || v.width <= 0 || v.height <= 0;
}

// The driver's coordinate range for what is shown.
SDL_Point MouseExtent() {
    const machine::Video& v = machine::VideoMemory();
    return TextMode() ? SDL_Point{640, 200} : SDL_Point{v.width, v.height};
}

void SetTitle(Window& w) {
    SDL_SetWindowTitle(w.window, w.mode == MouseMode::Captured
                                     ? "Karvel (mouse captured: Ctrl+Alt releases it)"
                                     : "Karvel (Ctrl+Alt captures the mouse)");
}

// Switches the mode; `warp` puts the host pointer where the machine's is, so
// that releasing the mouse does not make it jump.
void SetMouseMode(Window& w, MouseMode mode, bool warp) {
    w.mode = mode;
    bool focused = SDL_GetWindowFlags(w.window) & SDL_WINDOW_INPUT_FOCUS;
    SDL_SetRelativeMouseMode(mode == MouseMode::Captured && focused ? SDL_TRUE : SDL_FALSE);
    if (warp && mode == MouseMode::Seamless && w.dest.w > 0) {
        machine::MouseReading at = {0, machine::Current().mouse.x, machine::Current().mouse.y};
        SDL_Point extent = MouseExtent();
        SDL_WarpMouseInWindow(w.window, w.dest.x + at.x * w.dest.w / extent.x,
                              w.dest.y + at.y * w.dest.h / extent.y);
    }
    SetTitle(w);
}

// The largest whole multiple of 640 x 480 that fits, centred; a smaller
// window gets the 4:3 area that fits.
SDL_Rect PictureArea(int width, int height) {
    int n = std::min(width / 640, height / 480);
    if (n >= 1)
        return {(width - 640 * n) / 2, (height - 480 * n) / 2, 640 * n, 480 * n};
    int w = std::min(width, height * 4 / 3), h = w * 3 / 4;
    return {(width - w) / 2, (height - h) / 2, w, h};
}

void Present(Window& w) {
    uint32_t generation = __atomic_load_n(&machine::VideoMemory().generation, __ATOMIC_ACQUIRE);
    machine::MouseState mouse = machine::Current().mouse;
    ComposeFrame(machine::VideoMemory(), mouse, w.look, &w.frame);
    if (!w.texture || w.texture_width != w.frame.width || w.texture_height != w.frame.height) {
        if (w.texture)
            SDL_DestroyTexture(w.texture);
        w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, w.frame.width, w.frame.height);
        w.texture_width = w.frame.width;
        w.texture_height = w.frame.height;
    }
    SDL_UpdateTexture(w.texture, nullptr, w.frame.argb.data(), w.frame.width * 4);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(w.renderer, &width, &height);
    w.dest = PictureArea(width, height);
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.texture, nullptr, &w.dest);
    SDL_RenderPresent(w.renderer);
    w.shown_generation = generation;
    w.dirty = false;
}

void PostShift() {
    machine::PostShiftFlags(ShiftFlagsOf(static_cast<uint16_t>(SDL_GetModState())));
}

void OnKeyDown(Window& w, const SDL_KeyboardEvent& e) {
    PostShift();
    SDL_Keymod mod = SDL_GetModState();
    SDL_Keycode key = e.keysym.sym;
    if ((mod & KMOD_ALT) && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        if (!e.repeat) {
            w.fullscreen = !w.fullscreen;
            SDL_SetWindowFullscreen(w.window, w.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        return;
    }
    bool modifier = key == SDLK_LCTRL || key == SDLK_RCTRL || key == SDLK_LALT || key == SDLK_RALT;
    if (modifier && (mod & KMOD_CTRL) && (mod & KMOD_ALT) && !e.repeat) {
        SetMouseMode(w, w.mode == MouseMode::Captured ? MouseMode::Seamless : MouseMode::Captured,
                     true);
        return;
    }
    if (key == SDLK_INSERT || key == SDLK_KP_0) // the insert state is the machine's
        machine::PostShiftFlags(ShiftFlagsOf(static_cast<uint16_t>(mod)));
    if (uint16_t word = KeyWordOf(e.keysym))
        machine::PostKey(word);
}

void OnText(const SDL_TextInputEvent& e) {
    SDL_Keymod mod = SDL_GetModState();
    // Ctrl and Alt with a letter went as a key already; AltGr types.
    if ((mod & KMOD_LALT) || ((mod & KMOD_CTRL) && !(mod & (KMOD_RALT | KMOD_MODE))))
        return;
    for (char c : TextToCp437(e.text))
        machine::PostKey(machine::CharacterKeyWord(static_cast<uint8_t>(c)));
}

void OnMotion(Window& w, const SDL_MouseMotionEvent& e) {
    SDL_Point extent = MouseExtent();
    if (w.dest.w <= 0 || w.dest.h <= 0)
        return;
    if (w.mode == MouseMode::Seamless) {
        machine::PostMousePosition((e.x - w.dest.x) * extent.x / w.dest.w,
                                   (e.y - w.dest.y) * extent.y / w.dest.h);
        return;
    }
    if (!SDL_GetRelativeMouseMode())
        return; // not captured while the window is not focused
    // One mickey for one machine pixel's worth of host motion: at the driver's
    // ratio of 8 the pointer keeps pace with the host pointer.
    w.rest_x += int64_t{e.xrel} * extent.x;
    w.rest_y += int64_t{e.yrel} * extent.y;
    int dx = static_cast<int>(w.rest_x / w.dest.w), dy = static_cast<int>(w.rest_y / w.dest.h);
    w.rest_x -= int64_t{dx} * w.dest.w;
    w.rest_y -= int64_t{dy} * w.dest.h;
    if (dx || dy)
        machine::PostMouseMotion(dx, dy);
}

void OnButton(Window& w, const SDL_MouseButtonEvent& e) {
    int bit = e.button == SDL_BUTTON_LEFT     ? 1
              : e.button == SDL_BUTTON_RIGHT  ? 2
              : e.button == SDL_BUTTON_MIDDLE ? 4
                                              : 0;
    if (bit == 0)
        return;
    int before = w.buttons.down;
    int now = e.state == SDL_PRESSED ? ButtonPressed(w.buttons, bit, SDL_GetTicks())
                                     : ButtonReleased(w.buttons, bit, SDL_GetTicks());
    if (now != before || e.state == SDL_PRESSED)
        machine::PostMouseButtons(now);
}

// Posts the releases that have waited long enough; milliseconds to the next.
int LetGoOfDueReleases(Window& w) {
    int before = w.buttons.down;
    int wait = ReleaseDue(w.buttons, SDL_GetTicks());
    if (w.buttons.down != before)
        machine::PostMouseButtons(w.buttons.down);
    return wait;
}

void OnWindowEvent(Window& w, const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        SetMouseMode(w, w.mode, false);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SDL_SetRelativeMouseMode(SDL_FALSE);
        w.buttons = MouseButtons{};
        machine::PostMouseButtons(0);
        machine::PostShiftFlags(ShiftFlagsOf(static_cast<uint16_t>(SDL_GetModState())) &
                                (machine::kNumLock | machine::kCapsLock | machine::kScrollLock));
        break;
    default:
        w.dirty = true; // exposed, resized, moved between screens
    }
}

void Handle(Window& w, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        w.running = false;
        break;
    case SDL_KEYDOWN:
        OnKeyDown(w, e.key);
        break;
    case SDL_KEYUP:
        PostShift();
        break;
    case SDL_TEXTINPUT:
        OnText(e.text);
        break;
    case SDL_MOUSEMOTION:
        OnMotion(w, e.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnButton(w, e.button);
        break;
    case SDL_WINDOWEVENT:
        OnWindowEvent(w, e.window);
        break;
    default:
        if (e.type == user_event && e.user.code == kDisplayChanged) {
            display_event_pending = false;
            w.dirty = true;
        } else if (e.type == user_event && e.user.code == kSessionEnded) {
            w.running = false;
        }
    }
}

int ChooseScale(int forced) {
    if (forced > 0)
        return forced;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return 1;
    // Leave room for the window's frame.
    return std::max(1, std::min((usable.w - 32) / 640, (usable.h - 64) / 480));
}

void Blink(Window& w) {
    Uint32 now = SDL_GetTicks();
    if (!TextMode()) {
        w.next_blink = 0;
        return;
    }
    if (w.next_blink == 0)
        w.next_blink = now + kBlinkMs;
    if (SDL_TICKS_PASSED(now, w.next_blink)) {
        ++w.blink_count;
        w.look.cursor_on = w.blink_count % 2 == 0;
        w.look.blink_on = w.blink_count % 4 < 2;
        w.next_blink = now + kBlinkMs;
        w.dirty = true;
    }
}

void Loop(Window& w) {
    while (w.running) {
        int timeout = -1;
        if (w.next_blink != 0)
            timeout = static_cast<int>(std::max<Sint64>(0, Sint64{w.next_blink} - SDL_GetTicks()));
        if (int release = LetGoOfDueReleases(w); release >= 0)
            timeout = timeout < 0 ? release : std::min(timeout, release);
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, timeout)) {
            Handle(w, e);
            while (w.running && SDL_PollEvent(&e))
                Handle(w, e);
        }
        LetGoOfDueReleases(w);
        Blink(w);
        if (machine::VideoMemory().generation != w.shown_generation)
            w.dirty = true;
        if (w.dirty && w.running)
            Present(w);
    }
}

} // namespace

void EndWindowSession() {
    if (user_event != 0)
        PushUserEvent(kSessionEnded);
}

int RunWindow(const HostOptions& options, const std::vector<machine::ScriptLine>* script,
              const std::function<void()>& ready) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "karvel: no window (%s); --headless runs without one\n",
                     SDL_GetError());
        return kScriptError;
    }
    user_event = SDL_RegisterEvents(1);
    Window w;
    int scale = ChooseScale(options.scale);
    w.window = SDL_CreateWindow("Karvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                640 * scale, 480 * scale, SDL_WINDOW_RESIZABLE);
    w.renderer = w.window ? SDL_CreateRenderer(w.window, -1, 0) : nullptr;
    if (!w.renderer) {
        std::fprintf(stderr, "karvel: no window (%s)\n", SDL_GetError());
        SDL_Quit();
        return kScriptError;
    }
    SDL_ShowCursor(SDL_DISABLE); // the machine draws its own pointer
    if (options.fullscreen) {
        w.fullscreen = true;
        SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SetMouseMode(w, MouseMode::Captured, false);
    SDL_StartTextInput();
    ready();
    std::thread watcher(WatchDisplay);
    // The script's status; -1 while it runs.
    auto status = std::make_shared<std::atomic<int>>(script ? -1 : kScriptPassed);
    std::thread runner;
    if (script)
        runner = std::thread([status, lines = *script, shot_dir = options.shot_dir] {
            *status = RunScript(lines, shot_dir);
            PushUserEvent(kSessionEnded);
        });
    Loop(w);
    quitting = true;
    machine::VideoChanged(); // wakes the watcher
    machine::KillPrograms();
    watcher.join();
    if (runner.joinable() && *status >= 0)
        runner.join();
    else if (runner.joinable()) {
        std::fprintf(stderr, "karvel: the window was closed before the script ended\n");
        *status = kScriptError;
        runner.detach(); // it waits on a machine that has stopped; the process ends
    }
    SDL_DestroyRenderer(w.renderer);
    SDL_DestroyWindow(w.window);
    SDL_Quit();
    return *status;
}

} // namespace host
