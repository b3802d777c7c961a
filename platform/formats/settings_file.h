#pragma once
// The desktop's settings file KARVEL.INI: the settings record, the
// association table and the group path, the layout they are stored in and
// the forgiving reader that takes them back from any text. The desktop reads
// and writes the file in text mode through the DOS services and hands the
// text over; the build's checker holds a source to the same layout.
//
// The layout, one line each: "[SYSTEM]" and its keys, "*", "", "[COLORS]"
// and its keys, "*", "", "[ASC_TABLE]" (the lines of kSettingsLines below),
// then one ".EXT program" line per association, "*", "", "[GROUPLEVEL]", one
// group file per level from the top group down, "*", "" and "*END*".

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// Limits of the data model; longer values are cut to them.
inline constexpr size_t kSettingsTextLimit = 127; // Title, ScreenSaver, programs, words
inline constexpr size_t kSchemeNameLimit = 12;    // ColorScheme
inline constexpr size_t kExtensionLength = 4;     // ".TXT", ".C  "
inline constexpr size_t kGroupNameLimit = 99;     // a GroupStack entry
inline constexpr int kMaxGroupLevels = 13;        // GroupStack entries
inline constexpr int kMaxAssociations = 64;
inline constexpr int kMaxIdleMinutes = 546; // more wraps the 16-bit tick product

inline constexpr int32_t kDefaultIdleTicks = 5459; // five minutes by the reader's rule

// Two colours and how they are mixed: 0 one pixel in four of colourB on
// colourA, 1 a checkerboard, 2 one pixel in four of colourA on colourB.
struct ColourMix {
    int colourA = 0;
    int colourB = 0;
    int mix = 0;
    bool operator==(const ColourMix&) const = default;
};

struct Settings {
    std::string ScreenSaver;
    int32_t IdleTicks = kDefaultIdleTicks;
    int SaverOff = 0;
    std::string Title = "Karvel";
    int SaveChanges = 1;
    int MenuDrop = 1;
    int Time = 0;
    int AutoSnap = 0;
    int IconSnap = 1;
    int MouseSpeed = 20;
    std::string ColorScheme = "blue-yel.clr";
    ColourMix DeskTop{15, 15, 1};
    ColourMix TitleBkgd{1, 1, 0};
    int TitleText = 15;
    int IconText = 0;
    int IconHiliteText = 15;
    ColourMix IconHiliteBkgd{1, 1, 1};
    int PauseAfterRun = 1; // the desktop's, not stored
};

// One entry of the association table: `extension` is always exactly four
// characters, upper case, blank-filled (".C  ").
struct Association {
    std::string extension;
    std::string program;
};

// The group files from the top group (index 0) down to the current one.
struct GroupPath {
    std::array<std::string, kMaxGroupLevels> GroupStack{"KVMAIN.GRP"};
    int GroupLevel = 0;
};

// What the reader met that start-up must apply (the mouse speed, the scheme
// and the desktop paint happen only when the file names them).
struct SettingsSeen {
    bool mouse_speed = false;
    bool colour_scheme = false;
    bool desktop = false;
};

// How a line of the fixed part holds its value.
enum class SettingsValue {
    none,   // the line is the key itself
    number, // a decimal number from low to high
    flag,   // 0 or 1
    colour, // 0 to 15
    mix,    // a ColourMix: two colours and the mix
    saver,  // the saver command (one word) and the idle minutes
    rest,   // the rest of the line (the title)
    scheme, // a file name
};

struct SettingsLine {
    std::string_view key; // the whole line for SettingsValue::none
    SettingsValue value = SettingsValue::none;
    long low = 0, high = 0;
    int Settings::*number = nullptr;    // number, flag and colour
    ColourMix Settings::*mix = nullptr; // mix
};

// The fixed part of the file, in its order: what the writer writes and the
// build's checker expects.
inline constexpr SettingsLine kSettingsLines[] = {
    {"[SYSTEM]"},
    {"ScreenSaver", SettingsValue::saver, 1, kMaxIdleMinutes},
    {"SaverOff", SettingsValue::flag, 0, 1, &Settings::SaverOff},
    {"Title", SettingsValue::rest},
    {"SaveChanges", SettingsValue::flag, 0, 1, &Settings::SaveChanges},
    {"MenuDrop", SettingsValue::flag, 0, 1, &Settings::MenuDrop},
    {"Time", SettingsValue::flag, 0, 1, &Settings::Time},
    {"AutoSnap", SettingsValue::flag, 0, 1, &Settings::AutoSnap},
    {"IconSnap", SettingsValue::number, 1, 64, &Settings::IconSnap},
    {"MouseSpeed", SettingsValue::number, 1, 100, &Settings::MouseSpeed},
    {"ColorScheme", SettingsValue::scheme},
    {"*"},
    {""},
    {"[COLORS]"},
    {"DeskTop", SettingsValue::mix, 0, 0, nullptr, &Settings::DeskTop},
    {"TitleBkgd", SettingsValue::mix, 0, 0, nullptr, &Settings::TitleBkgd},
    {"TitleText", SettingsValue::colour, 0, 15, &Settings::TitleText},
    {"IconText", SettingsValue::colour, 0, 15, &Settings::IconText},
    {"IconHiliteText", SettingsValue::colour, 0, 15, &Settings::IconHiliteText},
    {"IConHiliteBkgd", SettingsValue::mix, 0, 0, nullptr, &Settings::IconHiliteBkgd},
    {"*"},
    {""},
    {"[ASC_TABLE]"},
};
// The lines that end a list and the section and file after the associations.
inline constexpr std::string_view kSettingsListEnd = "*";
inline constexpr std::string_view kSettingsGroupSection = "[GROUPLEVEL]";
inline constexpr std::string_view kSettingsFileEnd = "*END*";

// The idle time written back: whole minutes, rounded up, at least 1.
int IdleMinutes(int32_t idle_ticks);
// The idle time a minutes value gives.
int32_t MinutesToTicks(long minutes);

// The file's text with plain line feeds, as the desktop writes it.
std::string SettingsText(const Settings& settings, const std::vector<Association>& associations,
                         const GroupPath& path);
// Reads a text (as a text-mode read gives it) into the records: what the file
// names replaces what they held, anything else is left as it was. Keys are
// found by a case-blind match anywhere in a word, values are cut to the
// limits above, and no text is refused.
SettingsSeen SettingsFromText(std::string_view text, Settings& settings,
                              std::vector<Association>& associations, GroupPath& path);

} // namespace formats
