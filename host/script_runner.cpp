/*
 * Carries out a parsed host script against the running machine. Input lines are queued and the
 * machine is observed up to the script's new end time; other lines first let it come to rest and
 * then act on it or inspect it. Checks read the machine's shared video memory, report failures on
 * stderr and hand back a status. A failed expectation lets the script go on, while a script error
 * ends it at once.
 */
#include "host/script_runner.h"

#include "host/close_request.h"
#include "platform/graphics/png.h"
#include "platform/machine/session.h"
#include "platform/machine/state.h"
#include "tools/fonts/cp437.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace host {
namespace {

using machine::Observed;
using machine::ScriptLine;
using machine::ScriptVerb;

// Encodes one UTF-16 unit as one to three bytes: U+00E9 becomes C3 A9 and U+2588 becomes E2 96 88.
// Surrogate pairs are not joined, so each character has to fit in one unit.
void AppendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Only prints; the caller chooses the status that goes with the message.
void Report(const ScriptLine& line, const std::string& what) {
    std::fprintf(stderr, "script line %d: %s\n", line.line_number, what.c_str());
}

std::string ScreenText() {
    // Rows arrive without trailing blanks, so a blank row is an empty string. Those at the bottom
    // are dropped, those between text stay.
    std::vector<std::string> rows = TextScreenLines();
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    std::string text;
    for (const std::string& row : rows)
        text += "  | " + row + "\n";
    return text;
}

// What the text screen ends with, so that a time limit shows its cause ("Unknown
// command or program: ...") without a dump-text.
std::string LastScreenLines() {
    constexpr size_t kShown = 4;
    if (machine::VideoMemory().graphics)
        return "; the screen is in graphics mode";
    std::vector<std::string> shown;
    std::vector<std::string> rows = TextScreenLines();
    // Goes up from the bottom row past blank ones, and inserts at the front so that the rows found
    // end up in screen order.
    for (auto row = rows.rbegin(); row != rows.rend() && shown.size() < kShown; ++row)
        if (row->find_first_not_of(' ') != std::string::npos)
            shown.insert(shown.begin(), *row);
    if (shown.empty())
        return "; the text screen is empty";
    std::string text = "; the text screen ends with\n";
    for (const std::string& row : shown)
        text += "  | " + row + "\n";
    // Report ends its message with a newline, so the last one here is taken off.
    text.pop_back();
    return text;
}

bool InGraphics(bool graphics) {
    // The mode is reduced to a bool before comparing, so any nonzero value counts as graphics and
    // a script can wait for either mode.
    return (machine::VideoMemory().graphics != 0) == graphics;
}

// Waits, as the observer, until `done` holds or `limit_ms` machine
// milliseconds have passed. False when the limit passed or the machine stalled.
template <typename Condition>
bool WaitUntil(const ScriptLine& line, int limit_ms, Condition done) {
    // The deadline is fixed once; changes on the way do not extend it.
    int64_t until = machine::MachineMilliseconds() + limit_ms;
    for (;;) {
        // Tested before observing, so a condition that already holds passes even with a limit of
        // 0.
        if (done())
            return true;
        Observed seen = machine::Observe(until, true);
        if (seen == Observed::Changed)
            continue;
        // The last stretch may have fulfilled the condition without reporting a change, so it is
        // tested once more before the wait counts as failed.
        if (done())
            return true;
        Report(line, (seen == Observed::Stalled
                          ? "every program waits for input that the script does not give"
                          : "still not there after " + std::to_string(limit_ms) + " ms") +
                         LastScreenLines());
        return false;
    }
}

int ExpectPixel(const ScriptLine& line) {
    const machine::Video& v = machine::VideoMemory();
    // Built up front because each failure message below starts with it.
    std::string where = "expect-pixel " + std::to_string(line.x) + " " + std::to_string(line.y) +
                        " " + std::to_string(line.value) + ": ";
    if (!v.graphics) {
        Report(line, where + "the display is in text mode");
        return kExpectationFailed;
    }
    // Must come before the pixel is read, as the coordinates come from the script and index the
    // page directly.
    if (line.x < 0 || line.y < 0 || line.x >= v.width || line.y >= v.height) {
        Report(line, where + "outside the " + std::to_string(v.width) + " x " +
                         std::to_string(v.height) + " screen");
        return kExpectationFailed;
    }
    int page = machine::VisiblePage(v);
    // Rows lie kVideoWidth apart in memory, whatever width the current mode has. The mask leaves a
    // colour of 0 to 15, so a larger expected value cannot match.
    int seen = v.pixels[page][line.y * machine::kVideoWidth + line.x] & 15;
    if (seen == line.value)
        return kScriptPassed;
    Report(line, where + "the pixel holds " + std::to_string(seen));
    return kExpectationFailed;
}

int ExpectText(const ScriptLine& line) {
    // The text must lie within one row, with matching case. Trailing blanks are gone from the
    // rows, so "C:\> " is not found on a row that ends with the prompt.
    for (const std::string& row : TextScreenLines())
        if (row.find(line.text) != std::string::npos)
            return kScriptPassed;
    Report(line,
           "expect-text \"" + line.text + "\": not on the screen, which shows\n" + ScreenText());
    return kExpectationFailed;
}

int Shot(const ScriptLine& line, const std::string& shot_dir) {
    // Joining paths this way lets an absolute name in the script replace `shot_dir`.
    std::string path = (std::filesystem::path(shot_dir) / line.text).string();
    std::string error;
    if (gfx::WriteVideoPng(path, machine::VideoMemory(), &error))
        return kScriptPassed;
    Report(line, "shot " + path + ": " + error);
    return kScriptError;
}

int DumpText(const ScriptLine& line) {
    // The name is used as given, not placed under the folder for shots. Binary mode keeps the line
    // ends as written.
    std::ofstream out(line.text, std::ios::binary);
    for (const std::string& row : TextScreenLines())
        out << row << "\n";
    // Closing flushes the buffer, so the test below also catches a write that fails only then, as
    // on a full disk. A file that could not be opened fails there too.
    out.close();
    if (out)
        return kScriptPassed;
    Report(line, "dump-text: cannot write " + line.text);
    return kScriptError;
}

// One line that looks at the machine; the machine is at rest.
int Look(const ScriptLine& line, const std::string& shot_dir) {
    // A wait that runs out is a script error, not a failed expectation, so the lines after it do
    // not run against a state that never came. Verbs without a case here pass.
    switch (line.verb) {
    case ScriptVerb::WaitFor:
        return WaitUntil(line, line.value, [&] { return InGraphics(line.graphics); })
                   ? kScriptPassed
                   : kScriptError;
    case ScriptVerb::WaitExit:
        return WaitUntil(line, line.value, [] { return machine::StartCommandEnded(); })
                   ? kScriptPassed
                   : kScriptError;
    case ScriptVerb::Shot:
        return Shot(line, shot_dir);
    case ScriptVerb::DumpText:
        return DumpText(line);
    case ScriptVerb::ExpectPixel:
        return ExpectPixel(line);
    case ScriptVerb::ExpectText:
        return ExpectText(line);
    default:
        return kScriptPassed;
    }
}

} // namespace

