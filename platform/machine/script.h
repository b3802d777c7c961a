#pragma once
// The script language of the host and of in-process tests: one command a
// line, `#` starts a comment outside quotes, "TEXT" may hold \" and \\.
//
//   wait MS                      move X Y
//   press [left|right|middle]    release [left|right|middle]
//   click X Y [left|right|middle] dblclick X Y [left|right|middle]
//   key NAME                     type "TEXT"
//   shift SHIFT|RSHIFT|CTRL|ALT down|up
//   toggle NUMLOCK|CAPSLOCK|SCROLLLOCK
//   wait-for graphics|text [MS]  wait-exit [MS]
//   shot NAME.png                dump-text FILE
//   expect-pixel X Y INDEX       expect-text "TEXT"
//   close [MS]                   stop
//
// The lines from wait to toggle feed input or let time pass; machine::Script
// queues them in-process. The others need the host, which looks at the
// machine between lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace machine {

enum class ScriptVerb : uint8_t {
    Wait,
    Move,
    Press,
    Release,
    Click,
    DblClick,
    Key,
    Type,
    Shift,
    Toggle,
    WaitFor,
    WaitExit,
    Shot,
    DumpText,
    ExpectPixel,
    ExpectText,
    Close,
    Stop, // the stop key: the program that runs now is stopped
};

inline constexpr int kDefaultWaitLimitMs = 10000;
// How long an orderly close waits for the programs before it stops them.
inline constexpr int kDefaultCloseLimitMs = 5000;

struct ScriptLine {
    ScriptVerb verb = ScriptVerb::Wait;
    int line_number = 0;
    int x = 0, y = 0;      // move, click, dblclick, expect-pixel
    int value = 0;         // wait and limits in ms, expect-pixel's index, shift and toggle bits
    int button = 1;        // mouse button bit: 1 left, 2 right, 4 middle
    bool down = false;     // shift
    bool graphics = false; // wait-for
    uint16_t key = 0;      // key
    std::string text;      // type, expect-text; the file of shot and dump-text
};

// Parses a whole script. On a bad line returns false with "line N: ..." in
// `error`; `lines` then holds the lines before it.
bool ParseScript(std::string_view script, std::vector<ScriptLine>* lines, std::string* error);

// Lines that only feed input or let time pass (wait to toggle).
inline bool IsInputLine(ScriptVerb verb) {
    return verb <= ScriptVerb::Toggle;
}

} // namespace machine
