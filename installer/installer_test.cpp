// The installer in this process on a stand-in distribution disk (drive A:):
// every table file is a few bytes naming itself, except the files the
// installer reads itself, which come from the built disk. Dialogs are answered
// as they open, by their title.

#include "installer/installer.h"
#include "platform/dos/dos.h"
#include "platform/graphics/golden.h"
#include "platform/graphics/graphics.h"
#include "platform/machine/drives.h"
#include "platform/machine/testing.h"
#include "toolkit/test_support.h"
#include "toolkit/toolkit.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {
namespace fs = std::filesystem;

// What the installer reads itself, besides the files it copies.
constexpr const char* kOwnFiles[] = {"EGAVGA.BGI",   "TRIP.CHR",    "KV-INSTL.WIN", "MESSAGE.WIN",
                                     "MESSAGE2.WIN", "YN-CNCL.WIN", "BLUE2-3D.CLR", "SEAARVEL.PAL",
                                     "ARVEL.TCI",    "KARVEL.CLR",  "KARVEL.WIN"};

// The blank before each CR comes from the " \n" endings in KvCdText and KarvelBatText, and the CR
// from writing in text mode. The directory keeps the lower case of the dialog's default, although
// the folder on disk is KARVEL.
constexpr const char* kKarvelBat =
    "@ECHO OFF \r\nC: \r\nCD \\karvel \r\nEXIT \r\nKARVEL2 \r\nPROGRAM \r\n";
// Equal to the first three lines of KARVEL.BAT, because KarvelBatText starts with KvCdText.
constexpr const char* kKvCdBat = "@ECHO OFF \r\nC: \r\nCD \\karvel \r\n";
// Pointer targets at 480 lines.
constexpr const char* kClearDirectory =
    "click 300 184\n"
    "key BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\n"
    "key BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\n";
// Lands on the middle button of the VERIFY box, for which InstallCopyFile gets answer 0 and
// returns Skipped.
constexpr const char* kSkip = "click 320 287\n";

// Script lines that rub out n characters; the default directory "\karvel" takes seven.
std::string Backspaces(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i)
        keys += "key BACKSPACE\n";
    return keys;
}

