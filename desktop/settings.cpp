#include "desktop/settings.h"

#include "desktop/desktop.h"
#include "desktop/groups.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"

#include <cmath>
#include <cstdlib>

namespace desktop {

// An empty screen-saver command is stored as this word: the reader takes the
// first word after the key as the command, so a bare blank would shift the
// minutes into its place. No DOS name can hold a double quote.
static constexpr std::string_view kEmptyCommandWord = "\"\"";

bool Contains(std::string_view word, std::string_view key) {
    return word.find(key) != std::string_view::npos;
}

int WordValue(std::string_view word) {
    size_t i = 0;
    while (i < word.size() && (word[i] == ' ' || word[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+'))
        negative = word[i++] == '-';
    int64_t value = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (word[i] - '0'), INT32_MAX);
    if (negative)
        value = -value;
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF));
}

void CutTo(std::string& text, size_t limit) {
    if (text.size() > limit)
        text.resize(limit);
}

bool ReadRestOfLine(dos::File* file, std::string& line, size_t limit) {
    line.clear();
    int c = dos::fgetc(file);
    if (c == dos::EOF_)
        return false;
    for (; c != dos::EOF_ && c != '\n'; c = dos::fgetc(file))
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
    return true;
}

int32_t MinutesToTicks(long minutes) {
    // The stored minutes are multiplied in 16 bits; past 546 minutes that
    // wraps to a negative idle time, which would start the saver on every
    // pass, so the value is held inside the range the arithmetic can carry.
    long m = std::clamp<long>(minutes, 0, 546);
    // Seconds times 18.2 in the processor's extended precision lands just
    // below every whole result (the constant is a little under 18.2), so the
    // truncated tick count is one less than the exact product: 5 minutes are
    // 5459 ticks. Done in integers to give that on every machine.
    int32_t seconds = static_cast<int16_t>(m * 60);
    return seconds == 0 ? 0 : seconds * 182 / 10 - 1;
}

int IdleMinutes(int32_t idle_ticks) {
    double minutes = std::ceil(idle_ticks / dos::CLK_TCK / 60.0);
    return std::max(1, static_cast<int>(minutes));
}

namespace {

struct Reader {
    dos::File* file;
    Settings& s;
    std::vector<Association>& associations;
    GroupPath& path;
    SettingsSeen seen;
    std::string word; // the current word

    bool Next() {
        if (!dos::ReadWord(file, word))
            return false;
        CutTo(word, kTextLimit);
        return true;
    }
    bool NextUpper() {
        if (!Next())
            return false;
        word = UpperCase(word);
        return true;
    }
    // Reads a value word into an int; the word stays current.
    void Value(int& field) {
        if (Next())
            field = WordValue(word);
    }
    void Mix(ColourMix& mix) {
        Value(mix.colourA);
        Value(mix.colourB);
        Value(mix.mix);
    }

    void ScreenSaverKey() {
        if (!Next())
            return;
        s.ScreenSaver = word == kEmptyCommandWord ? std::string() : word;
        if (Next() && word[0] != '*')
            s.IdleTicks = MinutesToTicks(WordValue(word));
    }
    void TitleKey() {
        s.Title.clear();
        int c = dos::fgetc(file); // the blank after the key
        if (c == '\n' || c == dos::EOF_)
            return;
        std::string line;
        ReadRestOfLine(file, line);
        s.Title = line;
    }

    void System() {
        while (NextUpper()) {
            if (Contains(word, "*"))
                return;
            if (Contains(word, "SCREENSAVER"))
                ScreenSaverKey();
            if (Contains(word, "SAVEROFF") && Next() && word[0] != '*')
                s.SaverOff = WordValue(word) & 0xFF;
            if (Contains(word, "TITLE"))
                TitleKey();
            if (Contains(word, "SAVECHANGES"))
                Value(s.SaveChanges);
            if (Contains(word, "MENUDROP"))
                Value(s.MenuDrop);
            if (Contains(word, "TIME") && Next())
                s.Time = WordValue(word) & 0xFF;
            if (Contains(word, "AUTOSNAP"))
                Value(s.AutoSnap);
            if (Contains(word, "ICONSNAP"))
                Value(s.IconSnap);
            if (Contains(word, "MOUSESPEED")) {
                Value(s.MouseSpeed);
                seen.mouse_speed = true;
            }
            if (Contains(word, "COLORSCHEME") && Next()) {
                s.ColorScheme = word;
                CutTo(s.ColorScheme, kSchemeNameLimit);
                seen.colour_scheme = true;
            }
        }
    }

    void Colors() {
        while (NextUpper()) {
            if (Contains(word, "*"))
                return;
            if (Contains(word, "DESKTOP")) {
                Mix(s.DeskTop);
                seen.desktop = true;
            }
            if (Contains(word, "TITLEBKGD"))
                Mix(s.TitleBkgd);
            if (Contains(word, "TITLETEXT"))
                Value(s.TitleText);
            if (Contains(word, "ICONTEXT"))
                Value(s.IconText);
            if (Contains(word, "ICONHILITETEXT"))
                Value(s.IconHiliteText);
            if (Contains(word, "ICONHILITEBKGD"))
                Mix(s.IconHiliteBkgd);
        }
    }

    // The blanks the writer put after a short extension; a line end is not
    // one of them and stays for the program's read.
    bool DropBlank() {
        int c = dos::fgetc(file);
        if (c == '\n') {
            dos::ungetc(c, file);
            return false;
        }
        return c != dos::EOF_;
    }

