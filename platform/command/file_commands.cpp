// The internal commands that work on files: COPY, DEL, TYPE, DIR and REN.
// COPY is done here byte for byte (through the replacing writer, so a failed
// copy leaves an old target whole); no host program is ever asked to copy.

#include "platform/command/shell.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace command {
namespace {
namespace fs = std::filesystem;

bool HasWildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

// The words of a command's arguments without its switches ("/B", "A/V").
std::vector<std::string> Operands(std::string_view arguments, std::string* switches = nullptr) {
    std::vector<std::string> operands;
    for (std::string word : SplitWords(arguments, false)) {
        size_t slash = word.find('/');
        if (switches && slash != std::string::npos)
            *switches += UpperCase(word.substr(slash));
        word = word.substr(0, slash);
        if (!word.empty())
            operands.push_back(word);
    }
    return operands;
}

// The directory part of a full path, with its backslash: "C:\\KARVEL\\".
std::string DirectoryPart(const std::string& full) {
    return full.substr(0, full.rfind('\\') + 1);
}

struct Match {
    std::string name;
    uint8_t attrib = 0;
    uint32_t size = 0;
    uint16_t date = 0, time = 0;
};

// The whole list is gathered before a caller acts on it, so files that COPY, DEL or REN create,
// remove or rename cannot disturb the search. Attributes of 0 ask for plain files; FA_DIREC adds
// directories to them. No match and a failed search both give an empty list.
std::vector<Match> Matches(const std::string& pattern, int attributes) {
    std::vector<Match> found;
    dos::ffblk block;
    for (int r = dos::findfirst(pattern, &block, attributes); r == 0; r = dos::findnext(&block))
        found.push_back(
            {block.ff_name, block.ff_attrib, block.ff_fsize, block.ff_fdate, block.ff_ftime});
    return found;
}

// The pattern a file operand stands for: a directory means all its files.
std::optional<std::string> FilePattern(std::string_view operand) {
    // A directory "SUB" becomes "C:\SUB\*.*"; a root already ends in its backslash and becomes
    // "C:\*.*". DEL relies on this form to notice that a bare directory name means everything in
    // it.
    if (IsDirectory(operand)) {
        std::optional<std::string> full = dos::FullPath(operand);
        return full ? std::optional(*full + (full->back() == '\\' ? "" : "\\") + "*.*") : full;
    }
    return dos::FullPath(operand);
}

// A name built from a wildcard name and a source name, as COPY and REN do:
// "?" takes the source's character, "*" the rest of the source's part.
std::string MapName(std::string_view pattern, std::string_view source) {
    // Name and extension are mapped separately, so a "*" in the name does not reach into the
    // extension: "*.BAK" with "ONE.TXT" gives "ONE.BAK", and "?X.*" with "AB.TXT" gives "AX.TXT".
    // A "*" also ends its part, and pattern characters after it are ignored.
    auto part = [](std::string_view p, std::string_view s) {
        std::string out;
        for (size_t i = 0; i < p.size(); ++i) {
            if (p[i] == '*')
                return out + std::string(i < s.size() ? s.substr(i) : "");
            if (p[i] != '?')
                out += p[i];
            else if (i < s.size())
                out += s[i];
        }
        return out;
    };
    size_t pd = pattern.find('.'), sd = source.find('.');
    std::string_view source_ext = sd == std::string_view::npos ? "" : source.substr(sd + 1);
    std::string name = part(pattern.substr(0, pd), source.substr(0, sd));
    std::string ext = pd == std::string_view::npos ? "" : part(pattern.substr(pd + 1), source_ext);
    return ext.empty() ? name : name + "." + ext;
}

// The host program's mode bits (an executable stays one) and file time,
// from one host file to another.
void CopyAttributes(const std::string& host_from, const std::string& host_to) {
    struct stat info {};
    if (::stat(host_from.c_str(), &info) != 0)
        return;
    ::chmod(host_to.c_str(), info.st_mode & 07777);
    const timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    ::utimensat(AT_FDCWD, host_to.c_str(), times, 0);
}

bool SameFile(const std::optional<std::string>& host_a, const std::optional<std::string>& host_b) {
    std::error_code ec;
    return host_a && host_b && fs::equivalent(*host_a, *host_b, ec);
}

// Copies the rest of `in` to `out`: false when a write failed or the source
// could not be read to its end.
bool Append(dos::File* out, dos::File* in) {
    static char buffer[64 * 1024];
    size_t n;
    bool ok = true;
    while (ok && (n = dos::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = dos::fwrite(buffer, 1, n, out) == n;
    return ok && !dos::ferror(in);
}

std::string Thousands(uint64_t value) {
    std::string digits = std::to_string(value), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come number a multiple of three: for
        // 1234567 at i = 1 and i = 4. The i > 0 test keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string Padded(std::string text, size_t width, bool right) {
    if (text.size() < width)
        text = right ? std::string(width - text.size(), ' ') + text
                     : text + std::string(width - text.size(), ' ');
    return text;
}

// Where COPY writes one source: into a directory, by a wildcard name, or to
// the named file.
std::string CopyTarget(const std::string& target, bool into_directory, const std::string& name) {
    if (into_directory)
        return target + (target.back() == '\\' ? "" : "\\") + name;
    if (HasWildcards(target))
        return DirectoryPart(target) + MapName(target.substr(target.rfind('\\') + 1), name);
    return target;
}

// "KARVEL2  EXE     1,234,567 06-15-94  9:30a"
std::string DirLine(const Match& e) {
    bool is_dir = e.attrib & dos::FA_DIREC;
    size_t dot = e.name == "." || e.name == ".." ? std::string::npos : e.name.find('.');
    std::string ext = dot == std::string::npos ? "" : e.name.substr(dot + 1);
    char when[32];
    int hour = e.time >> 11;
    // DOS packs the date as years since 1980, month and day in 7, 4 and 5 bits, and the time as
    // hour, minute and half-seconds in 5, 6 and 5. Date 7375 gives 06-15-94 and time 19392 gives
    // 9:30a. The % 100 turns 2005 into 05, and hours 0 and 12 both show as 12.
    std::snprintf(when, sizeof when, "%02d-%02d-%02d %2d:%02d%c", (e.date >> 5) & 15, e.date & 31,
                  ((e.date >> 9) + 80) % 100, hour % 12 ? hour % 12 : 12, (e.time >> 5) & 63,
                  hour < 12 ? 'a' : 'p');
    return Padded(e.name.substr(0, dot), 8, false) + " " + Padded(ext, 3, false) + " " +
           (is_dir ? std::string("<DIR>         ") : Padded(Thousands(e.size), 13, true) + " ") +
           when;
}

std::string CopiedLine(int count) {
    return Padded(std::to_string(count), 9, true) + " file(s) copied";
}

} // namespace

bool IsDirectory(std::string_view path) {
    std::optional<std::string> full = dos::FullPath(path);
    if (!full || HasWildcards(*full))
        return false;
    // A root such as "C:\" has no directory entry of its own to find, so its drive is probed with
    // getcurdir, which numbers drives from 1 for A.
    if (full->size() == 3) {
        std::string ignored;
        return dos::getcurdir((*full)[0] - 'A' + 1, ignored) == 0;
    }
    dos::ffblk block;
    return dos::findfirst(*full, &block, dos::FA_DIREC) == 0 && (block.ff_attrib & dos::FA_DIREC);
}

// COPY source [target]: a file, a pattern or a directory, to a file, a
// pattern or a directory (the current one when none is given). Several
// sources into one file are joined, as DOS joins them.
void CopyCommand(Shell&, std::string_view arguments) {
    std::vector<std::string> words = Operands(arguments);
    if (words.empty() || words.size() > 2) {
        Say("COPY needs a source and at most one target.");
        return;
    }
    if (words[0].find('+') != std::string::npos) {
        Say("Joining files with + is not supported here; copy them one at a time.");
        return;
    }
    std::optional<std::string> pattern = FilePattern(words[0]);
    std::vector<Match> sources = pattern ? Matches(*pattern, 0) : std::vector<Match>{};
    if (sources.empty()) {
        Say("File not found: " + words[0]);
        Say(CopiedLine(0));
        return;
    }
    std::string target_word = words.size() > 1 ? words[1] : ".";
    bool into_directory = IsDirectory(target_word);
    std::optional<std::string> target = dos::FullPath(target_word);
    if (!target || (!into_directory && (target_word.back() == '\\' || target_word.back() == ':'))) {
        Say("No such directory: " + target_word);
        Say(CopiedLine(0));
        return;
    }
    bool joining = !into_directory && !HasWildcards(*target) && sources.size() > 1;
    bool list_names = HasWildcards(*pattern) || sources.size() > 1;
    std::string source_directory = DirectoryPart(*pattern);
    // The copies are synced together and put in place at the end, instead
    // of each waiting for the disk by itself.
    dos::ReplacingGroupBegin();
    dos::File* joined = joining ? dos::OpenReplacing(*target, "wb") : nullptr;
    struct Closed {
        std::string from, to;
        std::optional<std::string> host_from, host_to;
    };
    std::vector<Closed> closed; // in closing order
    int copied = 0;
    bool join_broken = false; // a part of the joined file is missing
    for (const Match& source : sources) {
        std::string from = source_directory + source.name;
        std::string to = CopyTarget(*target, into_directory, source.name);
        if (list_names)
            Say(from);
        std::optional<std::string> host_from = dos::HostPath(from), host_to = dos::HostPath(to);
        if (SameFile(host_from, host_to)) {
            Say("A file cannot be copied onto itself: " + from);
            continue;
        }
        // The source is opened first and must be read whole: a target is
        // replaced by nothing less than a whole copy, else it stays as it was.
        dos::File* in = dos::fopen(from, "rb");
        dos::File* out = !in ? nullptr : joined ? joined : dos::OpenReplacing(to, "wb");
        bool ok = out && Append(out, in);
        dos::fclose(in);
        if (!joined && out && !ok) {
            dos::AbandonReplacing(out);
        } else if (!joined && out) {
            ok = dos::fclose(out) == 0;
            closed.push_back({from, to, host_from, host_to});
        }
        if (!ok) {
            join_broken = join_broken || joined != nullptr;
            Say("Cannot copy " + from + " to " + to + ".");
            continue;
        }
        ++copied;
    }
    bool joined_failed = false;
    if (joined && join_broken) {
        dos::AbandonReplacing(joined);
        joined_failed = true;
    } else if (joined) {
        joined_failed = dos::fclose(joined) != 0;
    }
    std::vector<size_t> failed = dos::ReplacingGroupEnd();
    if (joined_failed || (joined && !failed.empty())) {
        Say("Cannot write " + *target + ".");
        copied = 0;
    }
    for (size_t i = 0; !joined && i < closed.size(); ++i) {
        if (std::find(failed.begin(), failed.end(), i) != failed.end()) {
            Say("Cannot copy " + closed[i].from + " to " + closed[i].to + ".");
            --copied;
        } else if (closed[i].host_from && closed[i].host_to) {
            CopyAttributes(*closed[i].host_from, *closed[i].host_to);
        }
    }
    Say(CopiedLine(joined && copied > 0 ? 1 : copied));
}

// DEL file | pattern | directory. Everything in a directory only after a yes.
void DelCommand(Shell&, std::string_view arguments) {
    std::vector<std::string> words = Operands(arguments);
    if (words.size() != 1) {
        Say("DEL needs one file name or pattern.");
        return;
    }
    std::optional<std::string> pattern = FilePattern(words[0]);
    if (!pattern) {
        Say("File not found: " + words[0]);
        return;
    }
    std::string name = pattern->substr(pattern->rfind('\\') + 1);
    // Just these three catch-all patterns ask first; "*.txt" deletes at once. A typed directory
    // also gets here, because FilePattern has turned it into a "*.*" pattern.
    if (name == "*.*" || name == "*" || name == "????????.???") {
        SayRaw("All files in " + DirectoryPart(*pattern) +
               " will be deleted. Are you sure (Y/N)? ");
        int key = machine::getch();
        if (key == 0 || key == 0xE0) {
            machine::getch(); // an extended key is no answer
            key = 0;
        }
        // getch does not echo, so the key is shown here and the question's line ended; control and
        // extended keys show nothing. An answer other than Y then returns without a message.
        Say(key >= 32 ? std::string(1, static_cast<char>(key)) : "");
        if (key != 'y' && key != 'Y')
            return;
    }
    std::vector<Match> files = Matches(*pattern, 0);
    if (files.empty())
        Say("File not found: " + words[0]);
    for (const Match& file : files)
        if (dos::unlink(DirectoryPart(*pattern) + file.name) != 0)
            Say("Cannot delete " + file.name + " (it is read-only).");
}

// The file is opened in binary so that its line ends pass unchanged to the redirectable standard
// output. When a chunk has no Ctrl-Z, stop is npos and substr takes it whole.
void TypeCommand(Shell&, std::string_view arguments) {
    std::vector<std::string> words = Operands(arguments);
    if (words.size() != 1 || HasWildcards(words[0])) {
        Say("TYPE needs the name of one file.");
        return;
    }
    dos::File* file = dos::fopen(words[0], "rb");
    if (!file) {
        Say("File not found: " + words[0]);
        return;
    }
    static char buffer[16 * 1024];
    size_t n;
    while ((n = dos::fread(buffer, 1, sizeof buffer, file)) > 0) {
        std::string_view chunk(buffer, n);
        size_t stop = chunk.find('\x1a'); // a text ends at Ctrl-Z
        SayRaw(chunk.substr(0, stop));
        if (stop != std::string_view::npos)
            break;
    }
    dos::fclose(file);
}

// DIR [pattern | directory] [/W] [/B]
void DirCommand(Shell&, std::string_view arguments) {
    std::string switches;
    std::vector<std::string> words = Operands(arguments, &switches);
    std::string operand = words.empty() ? "*.*" : words[0];
    std::optional<std::string> pattern = FilePattern(operand);
    if (pattern && !IsDirectory(operand) &&
        pattern->substr(pattern->rfind('\\') + 1).find('.') == std::string::npos)
        *pattern += ".*"; // "DIR KARVEL" lists KARVEL.*
    if (!pattern) {
        Say("File not found: " + operand);
        return;
    }
    bool bare = switches.find("/B") != std::string::npos;
    bool wide = switches.find("/W") != std::string::npos;
    std::string directory = DirectoryPart(*pattern);
    if (!bare) {
        Say(" Directory of " +
            (directory.size() > 3 ? directory.substr(0, directory.size() - 1) : directory));
        Say("");
    }
    std::vector<Match> entries = Matches(*pattern, dos::FA_DIREC);
    uint64_t bytes = 0;
    int files = 0;
    std::string row;
    for (const Match& e : entries) {
        bool is_dir = e.attrib & dos::FA_DIREC;
        files += is_dir ? 0 : 1;
        bytes += is_dir ? 0 : e.size;
        if (bare) {
            Say(e.name);
            continue;
        }
        if (wide) {
            // Names fill 16-character columns, so five make a row of 80, printed without its
            // trailing blanks. What is left of the last row is printed after the loop.
            row += Padded(is_dir ? "[" + e.name + "]" : e.name, 16, false);
            if (row.size() >= 80) {
                Say(row.substr(0, row.find_last_not_of(' ') + 1));
                row.clear();
            }
            continue;
        }
        Say(DirLine(e));
    }
    if (!row.empty())
        Say(row.substr(0, row.find_last_not_of(' ') + 1));
    if (bare)
        return;
    if (entries.empty())
        Say("File not found");
    Say(Padded(std::to_string(files), 9, true) + " file(s) " + Padded(Thousands(bytes), 14, true) +
        " bytes");
    struct statvfs space {};
    std::optional<std::string> host = dos::HostPath(directory);
    // f_bavail counts the blocks open to ordinary users in units of f_frsize, and is widened so
    // the product is computed in 64 bits. If there is no host path or statvfs fails, the line is
    // left out.
    if (host && ::statvfs(host->c_str(), &space) == 0)
        Say(Padded(Thousands(static_cast<uint64_t>(space.f_bavail) * space.f_frsize), 33, true) +
            " bytes free");
}

// REN file | pattern newname: the new name stays in the file's directory.
void RenCommand(Shell&, std::string_view arguments) {
    std::vector<std::string> words = Operands(arguments);
    if (words.size() != 2 || words[1].find_first_of("\\:") != std::string::npos) {
        Say("REN needs a file (or pattern) and a new name without a directory.");
        return;
    }
    std::optional<std::string> pattern = dos::FullPath(words[0]);
    std::vector<Match> files = pattern ? Matches(*pattern, 0) : std::vector<Match>{};
    if (files.empty())
        Say("File not found: " + words[0]);
    for (const Match& file : files) {
        std::string from = DirectoryPart(*pattern) + file.name;
        std::string to = DirectoryPart(*pattern) + MapName(UpperCase(words[1]), file.name);
        if (dos::rename(from, to) != 0)
            Say("Cannot rename " + file.name + " to " + to.substr(to.rfind('\\') + 1) + ".");
    }
}

} // namespace command