// Read in binary so that the CRs of the batch files take part in the comparison. A file that
// cannot be opened gives an empty string, so a test that needs a file to be absent asks fs::exists
// instead.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh machine and distribution disk for every test. A test queues its answers by dialog title,
// calls Install, which runs the whole installer in this process, and then looks at the files below
// c_root and at the recorded titles and messages. Answer feeds the input as each dialog starts.
class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override { Start(machine::Adapter::Vga); }
    // Both hooks hold lambdas that captured this fixture, and they outlive it in global state, so
    // they are cleared first. The machine goes before the folder that its drive A: is mapped to.
    void TearDown() override {
        toolkit::Kit().hooks.dialog_start = nullptr;
        installer::InstallerHooks().message_shown = nullptr;
        machine_under_test.reset();
        fs::remove_all(disk);
    }

    // May be called again inside a test to change the adapter: it replaces the machine and the
    // disk folder that SetUp made. The recorded titles and messages are not cleared.
    void Start(machine::Adapter adapter) {
        // The assignment below would build the new machine before destroying the old one;
        // resetting here keeps the two from existing at the same time.
        machine_under_test.reset();
        if (!disk.empty())
            fs::remove_all(disk);
        machine::Options options;
        options.adapter = adapter;
        machine_under_test = std::make_unique<machine::TestMachine>(options);
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string and
        // holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "karvel-install-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        disk = pattern;
        for (const char* name : installer::InstallFileTable())
            std::ofstream(disk / name, std::ios::binary) << "stand-in " << name << "\r\n";
        fs::path built = machine::DiskDirectory();
        for (const char* name : kOwnFiles)
            fs::copy_file(built / name, disk / name, fs::copy_options::overwrite_existing);
        ASSERT_TRUE(machine::MapDrive(0, disk.string()));
        gfx::ResetLibrary();
        toolkit::ToolkitReset();
        // The run starts at the root of A:, where the installer looks up its window files and
        // sources by bare name. Tests check that drive 0 is current again at the end.
        dos::setdisk(0);
        dos::chdir("\\");
        toolkit::Kit().hooks.dialog_start = [this](toolkit::Window* w) { Answer(w); };
        installer::InstallerHooks().message_shown = [this](const std::vector<std::string>& m) {
            messages.push_back(m);
        };
    }

    // Called through the dialog_start hook. It records the title, compares the screen if a golden
    // picture is named for that title, and then schedules the input, so the picture shows the
    // dialog before any key reaches it.
    void Answer(toolkit::Window* w) {
        titles.push_back(w->title);
        // A test that fills goldens needs KARVEL_SOURCE_DIR in the environment, since a
        // std::string cannot be made from a null pointer.
        if (auto golden = goldens.find(w->title); golden != goldens.end()) {
            gfx::GoldenResult result = gfx::CompareWithGolden(
                machine::VideoMemory(), std::string(std::getenv("KARVEL_SOURCE_DIR")) +
                                            "/installer/golden/" + golden->second);
            EXPECT_TRUE(result.ok) << result.message;
        }
        // Indexing creates an empty queue for a title without answers, which leaves the plain
        // Enter below. One answer is used per opening, so a dialog that comes up twice takes two
        // entries in order.
        std::deque<std::string>& queue = answers[w->title];
        std::string script = "key ENTER\n";
        if (!queue.empty()) {
            script = queue.front();
            queue.pop_front();
        }
        std::string error;
        ASSERT_TRUE(machine::Script("wait 100\n" + script, &error)) << error;
    }

    int Install() { return installer::InstallerMain(); }

    // Takes a host path below the folder of drive C:, where the directory typed as \karvel appears
    // as KARVEL.
    std::string Installed(const std::string& relative) const {
        return Slurp(fs::path(machine_under_test->c_root) / relative);
    }
    // True when some box contained exactly this line; part of a line does not match. It sees what
    // the message_shown hook reports, which includes the overwrite question but not the Install
    // dialog.
    bool Said(const std::string& line) const {
        for (const std::vector<std::string>& m : messages)
            for (const std::string& l : m)
                if (l == line)
                    return true;
        return false;
    }
    int Count(const std::string& title) const {
        return static_cast<int>(std::count(titles.begin(), titles.end(), title));
    }

    std::unique_ptr<machine::TestMachine> machine_under_test;
    fs::path disk;
    // Input scripts by dialog title, used from the front.
    std::map<std::string, std::deque<std::string>> answers;
    // Golden picture file by dialog title; dialogs not named here are not compared.
    std::map<std::string, std::string> goldens;
    std::vector<std::string> titles;
    // The strings of each reported box in order, its title first.
    std::vector<std::vector<std::string>> messages;
};

TEST_F(InstallerTest, DefaultAnswersCopyTheTableAndWriteBothBatchFiles) {
    goldens = {{"Welcome", "welcome_480.png"}, {"Install", "install_dialog.png"}};
    EXPECT_EQ(Install(), 0);
    for (const char* name : installer::InstallFileTable())
        EXPECT_EQ(Installed(std::string("KARVEL/") + name), Slurp(disk / name)) << name;
    EXPECT_EQ(Installed("KARVEL/KARVEL.BAT"), kKarvelBat);
    EXPECT_EQ(Installed("KARVEL/KV-CD.BAT"), kKvCdBat);
    // The two "Karvel" entries are the closing boxes: the completion message and the AUTOEXEC.BAT
    // advice.
    EXPECT_EQ(titles, (std::vector<std::string>{"Welcome", "Install", "Karvel", "Karvel"}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], (std::vector<std::string>{"Karvel", "", "Installation completed."}));
    const std::vector<std::string>& advice = messages[1];
    ASSERT_EQ(advice.size(), 7u);
    EXPECT_EQ(advice[3], "Add these lines to your AUTOEXEC.BAT:");
    EXPECT_EQ(advice[5], "SET PATH = C:\\karvel;%PATH%");
    // 11 characters for "SET PATH = ", 2 for "C:", 7 for "\karvel" and 7 for ";%PATH%" make 27.
    // KarvelLine pads the 6 of "KARVEL" with 21 blanks to the same length, so the two lines stay
    // aligned in the box.
    EXPECT_EQ(advice[5].size(), 27u);
    EXPECT_EQ(advice[6], "KARVEL" + std::string(21, ' '));
    EXPECT_EQ(dos::getdisk(), 0) << "the starting drive is current at the end";
    std::string c_directory;
    // getcurdir counts drives from 1 for A:, so 3 is C:, while getdisk and setdisk count from 0.
    dos::getcurdir(3, c_directory);
    EXPECT_EQ(c_directory, "KARVEL");
}

