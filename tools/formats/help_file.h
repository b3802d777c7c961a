#pragma once
// The help file (HELP1.DOC): the text file the help viewer reads, topics
// introduced by "@n@" and ended by a line "^". The source is the file itself
// with plain line feeds; text between the end of a topic and the next marker
// is skipped by the viewer, so that is where a source keeps its comments.
//
// Besides the line ends, the compiler checks what the viewer relies on or
// cuts: "@" only in markers, numbered markers, no topic twice, topic 0 (the
// contents), every "^" alone at the start of its line, at most 127
// characters a line, 536 lines and 64 links a topic, well-formed font and
// attribute commands, every link "%n%text%hidden%" within one line and
// naming a topic of the file, and every topic reachable from the contents
// by links.

#include "platform/formats/result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

std::string CheckHelpLayout(std::string_view text, std::string_view file);
Result<std::vector<uint8_t>> CompileHelp(std::string_view text, std::string_view file);
Result<std::string> DecompileHelp(std::span<const uint8_t> bytes, std::string_view file);

} // namespace formats
