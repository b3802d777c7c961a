#pragma once
// DOS services as the programs of the system call them through the run-time
// library: files in text and untranslated mode, directory search, drives and
// current directories, the machine clock, the printer device and the command
// interpreter. Paths are DOS paths ("C:\\KARVEL\\KARVEL.INI", "..\\X.TXT",
// forward slashes accepted) resolved on the machine's drive table; no path,
// however written, reaches outside its drive's directory. Names match
// regardless of case; files a program creates get upper-case names.
//
// Only valid 8.3 names exist for DOS: a host entry whose name is not one
// (too long, a leading dot, a blank) is neither found by a search nor opened
// by name, and a name given longer than 8.3 is refused rather than cut. A
// symbolic link counts only when its target lies on the same drive.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// ---- Files --------------------------------------------------------------------
// A file opened in text mode writes every "\n" as CR LF and reads CR LF back as
// "\n" (a Ctrl-Z ends the text); untranslated ("b") mode is byte for byte.
struct File;
inline constexpr int EOF_ = -1;

// Modes as the run-time library takes them: "r", "w", "a", "r+", "w+", "a+",
// each with "t" (text, the default) or "b" (untranslated). "PRN" opened for
// writing appends to the printer spool. Returns nullptr on failure.
File* fopen(std::string_view path, std::string_view mode);
// Like fopen with "w"/"wt"/"wb", but the file is written beside the target and
// renamed over it by fclose, so a failed write leaves the old file whole. Every
// writer of settings, groups, items, icons and batch files uses this.
File* OpenReplacing(std::string_view path, std::string_view mode);
// 0, or EOF_ when a write failed (a replacing file then keeps the old one).
int fclose(File* file);
// Closes a replacing file without putting it in place, when what was written
// into it is not whole (its source could not be read to the end): the target
// keeps its old file. Any other file is closed as fclose closes it.
void AbandonReplacing(File* file);
// Replacing files closed between these two calls reach the disk together, as
// one command's work: fclose writes each one out without waiting for the
// disk, and the end syncs them and renames them into place in the order they
// were closed (earlier when a file of the group is opened again), so each
// target is still either its old file or the whole new one after a crash. The end returns the
// positions, in closing order from 0, of the files that could not be put in place.
void ReplacingGroupBegin();
std::vector<size_t> ReplacingGroupEnd();
int fflush(File* file); // 0, or EOF_ when the write failed
size_t fread(void* buffer, size_t size, size_t count, File* file);
size_t fwrite(const void* buffer, size_t size, size_t count, File* file);
int fgetc(File* file); // a byte, or EOF_
int ungetc(int c, File* file);
int fputc(int c, File* file);
// Reads up to size - 1 bytes, stopping after "\n"; nullptr at end of file.
char* fgets(char* buffer, int size, File* file);
int fputs(std::string_view text, File* file);
int fprintf(File* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
int feof(File* file);
int ferror(File* file);
int fseek(File* file, long offset, int whence); // SEEK_SET 0, SEEK_CUR 1, SEEK_END 2
long ftell(File* file);
long filelength(File* file);
// What a scanf "%s" conversion yields: skips blanks (space, tab, CR, LF, FF,
// VT), then takes a run of other bytes. False at end of file.
bool ReadWord(File* file, std::string& word);
// What a scanf "%d" conversion yields. False, with nothing consumed but
// blanks, when no number follows.
bool ReadInt(File* file, int& value);

// ---- Directory search -------------------------------------------------------------
inline constexpr int FA_RDONLY = 0x01;
inline constexpr int FA_HIDDEN = 0x02;
inline constexpr int FA_SYSTEM = 0x04;
inline constexpr int FA_LABEL = 0x08;
inline constexpr int FA_DIREC = 0x10;
inline constexpr int FA_ARCH = 0x20;

struct FindState;
struct ffblk {
    uint8_t ff_attrib = 0;
    uint16_t ff_ftime = 0; // DOS packed time and date
    uint16_t ff_fdate = 0;
    uint32_t ff_fsize = 0;
    char ff_name[13] = {}; // upper-case 8.3 name, "NAME.EXT"
    std::shared_ptr<FindState> state;
};
// DOS wildcards: "*" and "?" in name and extension; "*.*" also matches names
// without an extension. Attribute 0 finds normal files only; FA_DIREC adds
// directories ("." and ".." in every directory but a drive's root). Names a
// DOS program could not hold (not 8.3) are left out. 0 found, -1 none.
int findfirst(std::string_view pattern, ffblk* block, int attributes);
int findnext(ffblk* block);

// ---- Drives and directories -------------------------------------------------------------
int getdisk(); // current drive, 0 = A:
// Makes a drive current when it is mapped; an unmapped drive leaves the old
// one current. Returns the number of drive letters (26).
int setdisk(int drive);
// drive 0 = current, 1 = A:. The current directory of that drive without the
// drive and the leading backslash ("" at the root). 0, or -1 for a bad drive.
int getcurdir(int drive, std::string& directory);
// The full current directory of the current drive: "C:\\" or "C:\\KARVEL".
std::string getcwd();
int chdir(std::string_view path); // 0 or -1; may not change the drive
int mkdir(std::string_view path); // one level; 0 or -1
int rmdir(std::string_view path);
int unlink(std::string_view path);
int rename(std::string_view from, std::string_view to);
bool exists(std::string_view path);
// True for a file name DOS keeps for a device in every directory (CON, PRN,
// AUX, NUL, COM1 to COM4, LPT1 to LPT3, CLOCK$), with or without an extension
// and in any case: a file of that name is never a file on the disk.
bool IsDeviceName(std::string_view file_name);
// The full DOS form of a path ("C:\\KARVEL\\X.TXT"), with the current drive
// and directory applied and "." and ".." resolved, whether or not it exists;
// nothing for a path that is not valid. Wildcards are kept in the last part.
std::optional<std::string> FullPath(std::string_view path);
// The host path a DOS path resolves to (existing entries matched regardless of
// case), or nothing when the drive is not mapped. Platform code only.
std::optional<std::string> HostPath(std::string_view path);

// fnsplit flags.
inline constexpr int WILDCARDS = 0x01;
inline constexpr int EXTENSION = 0x02;
inline constexpr int FILENAME = 0x04;
inline constexpr int DIRECTORY = 0x08;
inline constexpr int DRIVE = 0x10;
// Splits as DOS does: drive "C:", directory with its trailing backslash, name,
// extension with its dot. Returns the flags of the parts present.
int fnsplit(std::string_view path, std::string* drive, std::string* directory, std::string* name,
            std::string* extension);

// ---- Date and time (the machine's clock) ------------------------------------------------------
// Byte fields as DOS takes them, so a value is cut to 8 bits (16 for the
// year) on the way in, as it is on DOS: a minute of 300 arrives as 44.
struct TimeOfDay {
    uint8_t ti_hour = 0, ti_min = 0, ti_sec = 0, ti_hund = 0;
};
struct Date {
    int16_t da_year = 1980;
    uint8_t da_mon = 1, da_day = 1;
};
void gettime(TimeOfDay* t);
void getdate(Date* d);
int settime(const TimeOfDay* t); // 0, or -1 refused with nothing changed
int setdate(const Date* d);      // 0, or -1 refused with nothing changed
using time_t = int64_t;
time_t time(time_t* out); // seconds since 1970-01-01 of the machine clock
// "Wed Jun 15 09:30:00 1994\n": 24 characters and a line feed.
std::string ctime(time_t when);
inline constexpr double CLK_TCK = 18.2;
long clock(); // ticks (18.2 a second) since the program started

// ---- Standard output
// ------------------------------------------------------------------------------ Standard output is
// the console, unless the command line that started the program redirected it to a file; programs
// started meanwhile write there too. Raw bytes, untranslated.
void StandardOutputWrite(std::string_view bytes);
bool StandardOutputIsConsole();
// The host file standard output goes to, or empty for the console: a host
// program started now gets it as its own standard output.
std::string StandardOutputHostPath();
// Sends standard output, of this program and of the programs it starts, to a
// file or device (`append` for ">>", else it is emptied first). A token for
// RestoreStandardOutput, or -1 when it cannot be opened. Platform code only.
int RedirectStandardOutput(std::string_view path, bool append);
void RestoreStandardOutput(int token); // undoes that redirection and later ones
// The host environment variable that hands a redirection to a child process:
// the host file its standard output is appended to.
inline constexpr const char* kStandardOutputVariable = "KARVEL_STDOUT";

// ---- Console, memory, command interpreter -------------------------------------------------------
// Standard output in text mode: "\n" is written as CR LF.
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int puts(std::string_view text); // the text and a line end
uint32_t farcoreleft();
// Runs one command line through the command interpreter; its status.
int system(std::string_view command);
// Ends the program with this exit code.
[[noreturn]] void exit(int code);

} // namespace dos