// One row of the table below: what is typed into the Install dialog and what must come of it.
struct DialogCase {
    const char* name;
    const char* script;           // typed into the install dialog before Enter
    const char* expected_bat;     // KARVEL.BAT, or "" when none may be written
    const char* bat_at;           // where it is, below drive C: or D: (host folder "d")
    const char* expected_message; // a line one of the boxes showed
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const DialogCase& c, std::ostream* out) {
    *out << c.name;
}

// Backslashes are escaped twice, once for C++ and once for the script's quoted text, so the last
// row types \no\karvel. In the second row PathLine joins drive and directory as they stand, giving
// "C:karvel", which DOS takes relative to the current directory of C:.
const DialogCase kDialogCases[] = {
    {"a lower-case drive letter installs to that drive",
     "key BACKSPACE\nkey BACKSPACE\ntype \"d:\"\n",
     "@ECHO OFF \r\nD: \r\nCD \\karvel \r\nEXIT \r\nKARVEL2 \r\nPROGRAM \r\n",
     "d/KARVEL/KARVEL.BAT", "Installation completed."},
    {"a directory without a leading backslash is used as typed", "type \"karvel\"\n",
     "@ECHO OFF \r\nC: \r\nCD karvel \r\nEXIT \r\nKARVEL2 \r\nPROGRAM \r\n", "KARVEL/KARVEL.BAT",
     "SET PATH = C:karvel;%PATH%"},
    {"a missing parent directory cannot be created", "type \"\\\\no\\\\karvel\"\n", "", "",
     "Unable to create directory."},
};

