/*
 * Turns keys on the icon field into changes of the desktop group's selection. IconFieldKey sorts
 * each key: arrows go through NearestInDirection, letters through NextLabelMatch, and both results
 * reach GroupSelect by way of Select, which ignores an index that is out of range. The letters
 * typed so far are kept in type_ahead between calls, while the selection itself lives in
 * Desk().group.
 */
#include "desktop/icon_keys.h"

#include "desktop/commands.h"
#include "desktop/desktop.h"
#include "platform/base/text.h"
#include "platform/dos/dos.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace desktop {

namespace {

constexpr int kScanUp = 0x48, kScanDown = 0x50, kScanLeft = 0x4B, kScanRight = 0x4D;
constexpr int kScanHome = 0x47, kScanEnd = 0x4F, kScanDelete = 0x53;
constexpr int kBackspace = 8, kEsc = 27;

struct TypeAhead {
    std::string typed;
    // Far enough back that the first letter starts a new search even when the clock is at 0.
    long last_ticks = -1000;
};
TypeAhead type_ahead;

Point CentreOf(const DesktopIcon& icon) {
    return {icon.x + kIconSize / 2, icon.y + kIconSize / 2};
}

std::vector<Point> Centres(const Group& g) {
    std::vector<Point> out;
    // An entry without an icon still gets a point, far off the field, so that positions in the
    // list match entry indexes.
    for (const GroupEntry& e : g.entries)
        out.push_back(e.icon ? CentreOf(*e.icon) : Point{-100000, -100000});
    return out;
}

bool SameLetter(char a, char b) {
    return base::UpperChar(a) == base::UpperChar(b);
}

void Select(int index) {
    Group& g = Desk().group;
    // GroupSelect would remove the highlight for -1, so a search that finds nothing has to stop
    // here to leave the selection as it was.
    if (index < 0 || index >= g.EntryCount() || index == g.SelectedEntry)
        return;
    GroupSelect(index);
}

void MoveSelection(Direction d) {
    const Group& g = Desk().group;
    if (g.EntryCount() == 0)
        return;
    // With nothing selected there is no place to start from, so any arrow takes the first entry.
    if (g.SelectedEntry < 0 || g.SelectedEntry >= g.EntryCount()) {
        Select(0);
        return;
    }
    std::vector<Point> centres = Centres(g);
    Select(NearestInDirection(centres, g.SelectedEntry, d));
}

void TypeLetter(char ch) {
    const Group& g = Desk().group;
    long now = dos::clock();
    // The pause is counted from the previous letter, not from the first one, so a long word can be
    // typed steadily.
    bool fresh = now - type_ahead.last_ticks > kTypeAheadPauseTicks;
    type_ahead.last_ticks = now;
    type_ahead.typed = fresh ? std::string(1, ch) : type_ahead.typed + ch;
    std::vector<std::string_view> labels;
    for (const GroupEntry& e : g.entries)
        labels.push_back(e.icon ? std::string_view(e.icon->label) : std::string_view());
    // With nothing selected the last entry is the start, so that a fresh search, which begins one
    // further on, wraps to entry 0.
    int from = g.SelectedEntry < 0 ? g.EntryCount() - 1 : g.SelectedEntry;
    // A longer prefix may still fit the selected entry, so it is tried first: "c" and then "ca"
    // can stay on Calculator. A fresh letter moves on instead.
    int found = NextLabelMatch(labels, from, type_ahead.typed, !fresh);
    // Typing one letter again and again steps through the labels it starts.
    bool repeated = type_ahead.typed.find_first_not_of(type_ahead.typed[0]) == std::string::npos;
    // The full text has been tried first, so a label that really starts with "nn" wins over
    // stepping to the next "n".
    if (found < 0 && repeated)
        found = NextLabelMatch(labels, from, type_ahead.typed.substr(0, 1), false);
    Select(found);
}

void OpenBackEntry() {
    const Group& g = Desk().group;
    for (int i = 0; i < g.EntryCount(); ++i)
        if (g.entries[i].kind == KindBack) {
            // Opening the entry replaces the group's entries, so the loop must not go on.
            GroupOpenEntry(i);
            return;
        }
}

void ClearSelection() {
    Group& g = Desk().group;
    // Needs the old SelectedEntry to find the highlight, so it is reset only afterwards.
    GroupSelect(-1);
    g.SelectedEntry = -1;
}

} // namespace