std::vector<std::string> TextScreenLines() {
    const machine::Video& v = machine::VideoMemory();
    std::vector<std::string> lines;
    for (const auto& row : v.text) {
        std::string line;
        // Cells holding 0 become spaces, so they are trimmed like real blanks; other codes go
        // through the CP437 table.
        for (const machine::TextCell& cell : row)
            AppendUtf8(line, cell.ch == 0 ? u' ' : fonts::kCp437ToUnicode[cell.ch]);
        // On a blank row the search returns npos, and npos + 1 wraps to 0, so the whole row is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

int RunScript(const std::vector<ScriptLine>& lines, const std::string& shot_dir) {
    // Has to precede the calls to Observe below, which are made in the observer's role.
    machine::JoinAsObserver();
    int status = kScriptPassed;
    for (const ScriptLine& line : lines) {
        if (machine::IsInputLine(line.verb)) {
            if (!machine::QueueScriptLine(line)) {
                Report(line, "too much input queued at once");
                return kScriptError;
            }
            // Moves on to the end of the input queued so far before the next line is handled.
            machine::Observe(machine::ScriptEndMilliseconds(), false);
            continue;
        }
        // Brings the machine to rest at the present time, so that the line does not act on a
        // half-drawn screen.
        machine::Observe(machine::MachineMilliseconds(), false);
        if (line.verb == ScriptVerb::Close) {
            CloseAsObserver(line.value);
            // Failures noted earlier still count; lines after a close are not run.
            return status; // the session is over; nothing is left to look at
        }
        if (line.verb == ScriptVerb::Stop) {
            machine::StopRunningProgram();
            continue;
        }
        int result = Look(line, shot_dir);
        if (result == kScriptError)
            return kScriptError;
        // The larger status wins, so a failed expectation (1) is not undone by a later pass (0).
        status = std::max(status, result);
    }
    return status;
}

} // namespace host
