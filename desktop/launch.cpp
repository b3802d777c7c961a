#include "desktop/launch.h"

#include "desktop/desktop.h"
#include "desktop/groups.h"
#include "platform/dos/dos.h"
#include "toolkit/message_box.h"
#include "toolkit/screen.h"

namespace desktop {

std::string EchoSafe(std::string_view text) {
    // Our interpreter, like DOS, reads <, > and | on an echo line as
    // redirection and pipes, and %...% as variables; a label or a path must
    // only ever be shown. The code page's look-alikes take their place.
    std::string safe;
    for (char c : text) {
        switch (c) {
        case '<':
            safe += '\xAE';
            break;
        case '>':
            safe += '\xAF';
            break;
        case '|':
            safe += '\xB3';
            break;
        case '%':
            safe += "%%";
            break;
        default:
            safe += c;
        }
    }
    return safe;
}

std::string AccessMessage(std::string_view subject) {
    std::string message = "Accessing:  " + std::string(subject) + "...";
    if (message.size() < 80)
        message.insert(0, (80 - message.size()) / 2, ' ');
    return message;
}

std::string ExitBatchText() {
    return "@echo off\nCLS\n";
}

// The program a command line names: its first word. Only this is split into
// drive, directory and extension, so that arguments (a document's path among
// them) neither change the "cd" line nor pick an association.
std::string_view ProgramOf(std::string_view line) {
    return line.substr(0, line.find(' '));
}

bool NamesBatchFile(std::string_view line) {
    std::string drive, directory, name, extension;
    dos::fnsplit(ProgramOf(line), &drive, &directory, &name, &extension);
    return UpperCase(extension) == ".BAT";
}

std::string LaunchBatchText(const LaunchRequest& r) {
    std::string drive, directory, name, extension;
    dos::fnsplit(ProgramOf(r.command), &drive, &directory, &name, &extension);
    // After "cd GAMES" the relative GAMES\PLAY.COM is no longer valid, but
    // PLAY.COM is: a relative directory leaves the command with the cd line.
    std::string command = r.command;
    if (!directory.empty() && directory[0] != '\\' && directory[0] != '/')
        command.erase(0, drive.size() + directory.size());
    if (directory.size() > 1)
        directory.pop_back();
    std::string text = "@echo off\n" + drive + "\ncd " + directory + "\ncls\necho " +
                       EchoSafe(AccessMessage(r.subject)) + "\n";
    // A batch file named on a line of a batch file takes over and never
    // returns, so the lines that bring the desktop back would not run: such a
    // program is called instead.
    const std::string& program = r.association.empty() ? command : r.association;
    if (NamesBatchFile(program))
        text += "CALL ";
    if (!r.association.empty())
        text += r.association + " ";
    text += command + "\n";
    if (r.pause)
        text += "pause\n";
    text += std::string(1, r.home_drive) + ":\ncd \\" + r.home_directory +
            "\ncls\necho                             Returning to Karvel...\nKARVEL\n";
    return text;
}

bool WriteProgramBat(const std::string& text) {
    dos::File* file = dos::OpenReplacing("PROGRAM.BAT", "wt");
    if (!file)
        return false;
    dos::fputs(text, file);
    return dos::fclose(file) == 0;
}

int SameIgnoringTrailingBlanks(std::string_view a, std::string_view b) {
    size_t common = std::min(a.size(), b.size());
    if (a.substr(0, common) != b.substr(0, common))
        return 0;
    std::string_view rest = a.size() > common ? a.substr(common) : b.substr(common);
    return rest.find_first_not_of(' ') == std::string_view::npos ? 1 : 0;
}

int AssociationFind(std::string_view extension) {
    const std::vector<Association>& table = Desk().associations;
    for (size_t i = 0; i < table.size(); ++i)
        if (SameIgnoringTrailingBlanks(extension, table[i].extension))
            return static_cast<int>(i);
    return -1;
}

namespace {

// A launch that cannot write its batch file stays on the desktop, and says
// so: without the file the program cannot be started.
void ProgramBatNotWritten() {
    std::string directory = dos::getcwd();
    if (directory.back() != '\\')
        directory += '\\';
    toolkit::MessageBox({"Karvel", "Karvel could not write the file", directory + "PROGRAM.BAT",
                         "that starts the program.", "The disk may be full or write-protected."});
}

// Fills in the association and the desktop's own place, writes the batch file
// and, when it was written, saves the state and ends the program.
void Launch(LaunchRequest request) {
    std::string drive, directory, name, extension;
    dos::fnsplit(ProgramOf(request.command), &drive, &directory, &name, &extension);
    int found = AssociationFind(UpperCase(extension));
    if (found >= 0)
        request.association = Desk().associations[found].program;
    request.home_drive = static_cast<char>('A' + dos::getdisk());
    dos::getcurdir(0, request.home_directory);
    if (!WriteProgramBat(LaunchBatchText(request))) {
        ProgramBatNotWritten();
        return;
    }
    SettingsWrite(0);
    GroupWrite();
    toolkit::GraphicsClose();
    EndProcess();
}

} // namespace

void LaunchItem(int entry) {
    const Group& g = Desk().group;
    if (entry < 0 || entry >= g.EntryCount())
        return;
    ProgramItem item;
    if (!ProgramItemRead(g.entries[entry].fileName, item))
        return;
    LaunchRequest request;
    request.command = item.command;
    request.subject = g.entries[entry].icon ? g.entries[entry].icon->label : item.title;
    Launch(std::move(request));
}

void LaunchPath(std::string_view path) {
    LaunchRequest request;
    request.command = std::string(path);
    request.subject = request.command;
    request.pause = Desk().settings.PauseAfterRun != 0;
    Launch(std::move(request));
}

} // namespace desktop
