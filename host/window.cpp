// The window: one SDL2 window showing the machine's display, its keyboard and
// mouse turned into the machine's input. It sleeps in SDL's event wait until
// an event, a display change (reported by a watcher thread that sleeps on the
// machine's display futex) or the next cursor blink; nothing is drawn when
// nothing changed.
//
// Mouse modes:
//   captured (the start): the host pointer is hidden and held; its relative
//     motion goes to the driver as mickeys, so the mickey ratio a program sets
//     (the desktop's mouse speed) changes the pointer speed. At the desktop's
//     default ratio (20) the pointer moves as far as the host pointer would.
//   seamless: the machine pointer sits where the host pointer is over the
//     window; the speed setting has no effect, and a program's mouse reset
//     (every start of the desktop) starts the pointer there too.
//   Ctrl+Alt switches between them; Alt+Enter toggles full screen.
//
// Ctrl+F5 saves a screenshot; Ctrl+F6 starts and stops a recording of the
// input (host/recording.h), which --record starts with the session.
//
// While DOSBox runs an MS-DOS program the window hides and gives it the
// screen; it comes back where it was, in the mode it was in, raised.

#include "host/window.h"

#include "host/close_request.h"
#include "host/frame.h"
#include "host/frame_damage.h"
#include "host/frame_stats.h"
#include "host/keyboard.h"
#include "host/mouse_buttons.h"
#include "host/presenter.h"
#include "host/recording.h"
#include "host/screenshot.h"
#include "host/script_runner.h"
#include "platform/machine/keys.h"
#include "platform/machine/screen.h"
#include "platform/machine/session.h"
#include "platform/machine/state.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace host {
namespace {

constexpr Uint32 kBlinkMs =
    530; // the cursor's phase, as consoles blink; blinking characters take two
constexpr int kDefaultRefreshHz = 60;
std::atomic<int> frame_gap_ms{1000 / kDefaultRefreshHz}; // one picture a display refresh at most
enum UserCode { kDisplayChanged = 1, kSessionEnded = 2 };
constexpr int kClosePollMs = 50;
// The mickeys per 8 pixels of the desktop's default mouse speed (its settings'
// MouseSpeed 20).
constexpr int64_t kReferenceMickeys = 20;
constexpr Uint32 kStoppedNoticeMs = 1500; // long enough to read the title's reason
constexpr Uint64 kNoticeMs = 4000;        // a screenshot's place stays in the title

enum class MouseMode { Captured, Seamless };

struct Window {
    SDL_Window* window = nullptr;
    Presenter presenter;
    FrameTracker tracker;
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
    FrameStats stats;
    bool lent = false; // DOSBox has the screen
    int x = 0, y = 0;  // the windowed place, kept while hidden
    CloseProgress close;
    std::string shot_folder; // Ctrl+F5's pictures
    bool shot_4x3 = false;   // and a stretched copy of a 350-line screen
    Uint64 notice_until = 0; // the title shows a notice until then
    SDL_Rect windowed{};     // the window's place before full screen
    Recording recording;     // Ctrl+F6, or --record from the start
    RecordingStart start;    // what a recording's header says of the session
    std::string record_path; // --record's file, until its recording has begun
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
        SDL_Delay(static_cast<Uint32>(frame_gap_ms.load()));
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
    std::string title = w.recording.active ? "Karvel (recording, Ctrl+F6 stops; " : "Karvel (";
    title += w.mode == MouseMode::Captured ? "mouse captured: Ctrl+Alt releases it)"
                                           : "Ctrl+Alt captures the mouse)";
    SDL_SetWindowTitle(w.window, title.c_str());
}

// A notice in the title for a few seconds, and on standard error.
void Notice(Window& w, const std::string& text) {
    std::fprintf(stderr, "karvel: %s\n", text.c_str());
    SDL_SetWindowTitle(w.window, ("Karvel: " + text).c_str());
    w.notice_until = SDL_GetTicks64() + kNoticeMs;
}

// Seamless mode: tells the machine where the host pointer is over the
// picture (at x, y in the window), so that a program that resets the mouse
// finds the pointer where the user sees it, not at the centre.
void ShareHostPointer(const Window& w, int x, int y) {
    const SDL_Rect& d = w.presenter.dest;
    bool over = w.mode == MouseMode::Seamless && !w.lent && d.w > 0 && d.h > 0 && x >= d.x &&
                x < d.x + d.w && y >= d.y && y < d.y + d.h;
    machine::PostHostPointer(over, over ? (x - d.x) * machine::kPointerShareUnit / d.w : 0,
                             over ? (y - d.y) * machine::kPointerShareUnit / d.h : 0);
}

// The same from where the host pointer is now, for the moments no motion
// reports it: a change of mode, the window shown again or moved.
void ShareHostPointer(const Window& w) {
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(w.window, &wx, &wy);
    bool hidden = SDL_GetWindowFlags(w.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED);
    ShareHostPointer(w, hidden ? -1 : gx - wx, hidden ? -1 : gy - wy);
}

// Switches the mode; `warp` puts the host pointer where the machine's is, so
// that releasing the mouse does not make it jump.
void SetMouseMode(Window& w, MouseMode mode, bool warp) {
    w.mode = mode;
    bool focused = SDL_GetWindowFlags(w.window) & SDL_WINDOW_INPUT_FOCUS;
    SDL_SetRelativeMouseMode(mode == MouseMode::Captured && focused ? SDL_TRUE : SDL_FALSE);
    const SDL_Rect& dest = w.presenter.dest;
    if (warp && mode == MouseMode::Seamless && dest.w > 0) {
        machine::MouseReading at = {0, machine::Current().mouse.x, machine::Current().mouse.y};
        SDL_Point extent = MouseExtent();
        int x = dest.x + at.x * dest.w / extent.x, y = dest.y + at.y * dest.h / extent.y;
        SDL_WarpMouseInWindow(w.window, x, y);
        ShareHostPointer(w, x, y);
    } else {
        ShareHostPointer(w);
    }
    SetTitle(w);
}

void Present(Window& w) {
    FrameClock start = FrameStatsNow();
    uint32_t generation = __atomic_load_n(&machine::VideoMemory().generation, __ATOMIC_ACQUIRE);
    machine::MouseState mouse = machine::Current().mouse;
    RowMarks marks = TakeRowMarks(machine::VideoMemory());
    std::vector<Rect> damage =
        FrameUpdate(w.tracker, machine::VideoMemory(), mouse, w.look, &marks);
    if (!damage.empty() || w.presenter.whole)
        PresenterShow(w.presenter, w.tracker.frame, damage);
    w.shown_generation = generation;
    w.dirty = false;
    FrameStatsRecord(w.stats, start, damage);
}

// Ctrl+F5: the screen as a picture; the title says where it went.
void TakeScreenshot(Window& w) {
    std::vector<std::string> written;
    std::string error;
    if (SaveScreenshot(machine::VideoMemory(), w.shot_folder, w.shot_4x3, std::time(nullptr),
                       &written, &error))
        Notice(w, "screenshot saved as " + written[0] + (written.size() > 1 ? " (and 4:3)" : ""));
    else
        Notice(w, "no screenshot (" + error + ")");
}

// Where a recording goes: --record's file the first time, else beside the
// screenshots, numbered with them.
std::string NextRecordingPath(Window& w) {
    if (!w.record_path.empty())
        return std::exchange(w.record_path, std::string());
    std::error_code ec;
    std::filesystem::create_directories(w.shot_folder, ec);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string name = ScreenshotName(NextScreenshotNumber(w.shot_folder), local);
    return (std::filesystem::path(w.shot_folder) / name.replace(name.size() - 4, 4, ".txt"))
        .string();
}

bool StartRecording(Window& w) {
    std::string path = NextRecordingPath(w), error;
    if (!RecordingBegin(w.recording, path, w.start, &error)) {
        if (w.window)
            Notice(w, "no recording (" + error + ")");
        else
            std::fprintf(stderr, "karvel: %s\n", error.c_str());
        return false;
    }
    std::fprintf(stderr, "karvel: recording the session into %s\n", path.c_str());
    if (w.window)
        SetTitle(w);
    return true;
}

// The end of a recording: its last screen's shot, and for a closed window the
// close, so that the replay ends the programs as the window did.
void StopRecording(Window& w, bool closed) {
    if (!w.recording.active)
        return;
    std::string error;
    if (RecordingEnd(w.recording, machine::MachineMilliseconds(), closed, &error))
        Notice(w, "recording saved as " + w.recording.path);
    else
        Notice(w, "recording incomplete (" + error + ")");
}

void RecordNow(Window& w) {
    if (w.recording.active)
        RecordInput(w.recording, TakeInputSnapshot());
}

void PostKey(Window& w, uint16_t word) {
    if (machine::PostKey(word) && w.recording.active)
        RecordKey(w.recording, TakeInputSnapshot(), word);
}

void PostShift() {
    machine::PostShiftFlags(ShiftFlagsOf(static_cast<uint16_t>(SDL_GetModState())));
}

// Alt+Enter. Leaving full screen puts the window back at the size and place
// it had: without a window manager SDL keeps the full screen's size as the
// window's, and the picture, centred in that size, would stay moved.
void ToggleFullscreen(Window& w) {
    w.fullscreen = !w.fullscreen;
    if (w.fullscreen) {
        SDL_GetWindowSize(w.window, &w.windowed.w, &w.windowed.h);
        SDL_GetWindowPosition(w.window, &w.windowed.x, &w.windowed.y);
    }
    SDL_SetWindowFullscreen(w.window, w.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!w.fullscreen && w.windowed.w > 0) {
        SDL_SetWindowSize(w.window, w.windowed.w, w.windowed.h);
        SDL_SetWindowPosition(w.window, w.windowed.x, w.windowed.y);
    }
    PresenterInvalidate(w.presenter);
    w.dirty = true;
}

// A key pressed; false when it was the recording key, whose own shift state
// belongs to no recording.
bool OnKeyDown(Window& w, const SDL_KeyboardEvent& e) {
    PostShift();
    SDL_Keymod mod = SDL_GetModState();
    SDL_Keycode key = e.keysym.sym;
    // The keys kept here still count as pressed for the machine: Alt+Enter
    // is a chord, and must not reach the desktop as an Alt tap.
    if ((mod & KMOD_ALT) && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        machine::PostHostKey();
        if (!e.repeat)
            ToggleFullscreen(w);
        return true;
    }
    if ((mod & KMOD_CTRL) && key == SDLK_F5) {
        machine::PostHostKey();
        if (!e.repeat)
            TakeScreenshot(w);
        return true;
    }
    if ((mod & KMOD_CTRL) && key == SDLK_F6) {
        if (!e.repeat && w.recording.active)
            StopRecording(w, false);
        else if (!e.repeat)
            StartRecording(w);
        return false;
    }
    // Ctrl+Break (Ctrl+Pause): the program that runs is stopped.
    if ((mod & KMOD_CTRL) && (key == SDLK_PAUSE || key == SDLK_CANCEL)) {
        if (!e.repeat) {
            if (w.recording.active)
                RecordStop(w.recording, TakeInputSnapshot());
            machine::StopRunningProgram();
        }
        return true;
    }
    bool modifier = key == SDLK_LCTRL || key == SDLK_RCTRL || key == SDLK_LALT || key == SDLK_RALT;
    if (modifier && (mod & KMOD_CTRL) && (mod & KMOD_ALT) && !e.repeat) {
        SetMouseMode(w, w.mode == MouseMode::Captured ? MouseMode::Seamless : MouseMode::Captured,
                     true);
        return true;
    }
    if (key == SDLK_INSERT || key == SDLK_KP_0) // the insert state is the machine's
        machine::PostShiftFlags(ShiftFlagsOf(static_cast<uint16_t>(mod)));
    if (uint16_t word = KeyWordOf(e.keysym))
        PostKey(w, word);
    return true;
}

void OnText(Window& w, const SDL_TextInputEvent& e) {
    SDL_Keymod mod = SDL_GetModState();
    // Ctrl and Alt with a letter went as a key already; AltGr types.
    if ((mod & KMOD_LALT) || ((mod & KMOD_CTRL) && !(mod & (KMOD_RALT | KMOD_MODE))))
        return;
    for (char c : TextToCp437(e.text))
        PostKey(w, machine::CharacterKeyWord(static_cast<uint8_t>(c)));
}

void OnMotion(Window& w, const SDL_MouseMotionEvent& e) {
    SDL_Point extent = MouseExtent();
    const SDL_Rect& dest = w.presenter.dest;
    if (dest.w <= 0 || dest.h <= 0)
        return;
    if (w.mode == MouseMode::Seamless) {
        ShareHostPointer(w, e.x, e.y);
        machine::PostMousePosition((e.x - dest.x) * extent.x / dest.w,
                                   (e.y - dest.y) * extent.y / dest.h);
        return;
    }
    if (!SDL_GetRelativeMouseMode())
        return; // not captured while the window is not focused
    // kReferenceMickeys mickeys for 8 machine pixels' worth of host motion: at
    // the desktop's default speed the pointer keeps pace with the host
    // pointer (measured under Xvfb with real relative motion: 100 host pixels
    // moved it 40 when this was one mickey a pixel), and the speed setting
    // makes it slower or faster from there.
    w.rest_x += int64_t{e.xrel} * extent.x * kReferenceMickeys;
    w.rest_y += int64_t{e.yrel} * extent.y * kReferenceMickeys;
    int64_t per_x = int64_t{dest.w} * 8, per_y = int64_t{dest.h} * 8;
    int dx = static_cast<int>(w.rest_x / per_x), dy = static_cast<int>(w.rest_y / per_y);
    w.rest_x -= dx * per_x;
    w.rest_y -= dy * per_y;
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
    if (w.buttons.down != before) {
        machine::PostMouseButtons(w.buttons.down);
        RecordNow(w);
    }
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
        // Exposed, resized, moved between screens: everything again.
        PresenterInvalidate(w.presenter);
        w.dirty = true;
    }
    ShareHostPointer(w); // entered, left, moved or shown again
}

