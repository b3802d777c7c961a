#pragma once
// Program launch: the desktop writes PROGRAM.BAT, saves its state and ends;
// the wrapper batch file runs PROGRAM.BAT, which runs the program and starts
// the desktop again. Also the association lookup for documents.

#include "desktop/settings.h"
#include "platform/formats/item_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

inline constexpr size_t kCommandLimit = formats::kItemCommandLimit;
// The file choosers' pattern for a program: every kind the interpreter runs.
inline constexpr const char* kProgramPatterns = "*.exe;*.com;*.bat";

// What goes into the launch form of PROGRAM.BAT.
struct LaunchRequest {
    std::string command;        // program path, possibly with arguments
    std::string subject;        // shown after "Accessing:  "
    std::string association;    // program put in front of the command, or empty
    bool pause = false;         // a pause line after the command
    char home_drive = 'C';      // the desktop's drive letter
    std::string home_directory; // its directory there, without the leading backslash
};

// Whether the first word of a command line names a batch file (.BAT).
bool NamesBatchFile(std::string_view line);
// The launch form's text, with "\n" line ends (the file is written in text
// mode). A batch file is run with CALL, so that the desktop comes back.
std::string LaunchBatchText(const LaunchRequest& request);
// The exit form's text.
std::string ExitBatchText();
// The centred "Accessing:" message as the echo line shows it.
std::string AccessMessage(std::string_view subject);
// Makes text safe after "echo": the interpreter shows it and never reads a
// redirection, a pipe or a variable out of it.
std::string EchoSafe(std::string_view text);

// Writes PROGRAM.BAT in the current directory by atomic replace; false when it
// cannot be created.
bool WriteProgramBat(const std::string& text);

void LaunchItem(int entry);
void LaunchPath(std::string_view path);
int AssociationFind(std::string_view extension);
int SameIgnoringTrailingBlanks(std::string_view a, std::string_view b);

} // namespace desktop
