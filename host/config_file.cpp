/*
 * Turns `key = value` text into HostOptions and merges it with the command line. Each line loses
 * its comment and outer blanks, is split at the first '=', and goes through ApplyLine to a drive
 * mapping or to the handler that kKeys names. Handlers share one contract: store the value and
 * return true, or put a reason in `problem` and return false. ApplyConfigText adds the file name
 * and line number to that reason and stops there. ReadHostOptions fixes the precedence by applying
 * the file first and the arguments after it.
 */
#include "host/config_file.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace host {
namespace {
namespace fs = std::filesystem;

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    // A character that is not blank exists here, so the second search cannot fail. For " ab "
    // begin is 1 and the last hit 2, which gives a length of 2. The carriage return in the set
    // lets files with CR LF line ends work.
    return text.substr(begin, text.find_last_not_of(" \t\r") + 1 - begin);
}

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, which bytes above 127 would be
    // where char is signed; hence the cast.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A comment starts at '#' at the start of a line or after a blank, so that a
// folder name may still hold one.
std::string WithoutComment(const std::string& line) {
    // "yes # note" is cut at the '#', while "/srv/karvel#1" stays whole because a '1' follows and
    // a letter precedes the sign.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

bool Choice(const std::string& value, std::initializer_list<const char*> allowed,
            std::string* problem) {
    // Only the value is lowered, so the words in `allowed` must be given in lower case.
    for (const char* word : allowed)
        if (Lower(value) == word)
            return true;
    std::string list;
    for (const char* word : allowed)
        list += (list.empty() ? "" : ", ") + std::string(word);
    *problem = "'" + value + "' is not one of " + list;
    return false;
}

// Every yes-or-no key takes the same words, and the manual lists them all.
bool YesNo(const std::string& value, bool* target, std::string* problem) {
    if (!Choice(value, {"yes", "no", "true", "false", "on", "off", "1", "0"}, problem))
        return false;
    std::string word = Lower(value);
    *target = word == "yes" || word == "true" || word == "on" || word == "1";
    return true;
}

// A folder: absolute, or below the home folder with ~/. A relative one would
// depend on where karvel happens to be started.
bool Folder(const std::string& value, std::string* target, std::string* problem) {
    std::string path = value;
    // Just "~" and "~/..." are expanded; "~bob/x" keeps its tilde and is refused below as not
    // absolute.
    if (path == "~" || path.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            *problem = "~ stands for the home folder, and HOME is not set";
            return false;
        }
        // substr(1) drops the tilde and keeps the slash: with HOME=/home/me, "~/shots" becomes
        // "/home/me/shots".
        path = std::string(home) + path.substr(1);
    }
    // Tested after the expansion, so a HOME that is itself relative is refused too.
    if (path.empty() || path[0] != '/') {
        *problem = "the folder '" + value + "' must be absolute (/...) or start with ~/";
        return false;
    }
    *target = path;
    return true;
}

bool Scale(const std::string& value, HostOptions* o, std::string* problem) {
    int scale = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), scale);
    // from_chars stops at the first character it cannot use: "2x" yields 2 without an error, and
    // only the comparison of `end` refuses it. A number too large for int is caught through `ec`.
    if (ec != std::errc() || end != value.data() + value.size() || scale < 1 || scale > 16) {
        *problem = "'" + value + "' is not a whole number from 1 to 16";
        return false;
    }
    o->scale = scale;
    return true;
}

bool Adapter(const std::string& value, HostOptions* o, std::string* problem) {
    if (!Choice(value, {"vga", "ega", "none"}, problem))
        return false;
    std::string word = Lower(value);
    // Choice has let through three words only, so the last branch can only be "vga".
    o->adapter = word == "ega"    ? machine::Adapter::Ega
                 : word == "none" ? machine::Adapter::None
                                  : machine::Adapter::Vga;
    return true;
}

bool Mouse(const std::string& value, HostOptions* o, std::string* problem) {
    if (!Choice(value, {"captured", "seamless"}, problem))
        return false;
    o->seamless_mouse = Lower(value) == "seamless";
    return true;
}

bool Renderer(const std::string& value, HostOptions* o, std::string* problem) {
    if (!Choice(value, {"software", "accelerated"}, problem))
        return false;
    o->renderer = Lower(value);
    return true;
}

bool Fullscreen(const std::string& value, HostOptions* o, std::string* problem) {
    return YesNo(value, &o->fullscreen, problem);
}
bool Data(const std::string& value, HostOptions* o, std::string* problem) {
    return Folder(value, &o->data_dir, problem);
}
bool Screenshots(const std::string& value, HostOptions* o, std::string* problem) {
    return Folder(value, &o->screenshot_dir, problem);
}
bool Screenshot4x3(const std::string& value, HostOptions* o, std::string* problem) {
    return YesNo(value, &o->screenshot_4x3, problem);
}
// A host program the machine may run, as --trust names one; each line adds one.
bool Trust(const std::string& value, HostOptions* o, std::string* problem) {
    std::string file;
    if (!Folder(value, &file, problem)) {
        // Folder speaks of a folder, so its message is reworded for a program. The one about HOME
        // starts differently and is passed on as it is.
        if (problem->rfind("the folder", 0) == 0)
            *problem = "the program '" + value + "' must be absolute (/...) or start with ~/";
        return false;
    }
    o->trusted.push_back(file);
    return true;
}

