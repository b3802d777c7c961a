/*
 * Moves the desktop's settings between KARVEL.INI and the record that Desk() returns. Reading
 * takes the whole file as one string, hands it to the formats parser, then applies to the mouse,
 * the scheme and the screen what the parser reports as seen. Writing builds the text from the same
 * records. The text readers work on any open file and know nothing of settings.
 */
#include "desktop/settings.h"

#include "desktop/desktop.h"
#include "desktop/groups.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"

namespace desktop {

std::string FileText(dos::File* file) {
    std::string text;
    char chunk[4096];
    // A count of 0 ends the loop; the count is also passed on because `chunk` has no terminating
    // zero.
    while (size_t got = dos::fread(chunk, 1, sizeof chunk, file))
        text.append(chunk, got);
    return text;
}

std::optional<std::string> ReadTextFile(std::string_view name) {
    dos::File* file = dos::fopen(name, "rt");
    if (!file)
        return std::nullopt;
    std::string text = FileText(file);
    dos::fclose(file);
    return text;
}

bool ReadRestOfLine(dos::File* file, std::string& line, size_t limit) {
    line.clear();
    int c = dos::fgetc(file);
    // Only an end of file before the first character is false; an empty line is true with `line`
    // empty.
    if (c == dos::EOF_)
        return false;
    // Characters past `limit` are still read and dropped, so the next call starts on the next
    // line.
    for (; c != dos::EOF_ && c != '\n'; c = dos::fgetc(file))
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
    return true;
}

SettingsSeen SettingsParse(dos::File* file, Settings& settings,
                           std::vector<Association>& associations, GroupPath& path) {
    return formats::SettingsFromText(FileText(file), settings, associations, path);
}

void SettingsFormat(dos::File* file, const Settings& settings,
                    const std::vector<Association>& associations, const GroupPath& path) {
    dos::fputs(formats::SettingsText(settings, associations, path), file);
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
    // Must come before the next line, which uses GroupLevel as an index into GroupStack.
    GroupPathRepair(d.path);
    GroupLoad(d.path.GroupStack[d.path.GroupLevel]);
}

bool SettingsWrite(int force) {
    DesktopState& d = Desk();
    if (force == 0 && d.settings.SaveChanges == 0)
        return true;
    // Copied before the open below replaces the file, while KARVEL.INI still holds the old
    // settings.
    dos::system("COPY KARVEL.INI KARVEL.BAK > !LOG.!!!");
    dos::File* file = dos::OpenReplacing("KARVEL.INI", "wt");
    if (!file)
        return false;
    SettingsFormat(file, d.settings, d.associations, d.path);
    // Buffered text may reach the disk only here, so a failed close counts as a failed write.
    return dos::fclose(file) == 0;
}

} // namespace desktop
