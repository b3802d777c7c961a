// The page as the machine's window: the picture goes to the canvas when it
// changed (an idle tab draws nothing), and the page's pointer and key events
// become the machine's input, as the desktop edition's window gives them.

#include "host/frame.h"
#include "host/frame_damage.h"
#include "platform/graphics/png.h"
#include "platform/machine/keys.h"
#include "platform/machine/machine.h"
#include "platform/machine/session.h"
#include "platform/machine/state.h"
#include "platform/machine/web.h"
#include "web/web_host.h"

#include <cstdio>
#include <emscripten.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace web {
namespace {

// The text cursor's blink, as a PC's: about four phases a second.
constexpr int kBlinkMs = 267;

struct Shown {
    uint32_t generation = 0;
    bool any = false;
    bool cursor_on = true;
};
Shown shown;
host::FrameTracker tracker;

// The rectangle (x, y, w, h) of the frame's 0xAARRGGBB pixels to the canvas.
EM_JS(void, karvel_web_put_frame,
      (const uint32_t* argb, int width, int height, int graphics, int x, int y, int w, int h), {
          Module.karvelPutFrame(HEAPU8.subarray(argb, argb + width * height * 4), width, height,
                                graphics, x, y, w, h);
      });

} // namespace

// Only what changed is converted and drawn: a title clock that ticks costs
// a few hundred pixels, not a frame.
int Present() {
    machine::State& s = machine::Current();
    bool text = !s.video.graphics;
    bool cursor_on = !text || static_cast<int64_t>(emscripten_get_now() / kBlinkMs) % 2 == 0;
    int next_look_ms = text ? kBlinkMs : -1;
    if (shown.any && shown.generation == s.video.generation && shown.cursor_on == cursor_on)
        return next_look_ms;
    host::FrameLook look;
    look.cursor_on = look.blink_on = cursor_on;
    host::RowMarks marks = host::TakeRowMarks(s.video);
    for (const host::Rect& r : host::FrameUpdate(tracker, s.video, s.mouse, look, &marks)) {
        const host::Frame& f = tracker.frame;
        karvel_web_put_frame(f.argb.data(), f.width, f.height, text ? 0 : 1, r.x, r.y, r.w, r.h);
    }
    shown = {s.video.generation, true, cursor_on};
    return next_look_ms;
}

void HandOverLastScreen(int script_status) {
    const char* path = "/last-screen.png";
    std::string error;
    if (!gfx::WriteVideoPng(path, machine::VideoMemory(), &error))
        std::fprintf(stderr, "karvel: %s\n", error.c_str());
    Present();
    EM_ASM({ Module.karvelScriptEnded($0, UTF8ToString($1)); }, script_status, path);
}

} // namespace web

// ---- What the page calls ----------------------------------------------------------

extern "C" {

// A byte of a program's standard output or error: the console shows it, as
// the desktop edition's host puts a program's output there (LF as CR LF).
// 0 when it is the host's own, for the page's log.
EMSCRIPTEN_KEEPALIVE int karvel_web_output(int byte) {
    // The host's own messages (a script's report) go to the page's log.
    if (!machine::web::InProgram())
        return 0;
    int redirected = machine::web::StandardOutput();
    char c = static_cast<char>(byte);
    if (redirected >= 0) {
        if (write(redirected, &c, 1) != 1) {
            // A full drive: the output is lost, as DOS loses it.
        }
        return 1;
    }
    machine::ConsoleWrite(c == '\n' ? std::string_view("\r\n") : std::string_view(&c, 1));
    return 1;
}

// A key by its script name (ENTER, F1, ...) or, with `ch` non-zero, the key
// that types the code page 437 character `ch`; `flags` are the shift flags.
EMSCRIPTEN_KEEPALIVE void karvel_web_key(const char* name, int ch, int flags) {
    uint16_t word =
        ch ? machine::CharacterKeyWord(static_cast<uint8_t>(ch)) : machine::NamedKeyWord(name);
    if (word == 0)
        return;
    if (flags & (machine::kCtrl | machine::kAlt) || (!ch && (flags & 3)))
        word = machine::ModifiedKeyWord(word, static_cast<uint16_t>(flags));
    machine::PostKey(word);
    machine::web::WakeForInput();
}

EMSCRIPTEN_KEEPALIVE void karvel_web_shift(int flags) {
    machine::PostShiftFlags(static_cast<uint16_t>(flags));
    machine::web::WakeForInput();
}

// The pointer at a fraction (0 to 65535) of the picture's width and height.
EMSCRIPTEN_KEEPALIVE void karvel_web_pointer(int fx, int fy) {
    const machine::Video& v = machine::VideoMemory();
    int width = v.graphics ? v.width : 640, height = v.graphics ? v.height : 200;
    machine::PostMousePosition(fx * width / 65536, fy * height / 65536);
    machine::web::WakeForInput();
}

// Relative motion while the pointer is captured (Pointer Lock), in mickeys.
EMSCRIPTEN_KEEPALIVE void karvel_web_motion(int dx, int dy) {
    machine::PostMouseMotion(dx, dy);
    machine::web::WakeForInput();
}

EMSCRIPTEN_KEEPALIVE void karvel_web_buttons(int buttons) {
    machine::PostMouseButtons(buttons);
    machine::web::WakeForInput();
}

// The window's close: the desktop ends as its own Exit does.
EMSCRIPTEN_KEEPALIVE void karvel_web_close() {
    machine::RequestClose();
    machine::web::WakeForInput();
}

// The screenshot key: the indexed PNG the desktop edition writes, for the
// page to offer as a download.
EMSCRIPTEN_KEEPALIVE const char* karvel_web_screenshot() {
    static const char* path = "/screenshot.png";
    return gfx::WriteVideoPng(path, machine::VideoMemory()) ? path : "";
}

} // extern "C"