// One row of the key table. Names must be lower case, since keys are lowered before the lookup,
// and `apply` must set `problem` whenever it refuses.
struct Key {
    const char* name;
    bool (*apply)(const std::string& value, HostOptions* options, std::string* problem);
};

constexpr Key kKeys[] = {
    {"scale", Scale},
    {"fullscreen", Fullscreen},
    {"adapter", Adapter},
    {"mouse", Mouse},
    {"renderer", Renderer},
    {"data", Data},
    {"screenshots", Screenshots},
    {"screenshot_4x3", Screenshot4x3},
    {"trust", Trust},
};

// drive_a .. drive_z: the folder of that drive letter.
bool Drive(const std::string& key, const std::string& value, HostOptions* o, std::string* problem) {
    DriveMapping mapping;
    // Relies on IsDriveKey having accepted the key: its last character is a to z, so "drive_d"
    // gives 3.
    mapping.drive = key.back() - 'a';
    if (!Folder(value, &mapping.directory, problem))
        return false;
    // With an error code the check returns false for a folder that cannot be examined, instead of
    // throwing.
    std::error_code ec;
    if (!fs::is_directory(mapping.directory, ec)) {
        *problem = "drive " + std::string(1, static_cast<char>('A' + mapping.drive)) + ": " +
                   mapping.directory + " is not a folder";
        return false;
    }
    o->drives.push_back(mapping);
    return true;
}

bool IsDriveKey(const std::string& key) {
    // Seven characters are the six of "drive_" and one letter, so "drive_cc" is no drive key and
    // ends up as an unknown one.
    return key.size() == 7 && key.rfind("drive_", 0) == 0 && key[6] >= 'a' && key[6] <= 'z';
}

bool ApplyLine(const std::string& key, const std::string& value, HostOptions* o,
               std::string* problem) {
    if (IsDriveKey(key))
        return Drive(key, value, o, problem);
    for (const Key& entry : kKeys)
        if (key == entry.name)
            return entry.apply(value, o, problem);
    *problem = "unknown key '" + key + "'";
    return false;
}

} // namespace

std::string ConfigFilePath() {
    // A variable that is set but empty counts as unset, here and for HOME below.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg)
        return (fs::path(xdg) / "karvel" / "karvel.conf").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".config" / "karvel" / "karvel.conf").string();
}

bool ApplyConfigText(const std::string& text, const std::string& file_name, HostOptions* options,
                     std::string* error) {
    std::istringstream in(text);
    std::string raw;
    std::set<std::string> seen;
    for (int number = 1; std::getline(in, raw); ++number) {
        // The comment goes first, so that Trim also removes the blanks that stood before it, and a
        // line holding only a comment becomes empty.
        std::string line = Trim(WithoutComment(raw));
        if (line.empty())
            continue;
        std::string problem;
        size_t eq = line.find('=');
        std::string key = Lower(Trim(line.substr(0, eq)));
        // Only the first '=' divides the line; later ones belong to the value. Without any, `eq`
        // is npos and eq + 1 would wrap to 0, hence the test.
        std::string value = eq == std::string::npos ? "" : Trim(line.substr(eq + 1));
        // The order matters: the insert into `seen` runs only for a line with both key and value.
        // As keys are lowered, "Scale" after "scale" is a repeat. Drive keys may not repeat
        // either.
        if (eq == std::string::npos)
            problem = "expected key = value";
        else if (key.empty())
            problem = "no key before '='";
        else if (value.empty())
            problem = key + " has no value";
        else if (key != "trust" && !seen.insert(key).second) // trust: one line a program
            problem = key + " is set twice";
        else
            ApplyLine(key, value, options, &problem);
        // ApplyLine's result is not looked at; a text in `problem` is what marks the line as bad.
        if (!problem.empty()) {
            *error = file_name + " line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    return true;
}

bool ApplyConfigFile(const std::string& path, HostOptions* options, std::string* error) {
    std::error_code ec;
    if (!fs::exists(path, ec))
        return true;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // `in` fails when the file could not be opened. An empty file sets the fail bit on `text`
    // instead, so it passes and changes nothing. A folder is tested for by itself, since opening
    // one may succeed.
    if (!in || fs::is_directory(path, ec)) {
        *error = "cannot read " + path;
        return false;
    }
    return ApplyConfigText(text.str(), path, options, error);
}

bool ReadHostOptions(const std::vector<std::string>& args, const std::string& config_path,
                     HostOptions* options, std::string* error) {
    *options = HostOptions{};
    // This first pass finds --help and --version, and reports a bad command line before the file
    // is touched.
    if (!ParseOptions(args, options, error))
        return false;
    if (options->help || options->version)
        return true;
    *options = HostOptions{};
    // The options were reset just above, so nothing of the first pass remains; otherwise a --drive
    // argument would be listed twice after the second pass, and would also stand ahead of the
    // file's drives.
    if (!ApplyConfigFile(config_path, options, error))
        return false;
    return ParseOptions(args, options, error);
}

} // namespace host
