#include "platform/formats/settings_file.h"

#include "platform/base/text.h"
#include "platform/formats/text_reading.h"

#include <algorithm>
#include <cmath>

namespace formats {

namespace {

// An empty screen-saver command is stored as this word: the reader takes the
// first word after the key as the command, so a bare blank would shift the
// minutes into its place. No DOS name can hold a double quote.
constexpr std::string_view kEmptyCommandWord = "\"\"";

constexpr double kTicksPerSecond = 18.2;

struct Reader {
    TextCursor in;
    Settings& s;
    std::vector<Association>& associations;
    GroupPath& path;
    SettingsSeen seen;
    std::string word; // the current word

    bool Next() {
        if (!in.Word(word))
            return false;
        CutTo(word, kSettingsTextLimit);
        return true;
    }
    bool NextUpper() {
        if (!Next())
            return false;
        word = base::UpperCase(word);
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
        int c = in.Get(); // the blank after the key
        if (c == '\n' || c == kEndOfText)
            return;
        in.RestOfLine(s.Title, kSettingsTextLimit);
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
        int c = in.Get();
        if (c == '\n') {
            in.Unget();
            return false;
        }
        return c != kEndOfText;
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
            in.RestOfLine(entry.program, kSettingsTextLimit);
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
            // never enters them.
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

// One line of the fixed part with its value, as printf's "%d" and "%s" put it.
std::string LineText(const SettingsLine& line, const Settings& s) {
    std::string out(line.key);
    auto put = [&out](int v) { out += " " + std::to_string(v); };
    switch (line.value) {
    case SettingsValue::none:
        break;
    case SettingsValue::number:
    case SettingsValue::flag:
    case SettingsValue::colour:
        put(s.*line.number);
        break;
    case SettingsValue::mix: {
        const ColourMix& m = s.*line.mix;
        put(m.colourA);
        put(m.colourB);
        put(m.mix);
        break;
    }
    case SettingsValue::saver:
        out += " ";
        out += s.ScreenSaver.empty() ? kEmptyCommandWord : PrintedText(s.ScreenSaver);
        put(IdleMinutes(s.IdleTicks));
        break;
    case SettingsValue::rest:
        out += " ";
        out += PrintedText(s.Title);
        break;
    case SettingsValue::scheme:
        out += " ";
        out += PrintedText(s.ColorScheme);
        break;
    }
    return out + "\n";
}

} // namespace

int32_t MinutesToTicks(long minutes) {
    // The stored minutes are multiplied in 16 bits; past 546 minutes that
    // wraps to a negative idle time, which would start the saver on every
    // pass, so the value is held inside the range the arithmetic can carry.
    long m = std::clamp<long>(minutes, 0, kMaxIdleMinutes);
    // Seconds times 18.2 in the processor's extended precision lands just
    // below every whole result (the constant is a little under 18.2), so the
    // truncated tick count is one less than the exact product: 5 minutes are
    // 5459 ticks. Done in integers to give that on every machine.
    int32_t seconds = static_cast<int16_t>(m * 60);
    return seconds == 0 ? 0 : seconds * 182 / 10 - 1;
}

int IdleMinutes(int32_t idle_ticks) {
    double minutes = std::ceil(idle_ticks / kTicksPerSecond / 60.0);
    return std::max(1, static_cast<int>(minutes));
}

std::string SettingsText(const Settings& s, const std::vector<Association>& associations,
                         const GroupPath& path) {
    std::string out;
    for (const SettingsLine& line : kSettingsLines)
        out += LineText(line, s);
    for (const Association& a : associations) {
        out += PrintedText(a.extension);
        out += " ";
        out += PrintedText(a.program);
        out += "\n";
    }
    out += std::string(kSettingsListEnd) + "\n\n" + std::string(kSettingsGroupSection) + "\n";
    for (int level = 0; level <= path.GroupLevel && level < kMaxGroupLevels; ++level) {
        out += PrintedText(path.GroupStack[static_cast<size_t>(level)]);
        out += "\n";
    }
    out += std::string(kSettingsListEnd) + "\n\n" + std::string(kSettingsFileEnd) + "\n";
    return out;
}

SettingsSeen SettingsFromText(std::string_view text, Settings& settings,
                              std::vector<Association>& associations, GroupPath& path) {
    Reader reader{{text}, settings, associations, path, {}, {}};
    reader.Run();
    return reader.seen;
}

} // namespace formats
