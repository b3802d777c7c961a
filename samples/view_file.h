#pragma once
// VIEW.EXE's reading of a text file into the lines it shows.

#include "platform/machine/video.h"

#include <string>
#include <vector>

namespace samples {

// The columns of a shown line: the text screen's width.
inline constexpr size_t kViewColumns = machine::kTextColumns;

// Appends the file's lines as the screen shows them: tabs expanded to the
// next multiple of 8 columns, carriage returns dropped, lines longer than the
// screen wrapped. False when the file cannot be opened.
bool ViewLoad(const std::string& name, std::vector<std::string>& lines);

} // namespace samples
