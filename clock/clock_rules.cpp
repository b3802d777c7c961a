// The rules of the clock saver that need no screen: the settings file's
// fields, the key table, the motion with its bounces, the hand angles, the day
// text and the colour schemes.

#include "clock/clock.h"
#include "platform/base/little_endian.h"
#include "platform/formats/clock_settings_file.h"

#include <optional>

namespace drifter {
namespace {

// ---- Settings file ----------------------------------------------------------------

// The fields' order and ranges are the file format's own.
using Field = formats::ClockField;
// Each enumerator doubles as the position of a 16-bit word in the file, so these names select both
// the place of a field and its allowed range.
constexpr Field kFastReplot = Field::FastReplot, kScheme = Field::SchemeIndex,
                kSize = Field::ClockSize, kStep = Field::MoveStep, kAspect = Field::AspectValue,
                kGray = Field::GrayMode;
// The limits in clock.h are written apart from those of the file format. These checks stop the
// build when the two disagree, since the keys could then set a value that is refused at the next
// load.
static_assert(formats::kClockSettingsBytes == kSettingsFileBytes);
static_assert(formats::ClockFieldRange(kScheme).high == kSchemeCount - 1);
static_assert(formats::ClockFieldRange(kSize).low == kMinClockSize);
static_assert(formats::ClockFieldRange(kStep).low == kMinMoveStep &&
              formats::ClockFieldRange(kStep).high == kMaxMoveStep);
static_assert(formats::ClockFieldRange(kAspect).high == kMaxAspectValue);

// A field that was cut off counts as out of range; the test for a value comes first because the
// comparisons read it.
bool InFieldRange(std::optional<int> value, Field field) {
    formats::FieldRange range = formats::ClockFieldRange(field);
    return value && *value >= range.low && *value <= range.high;
}

void PutWord(SettingsBytes& bytes, Field field, int value) {
    base::Set16(bytes.data() + static_cast<size_t>(field) * 2, value);
}

// The field's signed value, or nothing when the bytes end before it does.
std::optional<int> GetWord(const uint8_t* bytes, size_t count, Field field) {
    size_t at = static_cast<size_t>(field) * 2;
    // Both bytes must be there: with 5 bytes, the word at offset 4 would need 6 and is left out.
    if (at + 2 > count)
        return std::nullopt;
    // The cast restores the sign, so a stored 0xFFFF reads as -1 and not as 65535.
    return static_cast<int16_t>(base::Get16(bytes + at));
}

// ---- Keys -------------------------------------------------------------------------

KeyEffect Grow(ClockSettings& s, float max_size) {
    // The limit is applied after the step, so sizes can leave the multiples of 5: with a limit of
    // 174.5, 170 grows to 174.5 and then shrinks to 169.5.
    s.ClockSize += 5;
    if (s.ClockSize > max_size)
        s.ClockSize = max_size;
    return KeyEffect::None;
}
KeyEffect Shrink(ClockSettings& s, float) {
    s.ClockSize -= 5;
    if (s.ClockSize < kMinClockSize)
        s.ClockSize = kMinClockSize;
    return KeyEffect::None;
}
KeyEffect Faster(ClockSettings& s, float) {
    // Each axis is limited by itself, but both take the same step, so equal steps stay equal.
    for (float& step : s.MoveStep)
        if (++step > kMaxMoveStep)
            step = kMaxMoveStep;
    return KeyEffect::None;
}
KeyEffect Slower(ClockSettings& s, float) {
    // The lower limit keeps the keys from stopping the clock or giving it a negative step, which
    // would work against the direction in ClockMotion.
    for (float& step : s.MoveStep)
        if (--step < kMinMoveStep)
            step = kMinMoveStep;
    return KeyEffect::None;
}
KeyEffect FastReplotOn(ClockSettings& s, float) {
    s.FastReplot = 1;
    return KeyEffect::None;
}
KeyEffect FastReplotOff(ClockSettings& s, float) {
    s.FastReplot = 0;
    return KeyEffect::None;
}
KeyEffect SchemeBack(ClockSettings& s, float) {
    s.SchemeIndex = static_cast<int16_t>(PreviousScheme(s.SchemeIndex));
    return KeyEffect::Palette;
}
KeyEffect SchemeOn(ClockSettings& s, float) {
    s.SchemeIndex = static_cast<int16_t>(NextScheme(s.SchemeIndex));
    return KeyEffect::Palette;
}
// The aspect value divides the vertical radius, so it never reaches 0; and it
// stays where the 16-bit field of the file can hold it.
KeyEffect AspectUp(ClockSettings& s, float) {
    // From 32763 on, the value goes straight to 32767.
    s.AspectValue = s.AspectValue > kMaxAspectValue - 5 ? kMaxAspectValue : s.AspectValue + 5;
    return KeyEffect::Aspect;
}
KeyEffect AspectDown(ClockSettings& s, float) {
    // From 5 the value goes to 1, and the next AspectUp then gives 6.
    s.AspectValue = s.AspectValue - 5 < 1 ? 1 : s.AspectValue - 5;
    return KeyEffect::Aspect;
}
KeyEffect GrayToggle(ClockSettings& s, float) {
    // This flips only between 0 and 1. No palette effect is needed because ClockFrame sets the
    // colours again in each frame it draws.
    s.GrayMode = static_cast<int16_t>(1 - s.GrayMode);
    return KeyEffect::None;
}

// All handlers share one signature so that the table can hold them; only Grow uses the size limit.
struct KeyRule {
    int code;
    KeyEffect (*apply)(ClockSettings&, float max_size);
};
constexpr KeyRule kKeyTable[] = {
    {72, Grow},         {80, Shrink},        {73, Faster},     {81, Slower},
    {71, FastReplotOn}, {79, FastReplotOff}, {75, SchemeBack}, {77, SchemeOn},
    {59, AspectUp},     {60, AspectDown},    {68, GrayToggle},
};

// ---- Colours ------------------------------------------------------------------------

// Columns of the scheme table, in its order.
enum SchemeColumn { kFace, kMark, kDay, kHand, kHandGray, kSecond, kColumnCount };
// One row per scheme, indexed by SchemeIndex. The two hand columns differ only in rows 1 and 4, so
// gray mode changes nothing in the other schemes.
constexpr Rgb kSchemes[kSchemeCount][kColumnCount] = {
    {{63, 63, 63}, {36, 0, 0}, {0, 0, 0}, {0, 0, 48}, {0, 0, 48}, {0, 36, 36}},
    {{0, 36, 36}, {63, 63, 12}, {0, 0, 0}, {48, 0, 0}, {63, 63, 63}, {63, 63, 63}},
    {{63, 63, 32}, {0, 0, 48}, {0, 0, 48}, {26, 26, 48}, {26, 26, 48}, {52, 0, 0}},
    {{0, 13, 22}, {63, 63, 0}, {63, 63, 23}, {63, 63, 63}, {63, 63, 63}, {63, 52, 52}},
    {{63, 32, 32}, {63, 63, 63}, {63, 63, 63}, {0, 0, 63}, {0, 0, 0}, {0, 0, 32}},
    {{18, 24, 20}, {32, 63, 32}, {32, 63, 32}, {48, 63, 48}, {48, 63, 48}, {48, 63, 48}},
};

} // namespace

SettingsBytes EncodeClockSettings(const ClockSettings& s) {
    SettingsBytes bytes{};
    PutWord(bytes, kFastReplot, s.FastReplot);
    PutWord(bytes, kScheme, s.SchemeIndex);
    PutWord(bytes, kSize, static_cast<int>(s.ClockSize));
    // One word serves both axes, as the keys change them together and decoding sets both from it.
    PutWord(bytes, kStep, static_cast<int>(s.MoveStep[0]));
    PutWord(bytes, kAspect, static_cast<int>(s.AspectValue & 0xFFFF));
    PutWord(bytes, kGray, s.GrayMode);
    return bytes;
}

// Starts from the defaults and judges each field alone, so one bad value does not discard the
// others. A count of 0 reads no byte and returns the defaults.
ClockSettings DecodeClockSettings(const uint8_t* bytes, size_t count, float max_size) {
    ClockSettings s;
    if (auto v = GetWord(bytes, count, kFastReplot); InFieldRange(v, kFastReplot))
        s.FastReplot = static_cast<int16_t>(*v);
    if (auto v = GetWord(bytes, count, kScheme); InFieldRange(v, kScheme))
        s.SchemeIndex = static_cast<int16_t>(*v);
    // The size's upper bound is the screen's, not the file's.
    if (auto v = GetWord(bytes, count, kSize); v && *v >= kMinClockSize && *v <= max_size)
        s.ClockSize = static_cast<float>(*v);
    if (auto v = GetWord(bytes, count, kStep); InFieldRange(v, kStep))
        s.MoveStep[0] = s.MoveStep[1] = static_cast<float>(*v);
    if (auto v = GetWord(bytes, count, kAspect); InFieldRange(v, kAspect))
        s.AspectValue = *v;
    if (auto v = GetWord(bytes, count, kGray); InFieldRange(v, kGray))
        s.GrayMode = static_cast<int16_t>(*v);
    return s;
}

// A code that is not in the table leaves the settings untouched.
KeyEffect ApplyClockKey(ClockSettings& settings, int code, float max_size) {
    for (const KeyRule& rule : kKeyTable)
        if (rule.code == code)
            return rule.apply(settings, max_size);
    return KeyEffect::Ends;
}

int AspectRatioY(int32_t aspect_value, float screen_max_y) {
    // With 480 and 349 this gives 4800 / 349 * 1000, cut to 13753. Against an x aspect of 10000
    // that is the same ratio as in VerticalRadius, so the library's circles match the computed
    // points. The screen height must not be 0.
    float quotient = static_cast<float>(aspect_value * 10) / screen_max_y;
    return static_cast<int>(quotient * 1000.0f);
}

float VerticalRadius(const ClockSettings& s, float screen_max_y) {
    // Size 60 with 349 and 480 gives 43.625.
    return s.ClockSize * screen_max_y / static_cast<float>(s.AspectValue);
}

bool FrameDue(const TimeOfDay& now, const TimeOfDay& last, int16_t fast_replot) {
    // Testing for a difference, not for a later time, also catches the step from 59 to 0.
    if (now.second != last.second)
        return true;
    return fast_replot != 0 && now.hundredths != last.hundredths;
}

bool ClockMove(ClockMotion& m, const ClockSettings& s, float screen_max_x, float screen_max_y) {
    // Kept to compare at the end: a direction may be set twice below, and only the net change
    // counts as a turn.
    const float dir_x = m.DirX, dir_y = m.DirY;
    const float ry = VerticalRadius(s, screen_max_y);
    // Both tests run in this order, so a clock wider than the screen ends up
    // moving right.
    m.CentreX += s.MoveStep[0] * m.DirX;
    // The centre is not pulled back. At 578 with size 60, step 2 and edge 639 it moves to 580,
    // reaches 640 and turns, so the next frame is at 578 again.
    if (m.CentreX + s.ClockSize >= screen_max_x)
        m.DirX = -1.0f;
    if (m.CentreX - s.ClockSize <= 0)
        m.DirX = 1.0f;
    m.CentreY += s.MoveStep[1] * m.DirY;
    if (m.CentreY + ry >= screen_max_y)
        m.DirY = -1.0f;
    if (m.CentreY - ry <= 0)
        m.DirY = 1.0f;
    return m.DirX != dir_x || m.DirY != dir_y;
}

int NextScheme(int scheme) {
    // An index above the last scheme also goes to 0.
    return scheme >= kSchemeCount - 1 ? 0 : scheme + 1;
}
int PreviousScheme(int scheme) {
    return scheme <= 0 ? kSchemeCount - 1 : scheme - 1;
}

float HourHandAngle(int hour, int minute) {
    // An hour step spans five minute steps and takes 60 minutes, hence a twelfth of a minute step
    // per minute. At 9:30 the hand stands halfway between 9 and 10. The quarter turn moves the
    // zero from 3 o'clock to 12.
    return kHourStep * static_cast<float>(hour) - kQuarterTurn +
           (kMinuteStep / 12) * static_cast<float>(minute);
}
float MinuteHandAngle(int minute) {
    return kMinuteStep * static_cast<float>(minute) - kQuarterTurn;
}
float SecondHandAngle(int second) {
    return kMinuteStep * static_cast<float>(second) - kQuarterTurn;
}

int FaceHour(int hour) {
    // Hour 0 needs no change, as its angle is a full turn from that of 12 and points the same way.
    return hour > 12 ? hour - 12 : hour;
}

std::string DayText(std::string_view ctime_text) {
    // Supplies the blank at index 3 and stands in for characters that a short input lacks.
    std::string text = "MON 12";
    for (size_t i = 0; i < 3 && i < ctime_text.size(); ++i)
        text[i] = ctime_text[i];
    // In "Wed Jun 15 09:30:00 1994" the day is at 8 and 9 and lands at 4 and 5, giving "Wed 15".
    for (size_t i = 8; i < 10 && i < ctime_text.size(); ++i)
        text[i - 4] = ctime_text[i];
    return text;
}

float DayTextY(float centre_y, float ry, int minute) {
    bool minute_hand_below = minute > 15 && minute <= 45;
    return minute_hand_below ? centre_y - 0.45f * ry : centre_y + 0.45f * ry;
}

Rgb SchemeColour(int scheme, int colour, bool gray_mode) {
    // Indexed by ClockColour, so the order must follow its numbers. Entry 0 only fills the place
    // before HandColour and is never reached.
    static constexpr SchemeColumn kColumnOf[] = {kFace, kHand, kDay, kSecond, kMark, kFace};
    // Guards both array lookups; a number outside either range gives black.
    if (scheme < 0 || scheme >= kSchemeCount || colour < HandColour || colour > FaceColour)
        return {};
    SchemeColumn column = kColumnOf[colour];
    if (column == kHand && gray_mode)
        column = kHandGray;
    return kSchemes[scheme][column];
}

} // namespace drifter
