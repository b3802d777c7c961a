#pragma once
// DRIFTER, the clock screen saver: an analogue clock that drifts over a black
// screen, bouncing off the edges, until a key or the mouse is touched.
//
// The rules of the clock (settings file fields, keys, motion, hand angles, the
// day text) are pure functions on plain records, so they can be checked
// without a screen; ClockFrame and the program frame put them on the
// graphics pages.
//
// The namespace is `drifter` because a namespace `clock` would collide with
// the C library's clock() that every standard header drags in.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace drifter {

// ---- Settings kept in drifter.ini -------------------------------------------------

struct ClockSettings {
    int16_t FastReplot = 0;           // 1: redraw at every change of the hundredths
    int16_t SchemeIndex = 0;          // 0 to 5
    float ClockSize = 60.0f;          // horizontal radius of the face in pixels
    float MoveStep[2] = {2.0f, 2.0f}; // pixels per frame, horizontal and vertical
    int32_t AspectValue = 480;        // vertical radius = ClockSize * ScreenMaxY / AspectValue
    int16_t GrayMode = 0;             // 1: hands in the gray-monitor colour
};

inline constexpr int kSchemeCount = 6;
inline constexpr size_t kSettingsFileBytes = 12;
inline constexpr std::string_view kSettingsFileName = "drifter.ini";
inline constexpr float kMinClockSize = 10.0f;
inline constexpr float kMinMoveStep = 1.0f;
inline constexpr float kMaxMoveStep = 16.0f;
// The file holds the aspect value in 16 bits; the keys keep it where it reads
// back as written.
inline constexpr int32_t kMaxAspectValue = 32767;

using SettingsBytes = std::array<uint8_t, kSettingsFileBytes>;

// The 12 bytes of drifter.ini: six 16-bit little-endian integers; the size and
// the horizontal step truncated toward zero, the aspect value's low 16 bits.
SettingsBytes EncodeClockSettings(const ClockSettings& settings);
// Reads the first `count` bytes of a settings file. A field the bytes do not
// fully hold, or one outside the range the keys keep it in (the size between
// 10 and `max_size`, the aspect value above 0), keeps its default.
ClockSettings DecodeClockSettings(const uint8_t* bytes, size_t count, float max_size);

// ---- Keys -------------------------------------------------------------------------

// What the program must do after an extended key was applied to the settings.
enum class KeyEffect {
    Ends,    // not a key of the table: the saver ends
    None,    // settings changed (or not); seen at the next frame
    Palette, // the scheme changed: set the clock colours now
    Aspect,  // the aspect value changed: set the aspect ratio again
};
// Applies the extended key `code` (the BIOS scan code that follows a 0) to
// the settings. `max_size` is the largest clock size (half the screen height).
KeyEffect ApplyClockKey(ClockSettings& settings, int code, float max_size);

// The graphics y aspect for an aspect value (the x aspect is 10000).
int AspectRatioY(int32_t aspect_value, float screen_max_y);

// ---- Motion and frame timing ----------------------------------------------------------

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};

struct ClockMotion {
    float CentreX = 0, CentreY = 0;
    float DirX = 1.0f, DirY = 1.0f;
};

// Vertical radius of the face: every vertical distance is its horizontal
// counterpart scaled by ScreenMaxY / AspectValue.
float VerticalRadius(const ClockSettings& settings, float screen_max_y);
// True when a frame is due at `now` after a frame drawn at `last`: at every
// new second, and with FastReplot also at every change of the hundredths.
bool FrameDue(const TimeOfDay& now, const TimeOfDay& last, int16_t fast_replot);
// Moves the clock one step and turns it at the screen edges. Returns true when
// a direction turned; the colour scheme then advances by one (once, even when
// both turn in a corner).
bool ClockMove(ClockMotion& motion, const ClockSettings& settings, float screen_max_x,
               float screen_max_y);
int NextScheme(int scheme);     // 5 goes to 0
int PreviousScheme(int scheme); // 0 goes to 5

// ---- Face geometry -------------------------------------------------------------------

// Angles in radians as the 32-bit floats the clock was designed with; angle 0
// points to 3 o'clock and angles grow clockwise on the screen.
inline constexpr float kMinuteStep = 0.10471967f;
inline constexpr float kHourStep = 0.5235983f;
inline constexpr float kQuarterTurn = 1.570795f;
inline constexpr float kFullTurn = 6.28318f;

float HourHandAngle(int hour, int minute); // hour 0 to 12
float MinuteHandAngle(int minute);
float SecondHandAngle(int second);
// The hour of the face for a time of day: 13 to 23 become 1 to 11; 0 and 12 stay.
int FaceHour(int hour);
// "Mon 12" from a ctime text: weekday, a blank, the day right-aligned in two.
std::string DayText(std::string_view ctime_text);
// The day text stands above the centre while the minute hand is in the lower
// half (minutes 16 to 45), below it otherwise.
float DayTextY(float centre_y, float ry, int minute);

// ---- Colours -------------------------------------------------------------------------

// Colour numbers of the clock; each is mapped to the DAC entry of the same number.
enum ClockColour {
    HandColour = 1,
    DayColour = 2,
    SecondColour = 3,
    MarkColour = 4,
    FaceColour = 5
};

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0; // 0 to 63
};
// The RGB value of a clock colour number (1 to 5) in a scheme.
Rgb SchemeColour(int scheme, int colour, bool gray_mode);

} // namespace drifter