void Handle(Window& w, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        // The first close asks the programs to end as their Exit would; a
        // second one does not wait.
        if (w.close.asked) {
            w.running = false;
        } else {
            StopRecording(w, true);
            BeginClose(w.close, SDL_GetTicks64());
            SDL_SetWindowTitle(w.window, "Karvel (closing: waiting for the program to end)");
        }
        break;
    case SDL_KEYDOWN:
        if (OnKeyDown(w, e.key))
            RecordNow(w);
        break;
    case SDL_KEYUP:
        PostShift();
        RecordNow(w);
        break;
    case SDL_TEXTINPUT:
        OnText(w, e.text);
        break;
    case SDL_MOUSEMOTION:
        OnMotion(w, e.motion);
        RecordNow(w);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnButton(w, e.button);
        RecordNow(w);
        break;
    case SDL_WINDOWEVENT:
        OnWindowEvent(w, e.window);
        RecordNow(w);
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

// Records the window's place for the interpreter, which opens DOSBox alike.
void PublishPlace(Window& w) {
    if (w.lent)
        return;
    if (!w.fullscreen)
        SDL_GetWindowPosition(w.window, &w.x, &w.y);
    int width = 0, height = 0;
    SDL_GetWindowSize(w.window, &width, &height);
    int scale = std::max(1, std::min(width / 640, height / 480));
    machine::SetHostWindowPlace({true, w.fullscreen, scale, w.x, w.y});
}

void FollowScreenLoan(Window& w) {
    bool lent = machine::ScreenLent();
    if (lent == w.lent)
        return;
    if (lent) {
        PublishPlace(w);
        w.lent = true;
        SDL_SetRelativeMouseMode(SDL_FALSE);
        if (w.fullscreen)
            SDL_SetWindowFullscreen(w.window, 0);
        SDL_HideWindow(w.window);
        return;
    }
    w.lent = false;
    SDL_ShowWindow(w.window);
    if (w.fullscreen)
        SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    else
        SDL_SetWindowPosition(w.window, w.x, w.y);
    SDL_RaiseWindow(w.window);
    SetMouseMode(w, w.mode, false);
    w.dirty = true;
}

// While a close waits: ends the loop when the programs have ended, or stops
// them when they did not in time, with the reason in the title for a moment.
void FollowClose(Window& w) {
    switch (PollClose(w.close, SDL_GetTicks64())) {
    case CloseStep::Waiting:
        return;
    case CloseStep::TimedOut:
        std::fprintf(stderr, "karvel: %s\n", CloseTimedOutMessage());
        SDL_SetWindowTitle(w.window, (std::string("Karvel: ") + CloseTimedOutMessage()).c_str());
        machine::KillPrograms();
        SDL_Delay(kStoppedNoticeMs);
        break;
    case CloseStep::Done:
        break;
    }
    w.running = false;
}

// Waits for events and shows what changed, at most one picture a display
// refresh however fast input arrives (a moving pointer over an animation
// would otherwise present at the pace of its motion events).
void Loop(Window& w) {
    Uint32 last_present = 0;
    while (w.running) {
        int timeout = -1;
        auto sooner = [&timeout](int ms) { timeout = timeout < 0 ? ms : std::min(timeout, ms); };
        if (w.next_blink != 0)
            sooner(static_cast<int>(std::max<Sint64>(0, Sint64{w.next_blink} - SDL_GetTicks())));
        if (int release = LetGoOfDueReleases(w); release >= 0)
            sooner(release);
        int gap = frame_gap_ms.load();
        Sint64 since = Sint64{SDL_GetTicks()} - last_present;
        if (w.dirty && since < gap)
            sooner(static_cast<int>(gap - since));
        if (w.close.asked) // the answer comes through the machine, not as an event
            sooner(kClosePollMs);
        if (w.notice_until != 0) {
            int left = static_cast<int>(std::max<Sint64>(0, w.notice_until - SDL_GetTicks64()));
            sooner(left);
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, timeout)) {
            Handle(w, e);
            while (w.running && SDL_PollEvent(&e))
                Handle(w, e);
        }
        LetGoOfDueReleases(w);
        FollowScreenLoan(w);
        PublishPlace(w);
        if (w.close.asked)
            FollowClose(w);
        if (w.notice_until != 0 && SDL_GetTicks64() >= w.notice_until && !w.close.asked) {
            w.notice_until = 0;
            SetTitle(w);
        }
        Blink(w);
        if (machine::VideoMemory().generation != w.shown_generation)
            w.dirty = true;
        if (w.dirty && w.running && Sint64{SDL_GetTicks()} - last_present >= gap) {
            Present(w);
            last_present = SDL_GetTicks();
        }
    }
}

} // namespace

