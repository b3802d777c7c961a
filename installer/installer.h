#pragma once
// The installer INSTALL.EXE: it checks the adapter, shows the welcome screen,
// asks for a target drive and directory, copies the file table from the root
// of the distribution disk into that directory, writes the wrapper batch files
// and tells which two lines AUTOEXEC.BAT needs. It runs from the root of the
// disk, reads its own window files there and ends with status 0 on every path.

#include "installer/hooks.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace installer {

// MessageBox (MessageBoxTall when `tall`) after telling the hook
// (InstallerHooks().message_shown).
void ShowMessage(const std::vector<std::string>& strings, bool tall = false);

// The whole run; returns the exit status (always 0) after InstallEnd.
int InstallerMain();

// Closes graphics. The caller returns from InstallerMain afterwards, which
// ends the program; nothing is drawn after it.
void InstallEnd();

// What InstallCopyFile did with one file.
enum class CopyOutcome {
    Copied,
    Skipped,       // the user kept the existing destination
    MissingSource, // reported in the "ATTENTION" box
    Failed,        // the COPY left no file of the source's size; reported
    Abort,         // the user chose Abort: the run ends
};

// Copies one file of the disk's root (the current directory) to the
// destination path through the command interpreter, with the questions and
// reports of the installation. `log_name` is where the COPY's console output
// goes ("!LOG.!!!", or "NUL" when the disk cannot take the scratch file).
CopyOutcome InstallCopyFile(std::string_view source, std::string_view destination,
                            std::string_view log_name);

// The file table, in copying order (from data/install-files.txt).
std::span<const char* const> InstallFileTable();

// Limits of the installer's working data, in characters.
inline constexpr size_t kPathLimit = 63;       // target prefix and destination path
inline constexpr size_t kAdviceLineLimit = 56; // the PATH line and the KARVEL line
// The longest directory the limits allow: the PATH line is the tightest.
size_t DirectoryLimit();

// "%c:%s\\": the target prefix.
std::string TargetPrefix(char drive_letter, std::string_view directory);
// The two batch files' contents, lines ending with "\n" (text mode adds CR).
std::string KvCdText(char drive_letter, std::string_view directory);
std::string KarvelBatText(char drive_letter, std::string_view directory);
// "SET PATH = C:\karvel;%PATH%" and "KARVEL" padded with blanks to its length.
std::string PathLine(char drive_letter, std::string_view directory);
std::string KarvelLine(const std::string& path_line);

// Writes one batch file replacing an older one: 1, or 0 when it could not be
// written completely (the older file, if any, is then left whole).
int WriteBatchFile(const std::string& path, const std::string& text);

// ---- Welcome screen (welcome.cpp) -------------------------------------------------------
// The logo on the checkered background and the "Welcome" window with the
// picture; returns when the window has been closed.
void WelcomeShow();
// Reads a .PAL file (48 fields of two characters, a line feed ending a field
// early) and sets all 16 palette entries; nothing when it cannot be opened.
void PaletteLoad(std::string_view file_name);
// Draws a .TCI picture with its corner at (x, y): layout 1 the single-image
// layout, any other the quadrant layout, where a negative x or y centres the
// picture on that axis. 0 when the file cannot be opened, else 1.
int PictureLoad(std::string_view file_name, int layout, int x, int y);

} // namespace installer