    void AscTable() {
        while (Next()) {
            if (Contains(word, "*"))
                return;
            Association entry;
            entry.extension = word.substr(0, kExtensionLength);
            bool in_line = true;
            while (entry.extension.size() < kExtensionLength) {
                entry.extension.push_back(' ');
                in_line = in_line && DropBlank();
            }
            if (in_line)
                DropBlank();
            ReadRestOfLine(file, entry.program);
            if (static_cast<int>(associations.size()) < kMaxAssociations)
                associations.push_back(std::move(entry));
        }
    }

    void GroupLevel() {
        int index = 0;
        while (Next()) {
            if (Contains(word, "*"))
                break;
            // Deeper levels than the stack holds are dropped: the desktop
            // never enters them (see GroupOpenEntry).
            if (index < kMaxGroupLevels) {
                path.GroupStack[index] = word.substr(0, kGroupNameLimit);
                ++index;
            }
        }
        if (index > 0)
            path.GroupLevel = index - 1;
    }

    void Run() {
        while (NextUpper()) {
            if (Contains(word, "[SYSTEM]"))
                System();
            if (Contains(word, "[COLORS]"))
                Colors();
            if (Contains(word, "[ASC_TABLE]"))
                AscTable();
            if (Contains(word, "[GROUPLEVEL]"))
                GroupLevel();
            if (Contains(word, "*END*"))
                return;
        }
    }
};

} // namespace

SettingsSeen SettingsParse(dos::File* file, Settings& settings,
                           std::vector<Association>& associations, GroupPath& path) {
    Reader reader{file, settings, associations, path, {}, {}};
    reader.Run();
    return reader.seen;
}

void SettingsFormat(dos::File* f, const Settings& s, const std::vector<Association>& associations,
                    const GroupPath& path) {
    std::string saver = s.ScreenSaver.empty() ? std::string(kEmptyCommandWord) : s.ScreenSaver;
    dos::fprintf(f, "[SYSTEM]\n");
    dos::fprintf(f, "ScreenSaver %s %d\n", saver.c_str(), IdleMinutes(s.IdleTicks));
    dos::fprintf(f, "SaverOff %d\n", s.SaverOff);
    dos::fprintf(f, "Title %s\n", s.Title.c_str());
    dos::fprintf(f, "SaveChanges %d\n", s.SaveChanges);
    dos::fprintf(f, "MenuDrop %d\n", s.MenuDrop);
    dos::fprintf(f, "Time %d\n", s.Time);
    dos::fprintf(f, "AutoSnap %d\n", s.AutoSnap);
    dos::fprintf(f, "IconSnap %d\n", s.IconSnap);
    dos::fprintf(f, "MouseSpeed %d\n", s.MouseSpeed);
    dos::fprintf(f, "ColorScheme %s\n", s.ColorScheme.c_str());
    dos::fprintf(f, "*\n\n");
    dos::fprintf(f, "[COLORS]\n");
    auto mix = [f](const char* key, const ColourMix& m) {
        dos::fprintf(f, "%s %d %d %d\n", key, m.colourA, m.colourB, m.mix);
    };
    mix("DeskTop", s.DeskTop);
    mix("TitleBkgd", s.TitleBkgd);
    dos::fprintf(f, "TitleText %d\n", s.TitleText);
    dos::fprintf(f, "IconText %d\n", s.IconText);
    dos::fprintf(f, "IconHiliteText %d\n", s.IconHiliteText);
    mix("IConHiliteBkgd", s.IconHiliteBkgd);
    dos::fprintf(f, "*\n\n");
    dos::fprintf(f, "[ASC_TABLE]\n");
    for (const Association& a : associations)
        dos::fprintf(f, "%s %s\n", a.extension.c_str(), a.program.c_str());
    dos::fprintf(f, "*\n\n");
    dos::fprintf(f, "[GROUPLEVEL]\n");
    for (int level = 0; level <= path.GroupLevel && level < kMaxGroupLevels; ++level)
        dos::fprintf(f, "%s\n", path.GroupStack[level].c_str());
    dos::fprintf(f, "*\n\n");
    dos::fprintf(f, "*END*\n");
}

void SettingsRead() {
    DesktopState& d = Desk();
    if (dos::File* file = dos::fopen("KARVEL.INI", "rt")) {
        SettingsSeen seen = SettingsParse(file, d.settings, d.associations, d.path);
        dos::fclose(file);
        if (seen.mouse_speed) {
            toolkit::MouseSetSpeed(d.settings.MouseSpeed, d.settings.MouseSpeed);
            d.mouse_speed_set = true;
        }
        if (seen.colour_scheme)
            toolkit::SchemeLoad(d.settings.ColorScheme.c_str());
        if (seen.desktop) {
            toolkit::MouseHide();
            PaintDesktop();
            toolkit::MouseShow();
        }
    }
    GroupPathRepair(d.path);
    GroupLoad(d.path.GroupStack[d.path.GroupLevel]);
}

bool SettingsWrite(int force) {
    DesktopState& d = Desk();
    if (force == 0 && d.settings.SaveChanges == 0)
        return true;
    dos::system("COPY KARVEL.INI KARVEL.BAK > !LOG.!!!");
    dos::File* file = dos::OpenReplacing("KARVEL.INI", "wt");
    if (!file)
        return false;
    SettingsFormat(file, d.settings, d.associations, d.path);
    return dos::fclose(file) == 0;
}

} // namespace desktop