void EndWindowSession() {
    if (user_event != 0)
        PushUserEvent(kSessionEnded);
}

// The refresh rate of the display the window is on; 60 when it says none.
int RefreshHz(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0 || mode.refresh_rate <= 0)
        return kDefaultRefreshHz;
    return mode.refresh_rate;
}

int RunWindow(const HostOptions& options, const std::vector<machine::ScriptLine>* script,
              const std::function<void()>& ready) {
    Window w;
    w.start = {options.adapter, options.command, options.drives};
    for (DriveMapping& d : w.start.drives)
        d.directory = std::filesystem::absolute(d.directory).lexically_normal().string();
    w.record_path = options.record;
    // From the machine's start, before the window's libraries take their time.
    if (!options.record.empty() && !StartRecording(w))
        return kScriptError;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The window's own surface needs no rendering back-end, and none is
    // started for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a session bus, SDL's bus library would start one of its own (a
    // forked helper, 13 ms of the start, whose pipe a program started at the
    // same moment could inherit); the desktop needs none.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "karvel: no window (%s); --headless runs without one\n",
                     SDL_GetError());
        return kScriptError;
    }
    user_event = SDL_RegisterEvents(1);
    // SDL turns SIGTERM into a close of the window; a hang-up (the terminal
    // or the login session went away) gets the same orderly close.
    std::signal(SIGHUP, [](int) { std::raise(SIGTERM); });
    FrameStatsOpen(w.stats, std::getenv("KARVEL_FRAME_STATS"));
    // KARVEL_RENDERER, set for one run, wins over the configuration's renderer.
    const char* renderer = std::getenv("KARVEL_RENDERER");
    RenderPath path = ChooseRenderPath(renderer && *renderer ? renderer : options.renderer.c_str());
    int scale = ChooseScale(options.scale);
    // Created once, at its final size and for its renderer.
    Uint32 flags = SDL_WINDOW_RESIZABLE | WindowFlagsFor(path) |
                   (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    w.window = SDL_CreateWindow("Karvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                640 * scale, 480 * scale, flags);
    if (!w.window || !PresenterOpen(w.presenter, w.window, path)) {
        std::fprintf(stderr, "karvel: no window (%s)\n", SDL_GetError());
        if (w.window)
            SDL_DestroyWindow(w.window);
        SDL_Quit();
        return kScriptError;
    }
    frame_gap_ms = std::max(1, 1000 / RefreshHz(w.window));
    SDL_ShowCursor(SDL_DISABLE); // the machine draws its own pointer
    w.fullscreen = options.fullscreen;
    w.shot_folder =
        options.screenshot_dir.empty() ? DefaultScreenshotDirectory() : options.screenshot_dir;
    w.shot_4x3 = options.screenshot_4x3;
    SetMouseMode(w, options.seamless_mouse ? MouseMode::Seamless : MouseMode::Captured, false);
    PublishPlace(w);
    SDL_StartTextInput();
    RecordStartCommand(w.recording, machine::MachineMilliseconds());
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
    StopRecording(w, false);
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
    FrameStatsClose(w.stats);
    PresenterClose(w.presenter);
    SDL_DestroyWindow(w.window);
    SDL_Quit();
    return *status;
}

} // namespace host
