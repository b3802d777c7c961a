/*
 * Turns the words after the program name into a HostOptions and picks the clock the machine starts
 * with. ParseOptions walks the words once: it splits a name from an attached value, hands the
 * value to a checker for its kind, and stops at the first bad option or at the first word of the
 * command. Options that exclude each other are compared only after the walk. The error string is
 * shared state: it has to be empty on entry, because its emptiness decides both the fallback
 * message and the final result.
 */
#include "host/options.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace host {
namespace {

// The trailing %c makes sscanf return 7 when anything follows the seconds, so a result of exactly
// 6 means that the text ended there.
bool ValidClock(const std::string& text) {
    int year, month, day, hour, minute, second;
    char tail;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                    &second, &tail) != 6)
        return false;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month is tested before it indexes kDays, so the order of these terms matters. February
    // has 29 days in the table; for 1995-02-29 the day passes the table and is then refused by the
    // leap year term.
    return year >= 1980 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 &&
           day <= kDays[month - 1] && !(month == 2 && day == 29 && !leap) && hour <= 23 &&
           minute <= 59 && second <= 59 && hour >= 0 && minute >= 0 && second >= 0;
}

// Needs a letter, '=' and at least one character of directory: "c=/tmp" gives drive 2 and "/tmp".
// Whether the directory exists is not looked at here.
bool ParseDrive(const std::string& value, DriveMapping* mapping) {
    if (value.size() < 3 || value[1] != '=' || !std::isalpha(static_cast<unsigned char>(value[0])))
        return false;
    mapping->drive = std::toupper(static_cast<unsigned char>(value[0])) - 'A';
    mapping->directory = value.substr(2);
    return true;
}

bool ParseScale(const std::string& value, int* scale) {
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), *scale);
    // The number must use up the whole text, so "2x" is refused although from_chars reads a 2 from
    // it.
    return ec == std::errc() && end == value.data() + value.size() && *scale >= 1 && *scale <= 16;
}

// Options that exclude each other: a recording needs the window's own input.
bool CheckCombination(const HostOptions& o, std::string* error) {
    if (!o.record.empty() && (o.headless || !o.script.empty() || !o.replay.empty()))
        *error = "--record records the window's input; it goes with neither --headless, "
                 "--script nor --replay";
    else if (!o.replay.empty() && !o.script.empty())
        *error = "--replay plays its file as the script; it does not go with --script";
    // The message doubles as the result, so a text left in it by an earlier step would count as a
    // refusal.
    return error->empty();
}

} // namespace

// The options test cuts each word starting with "--" out of this text, up to a blank or a line
// end, and looks for it in the guide and the manual page.
const char* const kUsage =
    "usage: karvel [options] [COMMAND]\n"
    "  --drive L=DIR       map drive L: to a host directory (repeatable)\n"
    "  --adapter vga|ega|none\n"
    "  --scale N           window size; --fullscreen (Alt+Enter toggles)\n"
    "  --headless          no window; virtual machine time\n"
    "  --clock \"YYYY-MM-DD HH:MM:SS\"\n"
    "  --script FILE       feed input from a script\n"
    "  --shot-dir DIR      where the script's shots are written\n"
    "  --time-limit S      end the session after S seconds of real time (status 2)\n"
    "  --record FILE       record the window's input as a script (Ctrl+F6 stops)\n"
    "  --replay FILE       play a recording with the start it holds\n"
    "  --trust FILE        let the machine run this host program, and copies\n"
    "                      of it (repeatable)\n"
    "  --version           print the version\n"
    "Settings a user makes once go in $XDG_CONFIG_HOME/karvel/karvel.conf.\n";

bool ParseOptions(const std::vector<std::string>& args, HostOptions* o, std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        if (name.rfind("--", 0) != 0) {
            // From here on nothing is read as an option, so a later word with "--" goes to the
            // command too.
            for (size_t j = i; j < args.size(); ++j)
                o->command += (j > i ? " " : "") + args[j];
            break;
        }
        bool has_value = false;
        // Only the first '=' splits: "--drive=D=/srv" gives the name "--drive" and the value
        // "D=/srv".
        if (size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.erase(eq);
            has_value = true;
        }
        // Prefers the attached value, even an empty one; otherwise it consumes the next word by
        // advancing the loop's own index, whatever that word looks like.
        auto take = [&]() {
            if (!has_value && i + 1 < args.size()) {
                value = args[++i];
                has_value = true;
            }
            if (!has_value)
                *error = name + " needs a value";
            return has_value;
        };
        auto flag = [&](bool* target) {
            *target = true;
            if (has_value)
                *error = name + " takes no value";
            return !has_value;
        };
        bool ok = false;
        if (name == "--drive") {
            DriveMapping mapping;
            // take() has to run first, since it is what fills `value` for the form with a blank.
            ok = take() && ParseDrive(value, &mapping);
            if (ok)
                o->drives.push_back(mapping);
        } else if (name == "--adapter") {
            ok = take() && (value == "vga" || value == "ega" || value == "none");
            o->adapter = value == "ega"    ? machine::Adapter::Ega
                         : value == "none" ? machine::Adapter::None
                                           : machine::Adapter::Vga;
        } else if (name == "--scale") {
            ok = take() && ParseScale(value, &o->scale);
        } else if (name == "--fullscreen") {
            ok = flag(&o->fullscreen);
        } else if (name == "--headless") {
            ok = flag(&o->headless);
        } else if (name == "--clock") {
            ok = take() && ValidClock(value);
            o->clock = value;
        } else if (name == "--script") {
            ok = take() && !value.empty();
            o->script = value;
        } else if (name == "--shot-dir") {
            ok = take() && !value.empty();
            o->shot_dir = value;
        } else if (name == "--time-limit") {
            // The checks before stoi keep it from throwing: there are only digits, and at most
            // seven of them, so the number is at most 9999999. Zero is refused because it stands
            // for no limit in HostOptions.
            ok = take() && !value.empty() && value.size() <= 7 &&
                 value.find_first_not_of("0123456789") == std::string::npos && std::stoi(value) > 0;
            if (ok)
                o->time_limit_s = std::stoi(value);
        } else if (name == "--record" || name == "--replay") {
            ok = take() && !value.empty();
            (name == "--record" ? o->record : o->replay) = value;
        } else if (name == "--trust") {
            ok = take() && !value.empty();
            o->trusted.push_back(value);
        } else if (name == "--help") {
            ok = flag(&o->help);
        } else if (name == "--version") {
            ok = flag(&o->version);
        } else {
            *error = "unknown option " + name;
            return false;
        }
        if (!ok) {
            // take and flag leave their own message; only a value that was present but refused
            // gets this general one.
            if (error->empty())
                *error = "bad value for " + name + ": '" + value + "'";
            return false;
        }
    }
    return CheckCombination(*o, error);
}

std::string StartClock(const HostOptions& options) {
    if (!options.clock.empty())
        return options.clock;
    if (options.headless)
        return "1994-06-15 09:30:00";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // Writes the same layout that ValidClock accepts, so callers see one format whichever source
    // the clock came from.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace host
