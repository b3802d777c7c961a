#pragma once
// The desktop's settings record, the association table and the group path, and
// the reader and writer of KARVEL.INI.

#include "platform/base/text.h"
#include "platform/dos/dos.h"
#include "platform/formats/settings_file.h"
#include "platform/formats/text_reading.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// The records and their limits are the settings file's own.
inline constexpr size_t kTextLimit = formats::kSettingsTextLimit;
using formats::kExtensionLength;
using formats::kGroupNameLimit;
using formats::kMaxAssociations;
using formats::kMaxGroupLevels;
using formats::kSchemeNameLimit;

using formats::kDefaultIdleTicks;

using formats::Association;
using formats::ColourMix;
using formats::GroupPath;
using formats::Settings;
using formats::SettingsSeen;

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

using formats::IdleMinutes;
using formats::MinutesToTicks;

// Helpers shared by the desktop's text-file readers.
using base::UpperCase;
using formats::Contains;
using formats::CutTo;
using formats::WordValue;
// The whole of an open file as its mode reads it (in text mode CR LF arrive
// as line feeds and a Ctrl-Z ends the text).
std::string FileText(dos::File* file);
// The whole of a text file, read in text mode; nothing when it cannot be
// opened.
std::optional<std::string> ReadTextFile(std::string_view name);
// Characters up to the end of the line (not stored); false at end of file with
// nothing read.
bool ReadRestOfLine(dos::File* file, std::string& line, size_t limit = kTextLimit);

} // namespace desktop