int NearestInDirection(std::span<const Point> centres, int from, Direction d) {
    if (from < 0 || from >= static_cast<int>(centres.size()))
        return -1;
    const Point origin = centres[static_cast<size_t>(from)];
    int best_in_cone = -1, best_beside = -1;
    long cone_distance = 0, beside_distance = 0;
    for (int i = 0; i < static_cast<int>(centres.size()); ++i) {
        if (i == from)
            continue;
        long dx = centres[static_cast<size_t>(i)].x - origin.x;
        long dy = centres[static_cast<size_t>(i)].y - origin.y;
        long along = d == Direction::Right  ? dx
                     : d == Direction::Left ? -dx
                     : d == Direction::Down ? dy
                                            : -dy;
        long across = std::labs(d == Direction::Left || d == Direction::Right ? dy : dx);
        // Drops icons on the other side, those exactly level with the start and those on the same
        // centre.
        if (along <= 0)
            continue;
        long distance = along * along + across * across;
        // Going right from 0,0, a centre at 40,30 is in the cone with squared distance 2500 and
        // beats one at 10,20 with 500, which lies outside it. The strict comparison lets the
        // earlier entry win a tie.
        if (across <= along && (best_in_cone < 0 || distance < cone_distance)) {
            best_in_cone = i;
            cone_distance = distance;
        }
        if (best_beside < 0 || distance < beside_distance) {
            best_beside = i;
            beside_distance = distance;
        }
    }
    return best_in_cone >= 0 ? best_in_cone : best_beside;
}

int NextLabelMatch(std::span<const std::string_view> labels, int from, std::string_view prefix,
                   bool include_from) {
    int n = static_cast<int>(labels.size());
    if (n == 0 || prefix.empty())
        return -1;
    int start = from < 0 ? 0 : include_from ? from : from + 1;
    for (int step = 0; step < n; ++step) {
        // With 3 labels and from at 2, start is 3 and the order is 0, 1, 2, so the starting entry
        // comes last.
        int i = ((start + step) % n + n) % n;
        std::string_view label = labels[static_cast<size_t>(i)];
        // A shorter label cannot match, and skipping it keeps label[k] within bounds.
        if (label.size() < prefix.size())
            continue;
        bool match = true;
        for (size_t k = 0; k < prefix.size() && match; ++k)
            match = SameLetter(label[k], prefix[k]);
        if (match)
            return i;
    }
    return -1;
}

bool IconFieldKey(int ch, int scan) {
    const Group& g = Desk().group;
    if (ch == 0) {
        switch (scan) {
        case kScanUp:
            MoveSelection(Direction::Up);
            return true;
        case kScanDown:
            MoveSelection(Direction::Down);
            return true;
        case kScanLeft:
            MoveSelection(Direction::Left);
            return true;
        case kScanRight:
            MoveSelection(Direction::Right);
            return true;
        case kScanHome:
            Select(0);
            return true;
        case kScanEnd:
            Select(g.EntryCount() - 1);
            return true;
        case kScanDelete:
            // The key counts as handled even when there is no command or no selection.
            if (CommandFn delete_item = CommandAt(0, 2); delete_item && g.SelectedEntry >= 0)
                delete_item();
            return true;
        default:
            return false;
        }
    }
    if (ch == kBackspace) {
        OpenBackEntry();
        return true;
    }
    if (ch == kEsc) {
        ClearSelection();
        return true;
    }
    // Space, Enter and other control codes are not typed letters; those not handled above return
    // false, which leaves them to the caller.
    if (ch > 32 && ch < 127) {
        TypeLetter(static_cast<char>(ch));
        return true;
    }
    return false;
}

void IconKeysReset() {
    type_ahead = TypeAhead{};
}

} // namespace desktop
