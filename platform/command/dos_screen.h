#pragma once
// What an MS-DOS program leaves on DOSBox's text screen is carried onto the
// machine's own, so that the next lines of the batch file, a PAUSE and the
// pause after a program show it. DOSBox gets a scratch drive of its own (the
// last letter the machine leaves free) holding the screen keeper KEEPSCR.COM,
// which runs after the program and writes the text page into SCREEN.BIN
// there; the interpreter puts that on the console when DOSBox has ended.

#include <string>

namespace command {

struct ScreenKeeper {
    char letter = 0;    // 0: no keeper for this run (no free letter, no room)
    std::string folder; // the scratch folder, in the data folder
};

// Makes the scratch folder dosbox-PID in `data_folder` with the keeper in it,
// on a letter none of `used_letters` takes.
ScreenKeeper PrepareScreenKeeper(const std::string& data_folder, const std::string& used_letters);

// After the run: true when the keeper ran (the program reached its end),
// with a text screen put on the console; a graphics mode leaves the console
// as it was. The scratch folder is removed either way.
bool CarryScreenBack(const ScreenKeeper& keeper);

} // namespace command
