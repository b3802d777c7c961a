// The batch language: a batch text and the files present, run in the
// permanent shell (or a secondary one), against the screen it leaves.

#include "platform/command/test_support.h"

#include <chrono>
#include <fstream>

namespace {
using command_test::Fixture;
using command_test::Screen;

// One row of the table below. Rows are filled by position, so a row that sets the last field must
// also give the keys, if only as an empty string.
struct BatchCase {
    const char* name;
    const char* batch; // T.BAT in C:\, DOS line ends added
    const char* line;  // what the shell runs
    const char* screen;
    // Must not be null, since the test reads its first character to decide whether to script the
    // keyboard.
    const char* keys = "";
    bool secondary = false;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BatchCase& c, std::ostream* out) {
    *out << c.name;
}

// Each row runs against the files that the test body lays down, so names such as EXIT3, C and
// SUB\B come from there. In the variables row, "%a%-%PATH%-%UNDEF%-100%%" gives "1-C:\BIN;--100%":
// names ignore case, an undefined one becomes nothing and %% becomes one sign. The lone % in "50%
// off" has no partner and is dropped. In the shift row, %0 becomes "one" after the shift.
const BatchCase kCases[] = {
    {"echo forms",
     "@ECHO OFF \nECHO Hello\nECHO.\nECHO    three blanks, one eaten\nECHO\nECHO ON\nECHO x\n", "T",
     "Hello\n\n   three blanks, one eaten\nECHO is off\n\nC:\\>ECHO x\nx"},
    // The screen's first row is the empty line that comes before each prompt.
    {"echo on shows each line with the prompt after an empty line", "echo a\n@echo b\necho c\n",
     "T", "\nC:\\>echo a\na\nb\n\nC:\\>echo c\nc"},
    {"goto, labels and rem", "@echo off\ngoto Skip\necho no\n:skip\necho yes\nrem > MADE.TXT\n",
     "T", "yes"},
    {"a missing label ends the batch", "@echo off\ngoto nowhere\necho no\n", "T",
     "Label not found: nowhere"},
    {"parameters and shift", "@echo off\necho %0 %1 %2 %3[%4]\nshift\necho %0 %1\n",
     "t one two,three", "t one two three[]\none two"},
    {"variables",
     "@echo off\nset A=1\nSET PATH = C:\\BIN;%PATH%\necho %a%-%PATH%-%UNDEF%-100%%\nset A=\n"
     "echo [%A%] 50% off\npath\n",
     "T", "1-C:\\BIN;--100%\n[] 50 off\nPATH=C:\\BIN;"},
    {"if forms",
     "@echo off\nEXIT3\nif errorlevel 3 echo ge3\nif errorlevel 4 echo ge4\n"
     "if not errorlevel 4 echo lt4\nif exist x.txt echo hasx\nif not exist y.txt echo noy\n"
     "if \"%1\"==\"\" echo empty\nif a==b echo wrong\nif not a == b echo right\n"
     "if exist SUB\\NUL echo dir\nif exist NONE\\NUL echo nodir\nif exist *.txt echo some\n"
     "if errorlevel\n",
     "T", "ge3\nlt4\nhasx\nnoy\nempty\nright\ndir\nsome\nIF ERRORLEVEL needs a number."},
    {"call returns, chaining does not",
     "@echo off\ncall sub\\b one\necho back in t\nc\necho never\n", "T",
     "in b one\nback in t\nin c"},
    {"a batch file calling itself stops at the nesting limit", "@echo off\ncall t\n", "T",
     "Too many batch files called inside each other (the limit is 256)."},
    {"directories and drives",
     "@echo off\ncd sub\ncd\ncd..\ncd\ncd nowhere\nq:\ncd q:\ncd c:\nCD\\SUB\ncd\n", "T",
     "C:\\SUB\nC:\\\nNo such directory: nowhere\nDrive Q: does not exist.\n"
     "Drive Q: does not exist.\nC:\\\nC:\\SUB"},
    {"redirection",
     "@echo off\necho one > out.txt\necho two >>out.txt\ntype OUT.TXT\necho three>NUL\n", "T",
     "one\ntwo"},
    {"pause waits for a key", "@echo off\npause\necho after\n", "T",
     "Press any key to continue . . .\nafter", "key x"},
    {"exit is ignored in the permanent shell", "@echo off\nexit\necho still here\n", "T",
     "still here"},
    {"exit ends a secondary shell", "@echo off\necho before\nexit\necho after\n", "T", "before", "",
     true},
    {"cls clears the screen", "@echo off\necho gone\ncls\necho kept\n", "T", "kept"},
    {"an unknown command is reported and the batch goes on",
     "@echo off\nfrobnicate now\necho next\n", "T", "Unknown command or program: frobnicate\nnext"},
    {"pipes are refused", "@echo off\ndir | more\necho next\n", "T",
     "Pipes (|) and input redirection (<) are not supported here.\nnext"},
    {"a DOS executable without DOSBox is reported and the batch goes on",
     "@echo off\nDOSPROG\necho next\n", "T",
     "DOSPROG.EXE needs DOSBox: install the Debian package dosbox\nnext"},
    {"command /c runs a line and returns",
     "@echo off\ncommand /c echo inside\nCOMMAND.COM /C sub\\e one\necho after\n", "T",
     "inside\nin e one\nafter"},
    {"ctrl-z ends a batch file",
     "@echo off\necho one\n\x1a"
     "echo two\n",
     "T", "one"},
    {"md and rd", "@echo off\nmd new\nmd new\nif exist new\\nul echo made\nrd new\nrd new\n", "T",
     "Cannot make directory new.\nmade\n"
     "Cannot remove directory new (missing, not empty, or current)."},
};

class Batch : public testing::TestWithParam<BatchCase> {};

TEST_P(Batch, Runs) {
    const BatchCase& c = GetParam();
    // A new fixture for each row, so files and variables made by one row are not meant to reach
    // the next.
    Fixture f;
    f.File("T.BAT", c.batch);
    f.File("X.TXT", "x\n");
    f.File("SUB/B.BAT", "echo in b %1\n");
    f.File("C.BAT", "echo in c\n");
    f.File("SUB/E.BAT", "@echo in e %1\n@exit\n@echo never\n"); // exit ends only its shell
    // Ends with status 3, which the IF ERRORLEVEL row tests from both sides: 3 holds and 4 does
    // not.
    f.Program("EXIT3.EXE", "exit 3\n");
    f.machine.WriteFile("DOSPROG.EXE", "MZ\x90\x00");
    if (*c.keys)
        machine::Script(c.keys);
    // The choice matters to EXIT: a permanent shell ignores it in a batch file, a secondary one
    // ends there.
    if (c.secondary)
        command::RunLine(c.line);
    else
        command::RunPermanentShell(c.line);
    EXPECT_EQ(Screen(), c.screen);
    // Checked after every row, though it is the REM row that could make the file: RunCommandLine
    // must return on REM before it looks for redirection signs.
    EXPECT_FALSE(std::filesystem::exists(f.machine.HostPath("MADE.TXT")));
}

INSTANTIATE_TEST_SUITE_P(Interpreter, Batch, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BatchCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique, so "md and rd" becomes "md_and_rd".
                             // Two rows whose names differ only in punctuation would clash.
                             std::string name;
                             // The cast is needed because isalnum is undefined for negative char
                             // values.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A batch file changed while it runs goes on as it now reads at its offset,
// however it was changed: replaced by COPY with a file of the same size, or
// written over in place with the same size, long after its last change or
// just after it.
TEST(Interpreter, ABatchFileChangedWhileItRunsIsReadAsItNowIs) {
    Fixture f;
    auto age = [&](const char* name) {
        std::filesystem::last_write_time(f.machine.HostPath(name),
                                         std::filesystem::file_time_type::clock::now() -
                                             std::chrono::hours(1));
    };
    // T.BAT and NEXT.BAT differ only in "old" and "new", so size and offsets agree. After the COPY
    // line the shell goes on at the same offset, where it must now find "echo new".
    f.File("T.BAT", "@echo off\ncopy NEXT.BAT T.BAT > NUL\necho old\n");
    f.File("NEXT.BAT", "@echo off\ncopy NEXT.BAT T.BAT > NUL\necho new\n");
    age("T.BAT");
    age("NEXT.BAT");
    // Line ends are spelled out here because these bytes are written raw, while the fixture adds
    // them to its files. That keeps the text exactly as long as the one it overwrites.
    const std::string patched = "@echo off\r\nPATCH\r\necho new\r\ngoto end\r\n:end\r\n";
    for (const char* name : {"OLD.BAT", "FRESH.BAT"}) {
        f.File(name, "@echo off\nPATCH\necho old\ngoto end\n:end\n");
        // Runs in the middle of the batch file, as the PATCH command. The name is captured by
        // value because it changes with each pass of the loop.
        f.bodies["PATCH.EXE"] = [&f, name, &patched](const std::vector<std::string>&) {
            // Opening for both reading and writing does not truncate, so the same file is changed
            // in place rather than replaced.
            std::fstream file(f.machine.HostPath(name),
                              std::ios::in | std::ios::out | std::ios::binary);
            file.write(patched.data(), static_cast<std::streamsize>(patched.size()));
            return 0;
        };
        f.Program("PATCH.EXE", "");
        // OLD.BAT gets a write time an hour back, so the patch visibly moves it. FRESH.BAT was
        // written a moment ago, so its time may barely differ.
        if (std::string(name) == "OLD.BAT")
            age(name);
        command::RunPermanentShell("T");
        command::RunPermanentShell(name);
    }
    // Two lines from each pass: one from T.BAT, one from the patched file.
    EXPECT_EQ(Screen(), "new\nnew\nnew\nnew");
}

TEST(Interpreter, RedirectedOutputReachesTheFileByteForByte) {
    Fixture f;
    f.File("T.BAT", "@echo off\necho one > out.txt\necho two >>out.txt\necho three>NUL\n");
    command::RunPermanentShell("T");
    // The blank before the > belongs to the text: only the sign and the file name are cut out of
    // the line, and ECHO prints what is left.
    EXPECT_EQ(f.machine.ReadFile("OUT.TXT"), "one \r\ntwo \r\n");
    // Variables are expanded in RunBatchLine, which a line given directly to a shell does not pass
    // through.
    command::RunLine("echo plain %PATH% > OUT.TXT");
    EXPECT_EQ(f.machine.ReadFile("OUT.TXT"), "plain %PATH% \r\n"); // no expansion on a line
    EXPECT_EQ(Screen(), "");
}

TEST(Interpreter, SecondaryShellsWorkOnACopyOfTheEnvironment) {
    Fixture f;
    // A batch file is needed to show X, since %X% would stay as typed on a direct line.
    f.File("SHOW.BAT", "@echo [%X%]\n");
    command::RunLine("SET X=secondary");
    command::RunPermanentShell("SHOW");
    command::RunPermanentShell("SET X=permanent");
    command::RunPermanentShell("SHOW");
    // RunLine puts the earlier variables back when it ends, so X returns to "permanent" rather
    // than being cleared.
    command::RunLine("SET X=again");
    command::RunPermanentShell("SHOW");
    EXPECT_EQ(Screen(), "[]\n[permanent]\n[permanent]");
}

TEST(Interpreter, DriveChangesKeepEachDrivesDirectory) {
    Fixture f;
    f.machine.WriteFile("d/games/x.txt", "x");
    machine::MapDrive(3, f.machine.HostPath("d"));
    // "cd d:\games" sets the directory of D without leaving C, and "d:" then lands in it. The
    // blank after "c:" is deliberate: a drive change must still be recognised with trailing
    // blanks.
    f.File("T.BAT", "@echo off\ncd d:\\games\nd:\ncd\nc: \ncd\n");
    command::RunPermanentShell("T");
    EXPECT_EQ(Screen(), "D:\\GAMES\nC:\\");
}

TEST(Interpreter, InteractivePromptReadsLinesUntilExit) {
    Fixture f;
    // Must not run: after "cd \sub", typing t has to find the T.BAT in SUB instead.
    f.File("T.BAT", "@echo in t\nEXIT \necho never\n");
    // Backspace turns "hellp" into "hello" and Esc wipes "junk", so neither mistake is left on the
    // screen or in the command.
    machine::Script(
        "type \"echo hellp\"\nkey BACKSPACE\ntype \"o\"\nkey ENTER\n"
        "type \"junk\"\nkey ESC\ntype \"cd \\sub\"\nkey ENTER\ntype \"t\"\nkey ENTER\n");
    f.machine.WriteFile("SUB/T.BAT", "@echo in sub\nexit\n");
    EXPECT_EQ(command::RunInteractive(), 0);
    // An empty line comes before each prompt that follows a command.
    EXPECT_EQ(Screen(),
              "C:\\>echo hello\nhello\n\nC:\\>cd \\sub\n\nC:\\SUB>t\nin sub\n\nC:\\SUB>exit");
}

TEST(Interpreter, CommandOpensAPromptThatExitReturnsFrom) {
    Fixture f;
    // The inner prompt has its own echo setting, so it shows C:\> although this batch file turned
    // echo off. Its exit ends only that prompt, and the batch file goes on to "after".
    f.File("T.BAT", "@echo off\necho before\nCOMMAND\necho after\n");
    machine::Script("type \"echo inside\"\nkey ENTER\ntype \"exit\"\nkey ENTER\n");
    command::RunPermanentShell("T");
    EXPECT_EQ(Screen(), "before\nC:\\>echo inside\ninside\n\nC:\\>exit\nafter");
}

TEST(Interpreter, PermanentPromptIgnoresExitInABatchFileAndEndsOnExitTyped) {
    Fixture f;
    f.File("T.BAT", "@echo off\nEXIT \necho still here\n");
    machine::Script("type \"t\"\nkey ENTER\ntype \"exit\"\nkey ENTER\n");
    EXPECT_EQ(command::RunPermanentPrompt(), 0);
    // The second prompt appears although T.BAT turned echo off, because RunBatches turns it on
    // again once the batch files have ended.
    EXPECT_EQ(Screen(), "C:\\>t\nstill here\n\nC:\\>exit");
}

} // namespace
