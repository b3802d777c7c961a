#pragma once
// The desktop's settings record, the association table and the group path, and
// the reader and writer of KARVEL.INI.

#include "platform/base/text.h"
#include "platform/dos/dos.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// Limits of the data model; longer values are cut to them.
inline constexpr size_t kTextLimit = 127;      // Title, ScreenSaver, programs, words
inline constexpr size_t kSchemeNameLimit = 12; // ColorScheme
inline constexpr size_t kExtensionLength = 4;  // ".TXT", ".C  "
inline constexpr size_t kGroupNameLimit = 99;  // a GroupStack entry
inline constexpr int kMaxGroupLevels = 13;     // GroupStack entries
inline constexpr int kMaxAssociations = 64;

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
    int PauseAfterRun = 1; // not stored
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

// Reads an open settings file into the records; pure parsing, no drawing.
SettingsSeen SettingsParse(dos::File* file, Settings& settings,
                           std::vector<Association>& associations, GroupPath& path);
// Writes the settings in the stored layout to an open text-mode file.
void SettingsFormat(dos::File* file, const Settings& settings,
                    const std::vector<Association>& associations, const GroupPath& path);

// Reads KARVEL.INI from the current directory into the desktop's records,
// applies mouse speed, colour scheme and desktop colour as the file names them,
// then loads the current group (also when the file is missing).
void SettingsRead();
// Writes KARVEL.INI (after keeping the old one as KARVEL.BAK) when force is not
// 0 or SaveChanges is set; otherwise does nothing. False when the file could
// not be written (the old one is then kept whole).
bool SettingsWrite(int force);

// The idle time written back: whole minutes, rounded up, at least 1.
int IdleMinutes(int32_t idle_ticks);
// The idle time a minutes value gives.
int32_t MinutesToTicks(long minutes);

// Helpers shared by the desktop's text-file readers.
using base::UpperCase;
bool Contains(std::string_view word, std::string_view key);
// The run-time library's atol truncated to the 16 bits of an int.
int WordValue(std::string_view word);
void CutTo(std::string& text, size_t limit);
// Characters up to the end of the line (not stored); false at end of file with
// nothing read.
bool ReadRestOfLine(dos::File* file, std::string& line, size_t limit = kTextLimit);

} // namespace desktop
