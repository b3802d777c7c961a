/*
 * Checks the configuration file's rules through the three public functions that apply them,
 * comparing the resulting options or the error text. The fixture gives each test a temporary
 * folder with a `games` folder in it, and Write puts a karvel.conf beside that. Tests of single
 * lines pass their text straight to ApplyConfigText, those about files use real paths, and the
 * last one adds a command line on top.
 */
#include "host/config_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace host {
namespace {
namespace fs = std::filesystem;

struct ConfigFile : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "karvel-conf-XXXXXX").string();
        // mkdtemp replaces the X's inside `pattern` itself, so afterwards the string holds the
        // name of the folder made.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        // Serves as the existing folder that a drive key demands, and as a path that exists but
        // cannot be read as a file.
        fs::create_directories(dir / "games");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the text is on file
        // before the path is returned. A second Write in the same test replaces the first.
        std::ofstream(dir / "karvel.conf") << text;
        return (dir / "karvel.conf").string();
    }
};

TEST_F(ConfigFile, EveryKeyOfAGoodFile) {
    std::string games = (dir / "games").string();
    // Besides the keys, the text covers a comment line, an empty line, a key in mixed case with
    // blanks before it, a comment after a value, a '#' within a folder name, and a CR LF line end.
    std::string path = Write("# what I set once\n"
                             "\n"
                             "scale = 3\n"
                             "  Fullscreen=yes   # a comment after a value\n"
                             "adapter = EGA\n"
                             "mouse = seamless\n"
                             "renderer = accelerated\n"
                             "drive_d = " +
                             games +
                             "\n"
                             "data = /srv/karvel#1\n"
                             "screenshots = ~/shots\n"
                             "trust = /usr/bin/true\n"
                             "trust = ~/bin/tool\n"
                             "screenshot_4x3 = on\r\n");
    HostOptions o;
    std::string error;
    // Needs HOME in the environment: without it the ~/ lines are refused and the test stops here,
    // before getenv's result is used below.
    ASSERT_TRUE(ApplyConfigFile(path, &o, &error)) << error;
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.adapter, machine::Adapter::Ega);
    EXPECT_TRUE(o.seamless_mouse);
    EXPECT_EQ(o.renderer, "accelerated");
    ASSERT_EQ(o.drives.size(), 1u);
    // Drives count from 0 for A, so D is 3.
    EXPECT_EQ(o.drives[0].drive, 3);
    EXPECT_EQ(o.drives[0].directory, games);
    EXPECT_EQ(o.data_dir, "/srv/karvel#1");
    EXPECT_EQ(o.screenshot_dir, std::string(std::getenv("HOME")) + "/shots");
    EXPECT_TRUE(o.screenshot_4x3);
    // Repeated trust lines add up, in the order of the file.
    EXPECT_EQ(o.trusted, (std::vector<std::string>{
                             "/usr/bin/true", std::string(std::getenv("HOME")) + "/bin/tool"}));
}

// Every yes-or-no key takes each documented word, in any case, alike.
TEST_F(ConfigFile, EveryYesOrNoKeyTakesTheSameWords) {
    struct Key {
        const char* name;
        // A pointer to the member lets one loop set and check either option.
        bool HostOptions::*field;
    };
    const Key keys[] = {{"fullscreen", &HostOptions::fullscreen},
                        {"screenshot_4x3", &HostOptions::screenshot_4x3}};
    const std::pair<const char*, bool> words[] = {
        {"yes", true},  {"no", false}, {"true", true}, {"false", false}, {"on", true},
        {"off", false}, {"1", true},   {"0", false},   {"YES", true},    {"False", false}};
    for (const Key& key : keys)
        for (auto [word, meaning] : words) {
            HostOptions o;
            // Starts from the opposite value, so a word that was accepted but not stored would
            // show; "no", for one, must turn true into false.
            o.*key.field = !meaning;
            std::string error;
            EXPECT_TRUE(
                ApplyConfigText(std::string(key.name) + " = " + word + "\n", "k.conf", &o, &error))
                << key.name << " = " << word << ": " << error;
            EXPECT_EQ(o.*key.field, meaning) << key.name << " = " << word;
        }
}

