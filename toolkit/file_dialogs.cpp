// The two file choosers: one limited to the current directory, and one that
// also moves between directories and drives and remembers where it ended.

#include "platform/dos/dos.h"
#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/internal.h"
#include "toolkit/message_box.h"
#include "toolkit/screen.h"
#include "toolkit/standard_dialogs.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace toolkit {

namespace {

// The limits are also written out in the messages below, so a change here needs one there too. The
// names kept are the first ones DOS reports, not the first in the alphabet, because sorting
// happens among those already taken.
constexpr size_t kMaxFiles = 400;
constexpr size_t kMaxDirectories = 100;
constexpr size_t kPathLabelCapacity = 127;
// Counts the three dots FitPath puts in front, so 21 characters of the path remain.
constexpr size_t kPathLabelAfterChange = 24;
constexpr int kChoiceRoom = 32; // an icon's side: the least a chooser's picture needs

constexpr auto kButton = ControlType::PushButton;
constexpr auto kList = ControlType::ListBox;
constexpr auto kScroll = ControlType::VScrollBar;

const std::vector<std::string> kTooManyFiles = {"ATTENTION", "There are too many files.",
                                                "Only the first 400 are shown."};
const std::vector<std::string> kTooManyDirectories = {
    "ATTENTION", "There are too many directories.", "Only the first 100 are shown."};

// One of the program-wide name lists with the chooser's view of it.
struct NameList {
    // A reference to a list held by Kit(), not a copy: what one chooser leaves in it stays there
    // after the chooser is gone, hence the Clear calls on the way out.
    std::vector<std::string>& names;
    int first = 0;
    // Also 0 when there are no names, so it is a valid index only while Count() is above zero;
    // code that reads the selected name has to make sure of that.
    int selected = 0;
    int Count() const { return static_cast<int>(names.size()); }
    void Clear() {
        names.clear();
        first = selected = 0;
    }
};

// Looks in the toolkit's current control list, so an index means the chooser's control only while
// the chooser's controls are the ones in place; NestedMessage saves and restores them for that
// reason.
Control& At(int index) {
    return *Kit().ControlList[static_cast<size_t>(index)];
}

std::string Lower(std::string_view name) {
    std::string out(name);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    // The cast matters for letters above 127: where char is signed they would reach tolower as
    // negative numbers, for which its behaviour is undefined.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

// A new name goes after every equal name already there.
void InsertSorted(std::vector<std::string>& names, std::string name) {
    // The binary search needs a list already sorted by LessIgnoringCase. That holds because both
    // readers start from an empty list, and drives are appended only after the last insertion.
    auto at = std::upper_bound(names.begin(), names.end(), name, LessIgnoringCase);
    names.insert(at, std::move(name));
}

// Normal files of the current directory that match the pattern, sorted. A
// pattern may list several, separated by ";" ("*.exe;*.com;*.bat"): a file
// that matches more than one is listed once.
void ReadFileList(std::string_view patterns, NameList& list) {
    list.Clear();
    dos::ffblk block;
    size_t start = 0;
    // The "<=" lets an empty pattern string go round once. For "*.exe;*.com", 11 long, the pieces
    // end at 5 and 11, start becomes 6 and then 12, and the loop stops.
    while (start <= patterns.size() && list.names.size() < kMaxFiles) {
        size_t end = std::min(patterns.find(';', start), patterns.size());
        std::string_view pattern = patterns.substr(start, end - start);
        start = end + 1;
        // Skips the empty piece in "*.exe;" or "a;;b". When the whole string is empty it is still
        // passed on to findfirst.
        if (pattern.empty() && patterns.size() > 0)
            continue;
        for (int found = dos::findfirst(pattern, &block, 0);
             found == 0 && list.names.size() < kMaxFiles; found = dos::findnext(&block)) {
            std::string name = Lower(block.ff_name);
            // A plain comparison is enough to find duplicates because the stored names have been
            // through Lower as well.
            if (std::find(list.names.begin(), list.names.end(), name) == list.names.end())
                InsertSorted(list.names, std::move(name));
        }
    }
}

// Subdirectories (plain ones: attribute exactly "directory"), sorted, then the
// drives DOS accepts as current. Returns the number of subdirectories.
size_t ReadDirectoryList(int floppies, int hard_disks, NameList& list) {
    list.Clear();
    dos::ffblk block;
    for (int found = dos::findfirst("*.*", &block, dos::FA_DIREC);
         found == 0 && list.names.size() < kMaxDirectories; found = dos::findnext(&block))
        if (block.ff_attrib == dos::FA_DIREC)
            InsertSorted(list.names, Lower(block.ff_name));
    // Taken before the drives are appended, so that the caller can compare it with
    // kMaxDirectories; the drives do not count towards that limit.
    size_t directories = list.names.size();
    int current = dos::getdisk();
    for (int drive = 0; drive < 26; ++drive) {
        // Drives 0 and 1 are A: and B:, shown only if floppies is 1; the rest depend on
        // hard_disks. With 0 and 1 the list of drives starts at C: at the earliest.
        if ((drive < 2 && floppies != 1) || (drive >= 2 && hard_disks != 1))
            continue;
        // DOS refuses a drive it does not have by staying where it was, so a drive exists if it is
        // current after the attempt. This really switches drives, which is why the current one is
        // noted before the loop and set again after it.
        dos::setdisk(drive);
        if (dos::getdisk() == drive)
            list.names.push_back(std::string(1, static_cast<char>('A' + drive)) + ":");
    }
    dos::setdisk(current);
    return directories;
}

// A message over a chooser whose window is open: its controls survive it,
// and its window file is read from the program's directory even when the
// chooser has moved elsewhere.
void NestedMessage(const std::vector<std::string>& message) {
    SavedControls saved = ControlsSave();
    int drive = dos::getdisk();
    std::string directory = dos::getcwd();
    // Changing the directory does not change the current drive in DOS, so going home and coming
    // back each take both calls. FileDialog must have filled in Kit().home before this runs.
    dos::setdisk(Kit().home.drive);
    dos::chdir(Kit().home.directory);
    MessageBox(message, 2);
    dos::setdisk(drive);
    dos::chdir(directory);
    ControlsRestore(saved);
}

void ScrollTo(Control& list, Control& bar, NameList& rows) {
    // The bar's value decides the first row shown. The selected row stays as it is and may
    // therefore lie outside the visible part.
    rows.first = ScrollToFirst(bar, list, rows.Count());
    ListDraw(list, rows.first, rows.Count(), rows.selected, rows.names);
}

} // namespace

namespace {

// The picture of the selected file below Cancel, beside the list, drawn
// again only when the selection moved to another line.
struct ChoiceShown {
    const ChoicePicture& picture;
    // No row has this number, so the first Update draws even for row 0.
    int line = -1;

