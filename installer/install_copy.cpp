// Copying one file of the table, the batch files, and the texts and limits of
// the installer's working data.

#include "installer/installer.h"
#include "platform/dos/dos.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <vector>

namespace installer {
namespace {

// The length of a file, or -1 when it cannot be opened.
long FileSize(std::string_view path) {
    dos::File* file = dos::fopen(path, "rb");
    if (!file)
        return -1;
    long size = dos::filelength(file);
    dos::fclose(file);
    return size;
}

// A box shown on top of the Installing window, whose controls must survive.
void Attention(const std::vector<std::string>& strings) {
    toolkit::SavedControls saved = toolkit::ControlsSave();
    ShowMessage(strings);
    toolkit::ControlsRestore(saved);
}

size_t LongestTableName() {
    size_t longest = 0;
    for (const char* name : InstallFileTable())
        longest = std::max(longest, std::string_view(name).size());
    // The batch files are written into the same directory.
    return std::max(longest, std::string_view("KARVEL.BAT").size());
}

} // namespace

void ShowMessage(const std::vector<std::string>& strings, bool tall) {
    if (InstallerHooks().message_shown)
        InstallerHooks().message_shown(strings);
    if (tall)
        toolkit::MessageBoxTall(strings);
    else
        toolkit::MessageBox(strings);
}

CopyOutcome InstallCopyFile(std::string_view source, std::string_view destination,
                            std::string_view log_name) {
    long source_size = FileSize(source);
    if (source_size < 0) {
        Attention({"ATTENTION", std::string(source), "", "Could not find file!  Install disk",
                   "may need to be replaced."});
        return CopyOutcome::MissingSource;
    }
    if (FileSize(destination) >= 0) {
        std::vector<std::string> question = {"Yes",
                                             "Skip",
                                             "Abort",
                                             "VERIFY",
                                             std::string(destination),
                                             "",
                                             "This file already exists!",
                                             "Do you want to overwrite file?"};
        if (InstallerHooks().message_shown)
            InstallerHooks().message_shown({question.begin() + 3, question.end()});
        toolkit::SavedControls saved = toolkit::ControlsSave();
        int answer = toolkit::AskYesNoCancel(question);
        toolkit::ControlsRestore(saved);
        if (answer == 0)
            return CopyOutcome::Skipped;
        if (answer != 1)
            return CopyOutcome::Abort;
    }
    dos::system("COPY " + std::string(source) + " " + std::string(destination) + " > " +
                std::string(log_name));
    // The interpreter's COPY says nothing we could read back reliably, so the
    // result is judged by what arrived: a full disk leaves a short file or none.
    if (FileSize(destination) != source_size) {
        Attention({"ATTENTION", std::string(destination), "", "Could not copy this file!",
                   "The disk may be full or damaged."});
        return CopyOutcome::Failed;
    }
    return CopyOutcome::Copied;
}

size_t DirectoryLimit() {
    size_t prefix_room = kPathLimit - 3;                    // "C:" and the backslash
    size_t path_room = kPathLimit - 3 - LongestTableName(); // a whole destination path
    size_t advice_room = kAdviceLineLimit - PathLine('C', "").size();
    return std::min({prefix_room, path_room, advice_room});
}

std::string TargetPrefix(char drive_letter, std::string_view directory) {
    return std::string(1, drive_letter) + ":" + std::string(directory) + "\\";
}

std::string KvCdText(char drive_letter, std::string_view directory) {
    return "@ECHO OFF \n" + std::string(1, drive_letter) + ": \nCD " + std::string(directory) +
           " \n";
}

std::string KarvelBatText(char drive_letter, std::string_view directory) {
    return KvCdText(drive_letter, directory) + "EXIT \nKARVEL2 \nPROGRAM \n";
}

std::string PathLine(char drive_letter, std::string_view directory) {
    return "SET PATH = " + std::string(1, drive_letter) + ":" + std::string(directory) + ";%PATH%";
}

std::string KarvelLine(const std::string& path_line) {
    std::string line = "KARVEL";
    if (path_line.size() > line.size())
        line.append(path_line.size() - line.size(), ' ');
    return line;
}

int WriteBatchFile(const std::string& path, const std::string& text) {
    dos::File* file = dos::OpenReplacing(path, "w");
    if (!file)
        return 0;
    bool written = dos::fputs(text, file) >= 0;
    return dos::fclose(file) == 0 && written ? 1 : 0;
}

} // namespace installer
