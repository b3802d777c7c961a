// A stand-in program for the interpreter's tests with real child processes.
// What it does depends on the name it was copied under:
//   KARVEL2.EXE  the desktop's side of the launch cycle: counts its runs in
//                RUNS.TXT, keeps the screen it found in SEEN<n>.TXT, writes
//                PROGRAM.BAT in its launch form for C:\GAMES\PLAY.EXE the
//                first time and in its exit form after that (after a key,
//                so that a script can look at the screen first), and on the
//                last run asks its own command interpreter for the PATH.
//   MOUSE.EXE    prints "ready", waits for a key, then resets the mouse and
//                places it at the centre as every graphics start does, and
//                prints where the pointer is ("mouse X Y").
//   anything else  keeps the screen in SEEN.TXT, waits for a key, prints
//                its arguments and the DOS directory it runs in, and ends
//                with status 3.

#include "platform/dos/dos.h"
#include "platform/machine/machine.h"

#include <string>

namespace {

void KeepScreen(const std::string& file_name) {
    dos::File* f = dos::OpenReplacing(file_name, "w");
    for (const auto& row : machine::VideoMemory().text) {
        std::string line;
        for (const machine::TextCell& cell : row)
            line += static_cast<char>(cell.ch);
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty())
            dos::fprintf(f, "%s\n", line.c_str());
    }
    dos::fclose(f);
}

int Desktop() {
    int runs = 0;
    if (dos::File* f = dos::fopen("RUNS.TXT", "r")) {
        dos::ReadInt(f, runs);
        dos::fclose(f);
    }
    ++runs;
    dos::File* f = dos::OpenReplacing("RUNS.TXT", "w");
    dos::fprintf(f, "%d\n", runs);
    dos::fclose(f);
    KeepScreen("SEEN" + std::to_string(runs) + ".TXT");
    dos::File* bat = dos::OpenReplacing("PROGRAM.BAT", "w");
    if (runs == 1) {
        std::string message = "Accessing:  Play...";
        dos::fprintf(bat, "@echo off\nC:\ncd \\GAMES\ncls\necho %s%s\n",
                     std::string((80 - message.size()) / 2, ' ').c_str(), message.c_str());
        dos::fprintf(bat, "C:\\GAMES\\PLAY.EXE one two\n");
        dos::fprintf(bat,
                     "%c:\ncd \\%s\ncls\necho                             Returning to "
                     "Karvel...\nKARVEL\n",
                     'C', "KARVEL");
    } else {
        machine::getch();
        dos::fprintf(bat, "@echo off\nCLS\n");
        dos::system("PATH > PATH.TXT");
        dos::system("COPY RUNS.TXT RUNS.BAK > !LOG.!!!");
    }
    dos::fclose(bat);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string name = argv[0];
    name = name.substr(name.find_last_of('/') + 1);
    if (name == "KARVEL2.EXE")
        dos::exit(Desktop());
    if (name == "MOUSE.EXE") {
        dos::printf("ready\n");
        machine::getch();
        machine::MouseReset();
        machine::MouseSetPosition(320, 100);
        machine::MouseReading at = machine::MouseRead();
        dos::printf("mouse %d %d\n", at.x, at.y);
        dos::exit(0);
    }
    KeepScreen("SEEN.TXT");
    machine::getch();
    std::string words;
    for (int i = 1; i < argc; ++i)
        words += std::string(i > 1 ? "|" : "") + argv[i];
    dos::printf("%s %s in %s\n", name.c_str(), words.c_str(), dos::getcwd().c_str());
    dos::exit(3);
}