TEST_F(ConfigFile, AMissingFileLeavesTheDefaultsAndAnUnreadableOneIsRefused) {
    HostOptions o;
    std::string error;
    EXPECT_TRUE(ApplyConfigFile((dir / "absent.conf").string(), &o, &error));
    // The file's rules allow 1 to 16 only, so 0 shows that no scale was set.
    EXPECT_EQ(o.scale, 0);
    // The folder gets past the check for a missing file and is then refused as unreadable.
    EXPECT_FALSE(ApplyConfigFile((dir / "games").string(), &o, &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST_F(ConfigFile, ABadLineNamesTheFileTheLineAndTheProblem) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"scale = 2\nscal = 2\n", "line 2: unknown key 'scal'"},
        {"scale = 0\n", "line 1: '0' is not a whole number from 1 to 16"},
        {"scale = 2x\n", "'2x' is not a whole number"},
        {"fullscreen = maybe\n", "'maybe' is not one of yes, no, true, false, on, off, 1, 0"},
        {"screenshot_4x3 = 2\n", "'2' is not one of yes, no, true, false, on, off, 1, 0"},
        {"adapter = cga\n", "'cga' is not one of vga, ega, none"},
        {"mouse = fast\n", "'fast' is not one of captured, seamless"},
        {"renderer = gpu\n", "'gpu' is not one of software, accelerated"},
        {"trust = tool\n", "the program 'tool' must be absolute"},
        {"\n\nscale\n", "line 3: expected key = value"},
        {"= 3\n", "no key before '='"},
        {"scale =\n", "scale has no value"},
        {"scale = 2\nscale = 3\n", "line 2: scale is set twice"},
        {"data = relative/dir\n", "must be absolute (/...) or start with ~/"},
        {"drive_q = /no/such/folder\n", "drive Q: /no/such/folder is not a folder"},
        {"drive_cc = /tmp\n", "unknown key 'drive_cc'"},
    };
    for (const Case& c : cases) {
        // New options and a new error for each case, so that nothing carries over from the one
        // before.
        HostOptions o;
        std::string error;
        EXPECT_FALSE(ApplyConfigText(c.text, "/home/me/karvel.conf", &o, &error)) << c.text;
        // rfind from position 0 can match only at the start, which makes this a test of the
        // prefix.
        EXPECT_EQ(error.rfind("/home/me/karvel.conf line ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(ConfigFile, TheCommandLineWinsOverTheFile) {
    std::string games = (dir / "games").string();
    std::string path =
        Write("scale = 3\nadapter = ega\ndrive_c = " + games + "\ndrive_d = " + games + "\n");
    HostOptions o;
    std::string error;
    // Both sources set the scale and drive C, while the adapter and drive D come from the file
    // alone, so overriding and keeping are both seen.
    ASSERT_TRUE(ReadHostOptions({"--scale", "2", "--drive", "C=/cmdline"}, path, &o, &error))
        << error;
    EXPECT_EQ(o.scale, 2);
    EXPECT_EQ(o.adapter, machine::Adapter::Ega); // the file's, the command line says nothing
    // Drives are mapped in order, so the command line's C: comes last and wins.
    ASSERT_EQ(o.drives.size(), 3u);
    // The list holds the file's C and D, then the command line's C, which is drive 2.
    EXPECT_EQ(o.drives.back().drive, 2);
    EXPECT_EQ(o.drives.back().directory, "/cmdline");

    // --help and --version need no good file; anything else does.
    std::string bad = Write("scale = huge\n");
    // Returns before the file is opened, so the bad scale goes unnoticed. Reusing `o` is fine,
    // since ReadHostOptions resets it first.
    EXPECT_TRUE(ReadHostOptions({"--version"}, bad, &o, &error));
    EXPECT_TRUE(o.version);
    // This argument does not end the reading early, so the same file is now applied and refused.
    EXPECT_FALSE(ReadHostOptions({"--headless"}, bad, &o, &error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
}

} // namespace
} // namespace host