class InstallDialogTest : public InstallerTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(InstallDialogTest, Installs) {
    const DialogCase& c = GetParam();
    // Drive D: is a folder inside the one for C:, so Installed can reach both drives with a
    // relative path.
    fs::create_directories(fs::path(machine_under_test->c_root) / "d");
    ASSERT_TRUE(machine::MapDrive(3, machine_under_test->HostPath("d")));
    // The dialog opens on the drive field, so the row that types "d:" can start at once. The other
    // rows must first click into the directory field and empty it.
    std::string script = c.script;
    if (script.find("type \"d:\"") == std::string::npos)
        script = kClearDirectory + script;
    answers["Install"] = {script + "key ENTER\n"};
    EXPECT_EQ(Install(), 0);
    EXPECT_TRUE(Said(c.expected_message)) << c.expected_message;
    // With no batch file expected, the missing parent \no must not have been created on the way
    // either.
    if (*c.expected_bat)
        EXPECT_EQ(Installed(c.bat_at), c.expected_bat);
    else
        EXPECT_FALSE(fs::exists(fs::path(machine_under_test->c_root) / "NO"));
    EXPECT_EQ(dos::getdisk(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallDialogTest, ::testing::ValuesIn(kDialogCases));

// From the keyboard: the dialog opens on the drive field, Tab reaches the
// drive list after the directory field, Down chooses the next drive into the
// field as a click on it would, and Enter installs there.
TEST_F(InstallerTest, DownOnTheDriveListChoosesTheNextDrive) {
    fs::create_directories(fs::path(machine_under_test->c_root) / "d");
    ASSERT_TRUE(machine::MapDrive(3, machine_under_test->HostPath("d")));
    answers["Install"] = {"key TAB\nkey TAB\nkey DOWN\nkey ENTER\n"};
    EXPECT_EQ(Install(), 0);
    EXPECT_EQ(Installed("d/KARVEL/KARVEL.BAT"),
              "@ECHO OFF \r\nD: \r\nCD \\karvel \r\nEXIT \r\nKARVEL2 \r\nPROGRAM \r\n");
}

// The install dialog's controls, in the kinds and order of the shipped file,
// on a frame from x = 10 to 630 with a directory field 500 pixels wide.
std::vector<toolkit::testing::ControlSpec> WideInstallControls() {
    using toolkit::ControlType;
    // The order matters to the tests below: entry 2 is the drive field, 3 the drive list, and 7,
    // the last, the directory field.
    return {{ControlType::PushButton, 290, 250, 370, 272, "Install", 13},
            {ControlType::PushButton, 390, 250, 470, 272, "Cancel", 27},
            {ControlType::TextField, 16, 174, 80, 194},
            {ControlType::ListBox, 16, 200, 80, 283, "", 0, 0, 0, 0, 0, 1},
            {ControlType::PushButton, 82, 200, 98, 216, "\x1E", 0, 0, 0, 0, 0, 1},
            {ControlType::PushButton, 82, 267, 98, 283, "\x1F", 0, 0, 0, 0, 0, 1},
            {ControlType::Label, 120, 158, 200, 170, "Directory:"},
            {ControlType::TextField, 120, 174, 620, 194}};
}

TEST_F(InstallerTest, ADirectoryTooLongForTheAdviceLineIsRefusedBeforeCopying) {
    // The shipped dialog's field holds fewer characters than the limit; this
    // one holds more, as a changed window file may.
    std::ofstream(disk / "KV-INSTL.WIN", std::ios::binary)
        << toolkit::testing::WinBytes(10, 130, 630, 300, WideInstallControls());
    // A backslash and 36 x's make 37 characters, one more than DirectoryLimit gives: the PATH line
    // without a directory takes 20 of its 56, leaving 36. The second answer cancels the dialog
    // when it comes back after the refusal.
    answers["Install"] = {"click 300 184\n" + Backspaces(7) + "type \"\\\\" + std::string(36, 'x') +
                              "\"\nkey ENTER\n",
                          "key ESC\n"};
    EXPECT_EQ(Install(), 0);
    EXPECT_TRUE(Said("This directory name is too long:"));
    EXPECT_TRUE(Said("at most 36 characters fit."));
    EXPECT_EQ(Count("Installing"), 0);
    EXPECT_TRUE(fs::is_empty(machine_under_test->c_root));
}

// An install dialog whose file lacks its fields or its list is not shown:
// the installer ends as after Cancel, and nothing is copied.
TEST_F(InstallerTest, AnInstallWindowWithoutItsFieldsEndsAsCancelled) {
    std::vector<toolkit::testing::ControlSpec> label_for_directory = WideInstallControls();
    // The number of controls stays right here and just the type is wrong; the other variant is one
    // control short.
    label_for_directory[7].type = toolkit::ControlType::Label;
    std::vector<toolkit::testing::ControlSpec> no_directory = WideInstallControls();
    no_directory.pop_back();
    for (const auto& controls : {label_for_directory, no_directory}) {
        std::ofstream(disk / "KV-INSTL.WIN", std::ios::binary)
            << toolkit::testing::WinBytes(10, 130, 630, 300, controls);
        // Both variants run in one fixture, so the titles of the first run must not count in the
        // second.
        titles.clear();
        EXPECT_EQ(Install(), 0);
        EXPECT_EQ(titles, (std::vector<std::string>{"Welcome"}));
        EXPECT_TRUE(fs::is_empty(machine_under_test->c_root));
        EXPECT_EQ(dos::getdisk(), 0);
    }
}

TEST_F(InstallerTest, AnExistingFileAsksAndSkipKeepsIt) {
    machine_under_test->WriteFile("KARVEL/KARVEL2.EXE", "old");
    answers["VERIFY"] = {kSkip};
    EXPECT_EQ(Install(), 0);
    EXPECT_EQ(Count("VERIFY"), 1) << "the existing directory itself raises no question";
    ASSERT_FALSE(messages.empty());
    // The hook gets the question from its fourth string on, so the button texts Yes, Skip and
    // Abort are not in the message.
    EXPECT_EQ(messages[0], (std::vector<std::string>{"VERIFY", "C:\\karvel\\KARVEL2.EXE", "",
                                                     "This file already exists!",
                                                     "Do you want to overwrite file?"}));
    EXPECT_EQ(Installed("KARVEL/KARVEL2.EXE"), "old");
    EXPECT_EQ(Installed("KARVEL/KVMAIN.GRP"), Slurp(disk / "KVMAIN.GRP"));
    // A skipped file does not count as a failure: the batch files are still written.
    EXPECT_EQ(Installed("KARVEL/KARVEL.BAT"), kKarvelBat);
}

TEST_F(InstallerTest, AbortInTheQuestionEndsAtOnceWithoutBatchFiles) {
    machine_under_test->WriteFile("KARVEL/KARVEL.MNU", "old");
    // Esc gives an answer that is neither 0 nor 1, which InstallCopyFile returns as Abort.
    answers["VERIFY"] = {"key ESC\n"};
    EXPECT_EQ(Install(), 0);
    EXPECT_EQ(Installed("KARVEL/KARVEL2.EXE"), Slurp(disk / "KARVEL2.EXE")) << "copied before";
    EXPECT_FALSE(fs::exists(machine_under_test->HostPath("KARVEL/KARVEL.DOC")));
    EXPECT_FALSE(fs::exists(machine_under_test->HostPath("KARVEL/KARVEL.BAT")));
    EXPECT_FALSE(fs::exists(machine_under_test->HostPath("KARVEL/KV-CD.BAT")));
    EXPECT_EQ(Count("Karvel"), 0);
    EXPECT_EQ(dos::getdisk(), 0);
}

TEST_F(InstallerTest, AMissingSourceIsReportedAndTheRestCopied) {
    fs::remove(disk / "KARVEL.MNU");
    EXPECT_EQ(Install(), 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], (std::vector<std::string>{"ATTENTION", "KARVEL.MNU", "",
                                                     "Could not find file!  Install disk",
                                                     "may need to be replaced."}));
    EXPECT_EQ(Installed("KARVEL/KVMAIN.GRP"), Slurp(disk / "KVMAIN.GRP"));
    EXPECT_TRUE(Said("1 file could not be copied."));
    EXPECT_FALSE(Said("Installation completed."));
}

TEST_F(InstallerTest, ACopyThatFailsIsReportedAndCounted) {
    // Two table files too large for the disk, which a size limit stands for.
    std::ofstream(disk / "KARVEL.DOC", std::ios::binary) << std::string(300000, 'd');
    std::ofstream(disk / "HELP1.DOC", std::ios::binary) << std::string(300000, 'h');
    {
        // At 300000 bytes both files exceed the limit, so what arrives differs in size from the
        // source and InstallCopyFile returns Failed. The inner block ends the limit before the
        // results are checked.
        machine::FileSizeLimit full_disk(200000);
        EXPECT_EQ(Install(), 0);
    }
    EXPECT_TRUE(Said("C:\\karvel\\KARVEL.DOC"));
    EXPECT_TRUE(Said("Could not copy this file!"));
    EXPECT_TRUE(Said("2 files could not be copied."));
    EXPECT_FALSE(Said("Installation completed."));
    EXPECT_EQ(Installed("KARVEL/KVMAIN.GRP"), Slurp(disk / "KVMAIN.GRP")) << "the run goes on";
}

TEST_F(InstallerTest, ABatchFileThatCannotBeWrittenIsReportedWithoutTheClosingBoxes) {
    // A directory of that name cannot be opened for writing, so WriteBatchFile returns 0.
    fs::create_directories(machine_under_test->HostPath("KARVEL/KARVEL.BAT"));
    EXPECT_EQ(Install(), 0);
    EXPECT_TRUE(Said("C:\\karvel\\KARVEL.BAT"));
    EXPECT_TRUE(Said("Unable to write this file."));
    EXPECT_EQ(Count("Karvel"), 0);
}

TEST_F(InstallerTest, AReadOnlyDiskStillInstalls) {
    // The scratch file cannot be written on the disk, as on a packaged copy.
    std::ofstream(disk / "!LOG.!!!") << "";
    // With the write permission gone, the COPY output cannot go to the scratch file, and the run
    // has to use NUL as the log name.
    fs::permissions(disk / "!LOG.!!!", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(Install(), 0);
    EXPECT_EQ(Installed("KARVEL/KVMAIN.GRP"), Slurp(disk / "KVMAIN.GRP"));
    EXPECT_TRUE(Said("Installation completed."));
}

TEST_F(InstallerTest, NoDriveCEndsWithTheHardDiskMessage) {
    fs::create_directories(fs::path(machine_under_test->c_root) / "d");
    // D: stays available, which shows that another drive does not stand in for C:.
    ASSERT_TRUE(machine::MapDrive(3, machine_under_test->HostPath("d")));
    // An empty path takes away drive 2, which is C:.
    machine::MapDrive(2, "");
    EXPECT_EQ(Install(), 0);
    EXPECT_EQ(messages, (std::vector<std::vector<std::string>>{
                            {"ERROR", "", "Cannot find hard drive,", "installation terminated."}}));
    EXPECT_EQ(Count("Install"), 0);
    EXPECT_EQ(dos::getdisk(), 0);
}

TEST_F(InstallerTest, WithoutAnAdapterItExplainsInTextModeAndChangesNothing) {
    // Replaces the VGA machine from SetUp before anything has run on it.
    Start(machine::Adapter::None);
    EXPECT_EQ(Install(), 0);
    EXPECT_TRUE(titles.empty());
    EXPECT_TRUE(fs::is_empty(machine_under_test->c_root));
    EXPECT_EQ(dos::getdisk(), 0);
}

TEST_F(InstallerTest, AbortInTheInstallingWindowEndsAfterTheCurrentFile) {
    // Copying takes no machine time, so the press on Abort is made while the
    // first file's question is answered by Enter, away from its buttons; this
    // window file puts Abort there.
    using toolkit::ControlType;
    std::ofstream(disk / "MESSAGE.WIN", std::ios::binary) << toolkit::testing::WinBytes(
        80, 165, 560, 315, {{ControlType::PushButton, 90, 276, 170, 298, "OK", 13, 27}});
    machine_under_test->WriteFile("KARVEL/KARVEL2.EXE", "old");
    // The point (130, 287) lies inside the button at 90 to 170 by 276 to 298. The press is still
    // held when Enter closes the question, so the Installing window finds it there after the first
    // file.
    answers["VERIFY"] = {"move 130 287\npress\nkey ENTER\nwait 100\nrelease\n"};
    EXPECT_EQ(Install(), 0);
    EXPECT_EQ(Installed("KARVEL/KARVEL2.EXE"), Slurp(disk / "KARVEL2.EXE")) << "the current file";
    EXPECT_FALSE(fs::exists(machine_under_test->HostPath("KARVEL/KARVEL.MNU")));
    EXPECT_FALSE(fs::exists(machine_under_test->HostPath("KARVEL/KARVEL.BAT")));
    EXPECT_EQ(Count("Karvel"), 0);
    EXPECT_EQ(dos::getdisk(), 0);
}

// From the keyboard: Esc typed while a file is being copied is the Abort.
TEST_F(InstallerTest, EscInTheInstallingWindowIsItsAbort) {
    machine_under_test->WriteFile("KARVEL/KARVEL2.EXE", "old");
    // The order counts: Enter answers the question with Yes, and Esc is left in the keyboard queue
    // for the Installing window. Sent first, Esc would abort in the question itself and the old
    // file would stay.
    answers["VERIFY"] = {"key ENTER\nkey ESC\n"};
    EXPECT_EQ(Install(), 0);
    EXPECT_EQ(Installed("KARVEL/KARVEL2.EXE"), Slurp(disk / "KARVEL2.EXE")) << "the current file";
    EXPECT_FALSE(fs::exists(machine_under_test->HostPath("KARVEL/KARVEL.MNU")));
    EXPECT_FALSE(fs::exists(machine_under_test->HostPath("KARVEL/KARVEL.BAT")));
}

} // namespace
