// The sample material on the distribution disk works on a fresh install:
// every entry of the two groups loads, and everything an item names is there.

#include "desktop/desktop.h"
#include "desktop/desktop_testing.h"
#include "desktop/launch.h"
#include "platform/dos/dos.h"
#include "toolkit/screen.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace desktop {
namespace {

class Samples : public DesktopTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(InstallDisk());
        ASSERT_NO_FATAL_FAILURE(OpenGraphics());
        dos::File* file = dos::fopen("KARVEL.INI", "rt");
        ASSERT_NE(file, nullptr);
        Settings settings;
        GroupPath path;
        SettingsParse(file, settings, Desk().associations, path);
        dos::fclose(file);
    }
    // Lines of a group file's sections, which the loader must all turn into
    // entries when every file they name is there.
    int SectionLines(std::string_view group) {
        std::string text = Read(group);
        int lines = 0;
        for (size_t at = text.find(".PGM "); at != std::string::npos;
             at = text.find(".PGM ", at + 1))
            ++lines;
        for (size_t at = text.find(".GRP "); at != std::string::npos;
             at = text.find(".GRP ", at + 1))
            ++lines;
        return lines + (text.find("[BACK]") != std::string::npos ? 1 : 0);
    }
    void ExpectRunnable(const std::string& item_file) {
        ProgramItem item;
        ASSERT_TRUE(ProgramItemRead(item_file, item)) << item_file;
        EXPECT_TRUE(dos::exists(item.icon_file)) << item_file << ": " << item.icon_file;
        std::string program = item.command.substr(0, item.command.find(' '));
        std::string drive, directory, name, extension;
        dos::fnsplit(program, &drive, &directory, &name, &extension);
        extension = UpperCase(extension);
        EXPECT_TRUE(dos::exists(program)) << item_file << ": " << program;
        // A document named as the program's argument must be there too.
        std::string rest = item.command.substr(std::min(item.command.size(), program.size() + 1));
        if (rest.find('.') != std::string::npos) {
            EXPECT_TRUE(dos::exists(rest)) << item_file << ": " << rest;
        }
        if (extension != ".EXE" && extension != ".BAT" && extension != ".COM") {
            EXPECT_GE(AssociationFind(extension), 0)
                << item_file << ": nothing opens " << extension << " documents";
        }
    }
    // The line of PROGRAM.BAT that a launch of the entry writes to run it
    // (after the drive, cd, cls and echo lines); graphics are opened again.
    std::string RunLine(int entry) {
        LaunchItem(entry);
        toolkit::GraphicsOpen(0, 0, 1);
        std::istringstream lines(Read("PROGRAM.BAT"));
        std::string line;
        for (int i = 0; i < 6 && std::getline(lines, line); ++i)
            ;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("CALL ", 0) == 0)
            line.erase(0, 5);
        return line;
    }
    // What the batch file runs is one program, with documents after it.
    void ExpectOneProgram(const std::string& item_file, const std::string& run_line) {
        std::istringstream words(run_line);
        std::string word;
        bool first = true;
        while (words >> word) {
            std::string drive, directory, name, extension;
            dos::fnsplit(word, &drive, &directory, &name, &extension);
            extension = UpperCase(extension);
            bool program = extension == ".EXE" || extension == ".BAT" || extension == ".COM";
            EXPECT_EQ(program, first) << item_file << " runs: " << run_line;
            first = false;
        }
    }
};

TEST_F(Samples, EveryItemOfBothGroupsLoadsAndCanRun) {
    std::set<std::string> items;
    for (const char* group : {"KVMAIN.GRP", "TOYS.GRP"}) {
        // The launch writes the group back to its own file.
        GroupPath& path = Desk().path;
        path.GroupLevel = group == std::string("KVMAIN.GRP") ? 0 : 1;
        path.GroupStack[path.GroupLevel] = group;
        GroupClear();
        GroupLoad(group);
        EXPECT_EQ(Desk().group.EntryCount(), SectionLines(group)) << group;
        for (int i = 0; i < Desk().group.EntryCount(); ++i) {
            const GroupEntry& e = Desk().group.entries[i];
            if (e.kind == KindProgram) {
                items.insert(e.fileName);
                ExpectRunnable(e.fileName);
                ExpectOneProgram(e.fileName, RunLine(i));
            }
            if (e.kind == KindBack) {
                EXPECT_TRUE(dos::exists(e.fileName)) << e.fileName;
            }
        }
    }
    EXPECT_EQ(items.size(), 11u);
}

} // namespace
} // namespace desktop