    void Update(const NameList& files, const Control& below, const Control& list) {
        // Callers may call this after every event: it does nothing without a picture function,
        // with an unchanged selection or with an empty list.
        if (!picture || files.selected == line || files.selected >= files.Count())
            return;
        line = files.selected;
        // As wide as Cancel, from 8 pixels below it down to the list's bottom edge. Both ends
        // belong to the area, hence the + 1 in the size check: x from 220 to 251 is 32 wide and
        // just enough.
        ChoiceArea area{below.x1, below.y2 + 8, below.x2, list.y2};
        // A window file with no room there shows no picture.
        if (area.x2 - area.x1 + 1 < kChoiceRoom || area.y2 - area.y1 + 1 < kChoiceRoom)
            return;
        PointerHidden pointer = HidePointerNear(area.x1, area.y1, area.x2, area.y2);
        // Wipes the previous picture, which the new one need not cover completely.
        Fill(area.x1, area.y1, area.x2, area.y2, Kit().ColourScheme.WindowBack);
        picture(files.names[static_cast<size_t>(line)], area);
        WholeScreen(1);
    }
};

} // namespace

// Returns 1 with the bare file name in result, or 0 with result untouched when nothing was found,
// the window did not open or the user cancelled.
int FileOpenDialog(std::string_view title, std::string_view pattern, std::string& result,
                   const ChoicePicture& picture) {
    enum { kOk, kCancel, kNames, kBar, kUp, kDown };
    NameList files{Kit().FileList};
    // Read before the window opens, so the messages that may follow have no chooser controls to
    // protect and can use MessageBox directly.
    ReadFileList(pattern, files);
    if (files.names.empty()) {
        MessageBox({"ERROR", "There are no files found", "to open!"}, 2);
        return 0;
    }
    if (files.names.size() == kMaxFiles)
        MessageBox(kTooManyFiles, 2);
    constexpr ControlSlot kLayout[] = {{kOk, kButton},  {kCancel, kButton}, {kNames, kList},
                                       {kBar, kScroll}, {kUp, kButton},     {kDown, kButton}};
    Window* w = WindowOpen("file.win", title, kLayout);
    if (w == nullptr) {
        files.Clear();
        return 0;
    }
    Control &list = At(kNames), &bar = At(kBar);
    ListDraw(list, 0, files.Count(), 0, files.names);
    ChoiceShown shown{picture};
    shown.Update(files, At(kCancel), list);
    // The step changes the selection from inside DialogRun, without returning to the loop below,
    // so it has to update the picture itself. The references it captures are to locals that live
    // until the window is closed.
    list.on_step = [&](int step) {
        ListStep(list, &bar, files.first, files.Count(), files.selected, files.names, step);
        shown.Update(files, At(kCancel), list);
    };
    // The row found is turned into a relative step: from row 3 to row 10 is 7, to row 1 is -2. A
    // negative row means that no name matched, and the selection stays.
    list.on_letter = [&](char letter) {
        if (int row = ListRowWithLetter(files.names, files.Count(), files.selected, letter);
            row >= 0)
            list.on_step(row - files.selected);
    };
    int k = -1;
    while ((k = DialogRun(w)) != kOk && k != kCancel) {
        if (k == kUp || k == kDown) {
            ListScroll(At(k), list, &bar, k == kUp ? -1 : 1, files.first, files.Count(),
                       files.selected, files.names);
        } else if (k == kNames) {
            // The break is needed because another pass would call DialogRun again and overwrite k.
            if (Kit().DoubleClicked == 1) {
                k = kOk;
                break;
            }
            ListTrack(list, &bar, files.first, files.Count(), files.selected, files.names);
        } else if (k == kBar) {
            ScrollTo(list, bar, files);
        }
        shown.Update(files, At(kCancel), list);
    }
    // The early return for an empty list guarantees a valid selection here. The name must be
    // copied before Clear empties the list.
    if (k == kOk)
        result = files.names[static_cast<size_t>(files.selected)];
    files.Clear();
    WindowClose(w);
    return k == kOk ? 1 : 0;
}

namespace {

// file2.win's controls; 2 and 3 are there for the eye only.
enum Chooser {
    // These numbers are positions in the window file's control list, so moving a control there
    // means changing both this enum and kChooserLayout.
    kOk = 0,
    kCancel = 1,
    kFileUp = 4,
    kFileDown = 5,
    kPattern = 6,
    kApply = 7,
    kPath = 8,
    kDirUp = 9,
    kDirDown = 10,
    kFiles = 11,
    kDirectories = 12,
    kFileBar = 13,
    kDirectoryBar = 14,
};
constexpr ControlSlot kChooserLayout[] = {
    {kOk, kButton},
    {kCancel, kButton},
    {kFileUp, kButton},
    {kFileDown, kButton},
    {kPattern, ControlType::TextField},
    {kApply, kButton},
    {kPath, ControlType::Label},
    {kDirUp, kButton},
    {kDirDown, kButton},
    {kFiles, kList},
    {kDirectories, kList},
    {kFileBar, kScroll},
    {kDirectoryBar, kScroll},
};

struct FileChooser {
    // What is typed in the pattern field counts only after Apply; until then, entering another
    // directory reads the files with this older pattern.
    std::string pattern; // the pattern last applied
    int floppies = 0, hard_disks = 0;
    NameList files{Kit().FileList};
    NameList directories{Kit().DirectoryList};
};

// Only fills the list and resets its first and selected rows; the caller redraws. The chooser's
// window is open by now, so the message has to go through NestedMessage.
void RereadFiles(FileChooser& ch) {
    ReadFileList(ch.pattern, ch.files);
    if (ch.files.names.size() == kMaxFiles)
        NestedMessage(kTooManyFiles);
}

void RereadDirectories(FileChooser& ch) {
    // Compares the returned number of subdirectories, not the length of the list, which includes
    // the drives.
    if (ReadDirectoryList(ch.floppies, ch.hard_disks, ch.directories) == kMaxDirectories)
        NestedMessage(kTooManyDirectories);
}

void ShowPath(std::string path) {
    Control& label = At(kPath);
    label.text = std::move(path);
    ControlClear(label);
    LabelDraw(label);
}

// A path too long for the label after a change keeps its end, so that the
// label never names a directory the lists do not show.
std::string FitPath(const std::string& path) {
    if (path.size() <= kPathLabelAfterChange)
        return path;
    // For a path of 30 characters this is "..." plus everything from position 9 on, 21 characters,
    // which makes 24.
    return "..." + path.substr(path.size() - (kPathLabelAfterChange - 3));
}

void RedrawList(int index, NameList& rows) {
    ControlClear(At(index));
    ListDraw(At(index), rows.first, rows.Count(), rows.selected, rows.names);
}

// After a double click on the directory list: into the directory or drive.
void OpenDirectoryEntry(FileChooser& ch) {
    // A reference into the list that RereadDirectories empties, so it must not be used after that
    // call.
    const std::string& entry = ch.directories.names[static_cast<size_t>(ch.directories.selected)];
    // Drives are stored as "C:", and a DOS directory name cannot contain a colon, so the second
    // character tells them apart. For "C:" the drive number is 'C' - 'A' = 2.
    if (entry.size() > 1 && entry[1] == ':')
        dos::setdisk(std::toupper(static_cast<unsigned char>(entry[0])) - 'A');
    else
        dos::chdir(entry);
    RereadFiles(ch);
    RereadDirectories(ch);
    // Reading the lists again has put both back to row 0, so the thumbs must return to the top to
    // agree with them.
    for (int bar : {kFileBar, kDirectoryBar}) {
        At(bar).value = 0;
        VScrollDraw(At(bar), 0);
    }
    RedrawList(kFiles, ch.files);
    RedrawList(kDirectories, ch.directories);
    // The path comes from DOS and not from the entry, so after a change that DOS refused, the
    // label still names the directory the lists were read from.
    ShowPath(FitPath(dos::getcwd()));
    MousePoll(1);
}

// Handles one result of the loop; false when it ends the chooser.
bool ChooserStep(FileChooser& ch, int& k) {
    switch (k) {
    case kOk:
    case kCancel:
        return false;
    case kApply:
        ch.pattern = At(kPattern).text;
        RereadFiles(ch);
        At(kFileBar).value = 0;
        VScrollDraw(At(kFileBar), 0);
        RedrawList(kFiles, ch.files);
        return true;
    case kFileUp:
    case kFileDown:
        ListScroll(At(k), At(kFiles), &At(kFileBar), k == kFileUp ? -1 : 1, ch.files.first,
                   ch.files.Count(), ch.files.selected, ch.files.names);
        return true;
    case kFiles:
        // On an empty list a double click does not end the chooser, since there would be no name
        // to return.
        if (Kit().DoubleClicked == 1 && ch.files.Count() > 0) {
            k = kOk;
            return false;
        }
        ListTrack(At(kFiles), &At(kFileBar), ch.files.first, ch.files.Count(), ch.files.selected,
                  ch.files.names);
        return true;
    case kFileBar:
        ScrollTo(At(kFiles), At(kFileBar), ch.files);
        return true;
    case kDirUp:
    case kDirDown:
        ListScroll(At(k), At(kDirectories), &At(kDirectoryBar), k == kDirUp ? -1 : 1,
                   ch.directories.first, ch.directories.Count(), ch.directories.selected,
                   ch.directories.names);
        return true;
    case kDirectories:
        if (Kit().DoubleClicked == 1 && ch.directories.Count() > 0)
            OpenDirectoryEntry(ch);
        else
            ListTrack(At(kDirectories), &At(kDirectoryBar), ch.directories.first,
                      ch.directories.Count(), ch.directories.selected, ch.directories.names);
        return true;
    case kDirectoryBar:
        ScrollTo(At(kDirectories), At(kDirectoryBar), ch.directories);
        return true;
    // Results that need no action, such as -1, simply send the loop round again.
    default:
        return true;
    }
}

} // namespace

int FileDialog(std::string_view title, std::string_view pattern, std::string& result, int floppies,
               int hard_disks) {
    // Has to come before any change of directory: both NestedMessage and the return at the end go
    // back to this place.
    Kit().home = ChooserHome{dos::getdisk(), dos::getcwd()};
    FileChooser ch;
    ch.pattern = pattern.substr(0, kTextFieldCapacity);
    ch.floppies = floppies;
    ch.hard_disks = hard_disks;
    // Opened before moving to the remembered directory, because the window file is read from the
    // program's own. If it fails, nothing has been moved or filled yet, so there is nothing to
    // undo.
    Window* w = WindowOpen("file2.win", title, kChooserLayout);
    if (w == nullptr)
        return 0;
    // The first chooser starts in the current directory; later ones start where the previous one
    // ended, even if that was cancelled.
    if (!Kit().FileDialogFirstUse) {
        dos::setdisk(Kit().LastDrive);
        dos::chdir(Kit().LastDirectory);
    }
    RereadFiles(ch);
    RereadDirectories(ch);
    ShowPath(dos::getcwd().substr(0, kPathLabelCapacity));
    ListDraw(At(kFiles), 0, ch.files.Count(), 0, ch.files.names);
    ListDraw(At(kDirectories), 0, ch.directories.Count(), 0, ch.directories.names);
    for (auto [list, bar, rows] : {std::tuple{kFiles, kFileBar, &ch.files},
                                   std::tuple{kDirectories, kDirectoryBar, &ch.directories}})
        // Init-captures: clang before 16 cannot capture structured bindings.
        At(list).on_step = [l = list, b = bar, r = rows](int step) {
            // Works through copies of the loop's variables, which are gone by the time a key calls
            // this. The pointer r leads to a list in ch, which lives until FileDialog returns.
            ListStep(At(l), &At(b), r->first, r->Count(), r->selected, r->names, step);
        };
    for (int list : {kFiles, kDirectories})
        At(list).on_letter = [list, rows = list == kFiles ? &ch.files : &ch.directories](char c) {
            // Moves through on_step, so a jump by letter scrolls the list and its bar just as the
            // step keys do.
            if (int row = ListRowWithLetter(rows->names, rows->Count(), rows->selected, c);
                row >= 0)
                At(list).on_step(row - rows->selected);
        };
    At(kPattern).text = ch.pattern;
    ControlClear(At(kPattern));
    ControlText(ch.pattern, At(kPattern), 0);
    int k = -1;
    do
        k = DialogRun(w);
    while (ChooserStep(ch, k));
    // OK with an empty file list counts as no choice and gives 0.
    bool chosen = k == kOk && ch.files.Count() > 0;
    if (chosen)
        result = ch.files.names[static_cast<size_t>(ch.files.selected)];
    ch.files.Clear();
    ch.directories.Clear();
    // Both must be noted before the return home below, or the next chooser would start in the
    // program's directory.
    Kit().LastDrive = dos::getdisk();
    Kit().LastDirectory = dos::getcwd();
    Kit().FileDialogFirstUse = false;
    dos::setdisk(Kit().home.drive);
    dos::chdir(Kit().home.directory);
    WindowClose(w);
    return chosen ? 1 : 0;
}

} // namespace toolkit
