// Directory search. Names are compared in the 11-character form DOS keeps
// them in (8 name characters and 3 extension characters, blank filled); a
// "*" fills the rest of its part with "?", and "?" also matches a blank. So
// "*.*" finds names without an extension, and "A?.TXT" finds A.TXT as well.

#include "platform/dos/dos.h"
#include "platform/dos/paths.h"
#include "platform/machine/machine.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dos {

// Answers a wildcard search from a snapshot. findfirst resolves the pattern's directory, compares
// each listed name in its 11-character form, and keeps the entries whose attributes were asked for
// in a list held by the caller's block. findnext only copies out the next entry of that list, so
// files made or removed between calls do not disturb a running search. A findfirst that succeeded
// must come before findnext on the same block.
struct FindState {
    struct Found {
        std::string name;
        uint8_t attrib = 0;
        uint16_t time = 0, date = 0;
        uint32_t size = 0;
    };
    std::vector<Found> found;
    size_t next = 0;
};

namespace {

std::string ElevenCharacters(std::string_view name) {
    // Splitting at the dot would turn "." into eleven blanks, so the two directory entries keep
    // their dots.
    if (name == "." || name == "..")
        return std::string(name) + std::string(11 - name.size(), ' ');
    std::string form(11, ' ');
    size_t dot = name.find('.');
    auto fill = [&form](std::string_view part, size_t at, size_t width) {
        for (size_t i = 0; i < part.size() && i < width; ++i) {
            if (part[i] == '*') {
                std::fill(form.begin() + static_cast<long>(at + i),
                          form.begin() + static_cast<long>(at + width), '?');
                return;
            }
            form[at + i] = part[i];
        }
    };
    fill(name.substr(0, dot), 0, 8);
    if (dot != std::string_view::npos)
        fill(name.substr(dot + 1), 8, 3);
    return form;
}

bool Matches(const std::string& pattern_form, std::string_view name) {
    std::string form = ElevenCharacters(name);
    for (size_t i = 0; i < 11; ++i)
        if (pattern_form[i] != '?' && pattern_form[i] != form[i])
            return false;
    return true;
}

void PackTime(::time_t seconds, uint16_t& packed_time, uint16_t& packed_date) {
    std::tm tm{};
    localtime_r(&seconds, &tm);
    // tm_year counts from 1900, so 80 is 1980; an earlier year would go negative in the date's
    // year field.
    if (tm.tm_year < 80) {
        packed_time = 0;
        packed_date = (1 << 5) | 1; // 1980-01-01, the earliest date DOS holds
        return;
    }
    // Hours start at bit 11, minutes at bit 5, and seconds are halved to fit five bits: 13:45:30
    // packs to 0x6DAF.
    packed_time = static_cast<uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
    packed_date = static_cast<uint16_t>(std::min(tm.tm_year - 80, 127) << 9 | (tm.tm_mon + 1) << 5 |
                                        tm.tm_mday);
}

FindState::Found Describe(const std::string& dos_name, const std::string& host_path) {
    FindState::Found found;
    found.name = dos_name;
    struct stat info {};
    // An entry that cannot be read keeps zero attributes, size and time, and so still passes
    // Wanted.
    if (::stat(host_path.c_str(), &info) != 0)
        return found;
    if (S_ISDIR(info.st_mode)) {
        found.attrib = FA_DIREC;
    } else {
        found.attrib = FA_ARCH;
        if ((info.st_mode & S_IWUSR) == 0)
            found.attrib |= FA_RDONLY;
        // Sizes beyond 32 bits show as the largest value instead of wrapping to a small one.
        found.size = static_cast<uint32_t>(std::min<off_t>(info.st_size, 0xFFFFFFFF));
    }
    PackTime(info.st_mtime, found.time, found.date);
    return found;
}

// DOS finds read-only and archive entries always; hidden, system and
// directory entries only when the search asks for them.
bool Wanted(uint8_t attrib, int attributes) {
    return (attrib & (FA_HIDDEN | FA_SYSTEM | FA_DIREC) & ~attributes) == 0;
}

// Callers must make sure an entry is left, as the index is not checked here.
void Fill(ffblk* block) {
    const FindState::Found& f = block->state->found[block->state->next++];
    block->ff_attrib = f.attrib;
    block->ff_ftime = f.time;
    block->ff_fdate = f.date;
    block->ff_fsize = f.size;
    std::memset(block->ff_name, 0, sizeof block->ff_name);
    std::memcpy(block->ff_name, f.name.data(), std::min(f.name.size(), sizeof block->ff_name - 1));
}

} // namespace

int findfirst(std::string_view pattern, ffblk* block, int attributes) {
    machine::ProgramWorked();
    if (!block)
        return -1;
    // Dropping the old list first makes findnext fail after a failed findfirst, rather than
    // continue an earlier search.
    block->state.reset();
    std::optional<DosPath> parsed = ParsePath(pattern, true);
    if (!parsed || parsed->parts.empty() || attributes == FA_LABEL)
        return -1;
    std::string pattern_form = ElevenCharacters(parsed->parts.back());
    std::optional<std::string> directory = ResolveParent(*parsed);
    if (!directory)
        return -1;
    auto state = std::make_shared<FindState>();
    // The parts include the pattern itself, so more than one means a subdirectory; a search of the
    // root, such as "C:\*.*", gets no dot entries.
    if ((attributes & FA_DIREC) && parsed->parts.size() > 1)
        for (const char* dots : {".", ".."})
            if (Matches(pattern_form, dots))
                state->found.push_back(Describe(dots, *directory));
    for (const HostEntry& entry : ListDirectory(*directory, parsed->drive)) {
        if (!Matches(pattern_form, entry.dos_name))
            continue;
        FindState::Found found = Describe(entry.dos_name, *directory + "/" + entry.host_name);
        if (Wanted(found.attrib, attributes))
            state->found.push_back(std::move(found));
    }
    if (state->found.empty())
        return -1;
    block->state = std::move(state);
    Fill(block);
    return 0;
}

int findnext(ffblk* block) {
    // Past the end the block keeps its last entry, and further calls go on returning -1.
    if (!block || !block->state || block->state->next >= block->state->found.size())
        return -1;
    Fill(block);
    return 0;
}

} // namespace dos
