// Files: text and untranslated modes, the word readers, replacing writes and
// the devices.

#include "platform/dos/dos.h"
#include "platform/machine/drives.h"
#include "platform/machine/session.h"
#include "platform/machine/testing.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
namespace fs = std::filesystem;

// Checks the file services by comparing the raw bytes on the host with what a program sees through
// the dos functions. Each test sets up its own TestMachine before it touches a file, then prepares
// or inspects files from the host side and opens the same ones by DOS name. ReadAll and Write
// cover a whole open, transfer and close; tests call the dos functions directly where they need
// partial, mixed or failing access.
std::string ReadAll(std::string_view path, std::string_view mode) {
    dos::File* f = dos::fopen(path, mode);
    // A marker, so that a failed open is not mistaken for an empty file.
    if (!f)
        return "<none>";
    std::string text;
    for (int c; (c = dos::fgetc(f)) != dos::EOF_;)
        text += static_cast<char>(c);
    dos::fclose(f);
    return text;
}

void Write(std::string_view path, std::string_view mode, std::string_view text) {
    dos::File* f = dos::fopen(path, mode);
    // A fatal assertion leaves only this helper, not the test that called it; it also requires the
    // helper to return void.
    ASSERT_NE(f, nullptr) << path;
    EXPECT_EQ(dos::fwrite(text.data(), 1, text.size(), f), text.size());
    EXPECT_EQ(dos::fclose(f), 0);
}

TEST(Files, TextModeWritesCrLfAndReadsItBack) {
    machine::TestMachine m;
    Write("T.TXT", "w", "one\ntwo\n\nthree");
    EXPECT_EQ(m.ReadFile("T.TXT"), "one\r\ntwo\r\n\r\nthree");
    EXPECT_EQ(ReadAll("T.TXT", "r"), "one\ntwo\n\nthree");
    EXPECT_EQ(ReadAll("T.TXT", "rb"), "one\r\ntwo\r\n\r\nthree");
    // The literal is split because "\x1ac" would be read as one longer hex escape. The 7 bytes are
    // a, LF, b, CR, LF, Ctrl-Z and c.
    Write("B.BIN", "wb",
          std::string("a\nb\r\n\x1a"
                      "c",
                      7));
    EXPECT_EQ(m.ReadFile("B.BIN"), std::string("a\nb\r\n\x1a"
                                               "c",
                                               7));
    EXPECT_EQ(ReadAll("B.BIN", "rb"), std::string("a\nb\r\n\x1a"
                                                  "c",
                                                  7));
    // A lone CR stays, and Ctrl-Z ends a text.
    EXPECT_EQ(ReadAll("B.BIN", "rt"), "a\nb\n");
    // The second CR is the last byte of the file, so there is no next byte to compare it with.
    m.WriteFile("CR.TXT", "a\rb\r");
    EXPECT_EQ(ReadAll("CR.TXT", "r"), "a\rb\r");
}

TEST(Files, UntranslatedBlocksRoundTrip) {
    machine::TestMachine m;
    std::string bytes;
    // 7 and 256 share no factor, so each run of 256 bytes holds every value, CR, LF and Ctrl-Z
    // among them. 10000 bytes also take more than two fills of the 4096-byte buffer.
    for (int i = 0; i < 10000; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    Write("BLOCK.BIN", "wb", bytes);
    EXPECT_EQ(m.ReadFile("BLOCK.BIN"), bytes);
    dos::File* f = dos::fopen("BLOCK.BIN", "rb");
    ASSERT_NE(f, nullptr);
    std::string back(bytes.size() + 10, '\0');
    EXPECT_EQ(dos::fread(back.data(), 3000, 4, f), 3u); // three whole blocks and a part
    // The 1000 bytes beyond the third block must have been stored as well.
    EXPECT_EQ(back.substr(0, bytes.size()), bytes);
    dos::fclose(f);
}

TEST(Files, CrLfSplitAcrossTheReadBufferIsOneLineEnd) {
    machine::TestMachine m;
    // With 4094 the CR and LF end the first 4096-byte read, with 4095 the CR is its last byte and
    // the LF opens the next, and with 4096 both lie in the second.
    for (size_t before : {4094u, 4095u, 4096u}) {
        std::string bytes(before, 'x');
        bytes += "\r\nend";
        m.WriteFile("BIG.TXT", bytes);
        EXPECT_EQ(ReadAll("BIG.TXT", "r"), std::string(before, 'x') + "\nend") << before;
    }
}

TEST(Files, AppendAndUpdateModes) {
    machine::TestMachine m;
    Write("A.TXT", "a", "one\n");
    Write("A.TXT", "a", "two\n");
    EXPECT_EQ(m.ReadFile("A.TXT"), "one\r\ntwo\r\n");
    dos::File* f = dos::fopen("A.TXT", "r+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos::fgetc(f), 'o');
    // The read before this took all 10 bytes ahead, so the write lands on the second byte only if
    // the descriptor is first moved back.
    EXPECT_EQ(dos::fputc('N', f), 'N');
    // "N" is still in the buffer here; the position counts it all the same.
    EXPECT_EQ(dos::ftell(f), 2);
    EXPECT_EQ(dos::filelength(f), 10);
    // One byte before the end, at offset 9, stands the last LF.
    EXPECT_EQ(dos::fseek(f, -1, 2), 0);
    EXPECT_EQ(dos::fgetc(f), '\n');
    EXPECT_EQ(dos::fgetc(f), dos::EOF_);
    EXPECT_TRUE(dos::feof(f));
    dos::fclose(f);
    EXPECT_EQ(m.ReadFile("A.TXT"), "oNe\r\ntwo\r\n");
    EXPECT_EQ(dos::fopen("MISSING.TXT", "r"), nullptr);
    EXPECT_EQ(dos::fopen("A.TXT", "x"), nullptr);
    // The host would open a directory for reading, so the refusal has to come from the file
    // services.
    fs::create_directory(m.HostPath("DIR"));
    EXPECT_EQ(dos::fopen("DIR", "r"), nullptr);
}

TEST(Files, ReadersTakeWordsNumbersAndLinesAsScanfAndFgetsDo) {
    machine::TestMachine m;
    m.WriteFile("W.TXT", "[SYSTEM]\r\nTitle  My desk\r\n -12 +7 x9 -\r\n");
    dos::File* f = dos::fopen("W.TXT", "r");
    ASSERT_NE(f, nullptr);
    std::string word;
    int value = 0;
    ASSERT_TRUE(dos::ReadWord(f, word));
    EXPECT_EQ(word, "[SYSTEM]");
    ASSERT_TRUE(dos::ReadWord(f, word));
    EXPECT_EQ(word, "Title");
    // Two blanks follow "Title": this takes the first, and the second begins the line read next.
    EXPECT_EQ(dos::fgetc(f), ' '); // the blank after a word is left unread
    char line[64];
    ASSERT_NE(dos::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, " My desk\n");
    ASSERT_TRUE(dos::ReadInt(f, value));
    EXPECT_EQ(value, -12);
    ASSERT_TRUE(dos::ReadInt(f, value));
    EXPECT_EQ(value, 7);
    // "x" is no digit and goes back to the file, so ReadWord still finds "x9" whole.
    EXPECT_FALSE(dos::ReadInt(f, value));
    ASSERT_TRUE(dos::ReadWord(f, word));
    EXPECT_EQ(word, "x9");
    EXPECT_FALSE(dos::ReadInt(f, value)); // a lone sign is no number
    // Both the line end and the sign were given back, and the sign comes out first.
    ASSERT_TRUE(dos::ReadWord(f, word));
    EXPECT_EQ(word, "-");
    EXPECT_FALSE(dos::ReadWord(f, word));
    EXPECT_EQ(dos::fgets(line, sizeof line, f), nullptr);
    dos::fclose(f);
}

std::vector<std::string> Listing() {
    std::vector<std::string> names;
    dos::ffblk block;
    for (int r = dos::findfirst("*.*", &block, 0); r == 0; r = dos::findnext(&block))
        names.push_back(block.ff_name);
    return names;
}

TEST(Files, ReplacingWriteAppearsOnlyWhenClosed) {
    machine::TestMachine m;
    m.WriteFile("karvel.ini", "old\r\n");
    dos::File* f = dos::OpenReplacing("KARVEL.INI", "w");
    ASSERT_NE(f, nullptr);
    dos::fputs("new\n", f);
    // Sends the bytes to the host while the file is still open, so the next check shows that they
    // did not go to the target.
    dos::fflush(f);
    EXPECT_EQ(m.ReadFile("karvel.ini"), "old\r\n");
    EXPECT_EQ(Listing(), std::vector<std::string>{"KARVEL.INI"}); // the temporary is unseen
    EXPECT_EQ(dos::fclose(f), 0);
    EXPECT_EQ(m.ReadFile("karvel.ini"), "new\r\n"); // its host name is kept
    // Counts host entries, since a leftover temporary would not appear in Listing.
    EXPECT_EQ(std::distance(fs::directory_iterator(m.c_root), fs::directory_iterator()), 1);
    EXPECT_EQ(dos::OpenReplacing("KARVEL.INI", "r"), nullptr);
    EXPECT_EQ(dos::OpenReplacing("NOWHERE\\X.INI", "w"), nullptr);
}

TEST(Files, FailedReplacingWriteLeavesTheOldFileWhole) {
    machine::TestMachine m;
    std::string old = "[SYSTEM]\r\nTitle Karvel\r\n*END*\r\n";
    m.WriteFile("KARVEL.INI", old);
    int closed = 0;
    {
        machine::FileSizeLimit full_disk(1000);
        dos::File* f = dos::OpenReplacing("KARVEL.INI", "w");
        ASSERT_NE(f, nullptr);
        // Each line takes 32 bytes on disk, so the 128th fills the 4096-byte buffer and causes the
        // first host write, well over the limit of 1000.
        for (int i = 0; i < 1000; ++i)
            dos::fputs("Title a longer title than fits\n", f);
        // Closed inside the block, because closing still flushes, syncs and renames while the
        // limit is in place.
        closed = dos::fclose(f);
    }
    EXPECT_EQ(closed, dos::EOF_);
    EXPECT_EQ(m.ReadFile("KARVEL.INI"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(m.c_root), fs::directory_iterator()), 1);
}

// New files and folders keep their owner's access whatever the umask; the
// mask narrows only the group's and others' bits.
TEST(Files, NewFilesAndFoldersAreTheirOwnersUnderAnyUmask) {
    struct Case {
        mode_t umask, file, folder;
    } cases[] = {
        {0777, 0600, 0700},
        {0277, 0600, 0700},
        {0027, 0640, 0750},
        {0022, 0644, 0755},
    };
    mode_t old = ::umask(022);
    for (const Case& c : cases) {
        ::umask(c.umask); // as the host was started
        machine::TestMachine m;
        Write("WRITTEN.TXT", "w", "text");
        dos::File* replaced = dos::OpenReplacing("PROGRAM.BAT", "w");
        ASSERT_NE(replaced, nullptr);
        EXPECT_EQ(dos::fclose(replaced), 0);
        ASSERT_EQ(dos::mkdir("FOLDER"), 0);
        Write("FOLDER\\INSIDE.TXT", "w", "text");
        auto mode = [&m](const char* name) {
            struct stat info {};
            return ::stat(m.HostPath(name).c_str(), &info) == 0 ? info.st_mode & 07777 : 07777;
        };
        EXPECT_EQ(mode("WRITTEN.TXT"), c.file) << std::oct << "umask " << c.umask;
        EXPECT_EQ(mode("PROGRAM.BAT"), c.file) << std::oct << "umask " << c.umask;
        EXPECT_EQ(mode("FOLDER"), c.folder) << std::oct << "umask " << c.umask;
        EXPECT_EQ(ReadAll("FOLDER\\INSIDE.TXT", "rb"), "text");
    }
    ::umask(old);
}

// Inside a group the closed files wait, unsynced, and are put in place
// together at its end; one opened again is put in place first, and one that
// cannot be put in place keeps its old file and is named by its position.
TEST(Files, ReplacingGroupPutsItsFilesInPlaceTogether) {
    machine::TestMachine m;
    m.WriteFile("A.TXT", "old a");
    m.WriteFile("C.TXT", "old c");
    dos::ReplacingGroupBegin();
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) {
        dos::File* f = dos::OpenReplacing(name, "wb");
        ASSERT_NE(f, nullptr) << name;
        dos::fputs(std::string("new ") + name, f);
        EXPECT_EQ(dos::fclose(f), 0) << name;
    }
    EXPECT_EQ(m.ReadFile("A.TXT"), "old a");
    EXPECT_FALSE(fs::exists(m.HostPath("B.TXT")));
    EXPECT_EQ(ReadAll("B.TXT", "rb"), "new B.TXT"); // opening it settles the group
    EXPECT_EQ(m.ReadFile("A.TXT"), "new A.TXT");
    dos::File* d = dos::OpenReplacing("D.TXT", "wb");
    dos::fputs("new d", d);
    EXPECT_EQ(dos::fclose(d), 0);
    fs::create_directory(m.HostPath("D.TXT")); // now the rename cannot land
    EXPECT_EQ(dos::ReplacingGroupEnd(), std::vector<size_t>{3});
    EXPECT_EQ(m.ReadFile("C.TXT"), "new C.TXT");
    EXPECT_TRUE(fs::is_directory(m.HostPath("D.TXT")));
    EXPECT_EQ(std::distance(fs::directory_iterator(m.c_root), fs::directory_iterator()), 4);
    // Outside a group each close puts its file in place at once again.
    Write("E.TXT", "wb", "e");
    EXPECT_EQ(m.ReadFile("E.TXT"), "e");
}

// A program that polls the mouse between pieces of work (a printing loop
// with an Abort button) is busy: its polls do not let machine time pass. The
// same polls with nothing done between them are idle ones and do.
TEST(Files, WorkBetweenPollsIsNoIdleWaiting) {
    machine::TestMachine m;
    dos::File* f = dos::fopen("OUT.TXT", "w");
    ASSERT_NE(f, nullptr);
    int64_t start = machine::MachineMilliseconds();
    for (int i = 0; i < 100; ++i) {
        machine::MouseRead();
        dos::fputc('x', f);
    }
    EXPECT_EQ(machine::MachineMilliseconds(), start);
    // One that works while it waits for the clock still sees the clock move.
    uint32_t tick = machine::BiosTicks();
    int rounds = 0;
    for (; machine::BiosTicks() == tick && rounds < 100000; ++rounds)
        dos::fputc('y', f);
    EXPECT_LT(rounds, 1000);
    dos::fclose(f);
    for (int i = 0; i < 100; ++i)
        machine::MouseRead();
    EXPECT_GT(machine::MachineMilliseconds(), start + 500); // a tick every few polls
}

TEST(Files, PrinterAppendsToTheSpoolAndNulSwallows) {
    machine::TestMachine m;
    EXPECT_EQ(dos::fopen("PRN", "w"), nullptr); // no printer configured
    machine::SetPrinterSpoolPath(m.HostPath("spool.txt"));
    Write("PRN", "w", "page one\n");
    // A second open with "w" must keep page one, and the device name matches in lower case too.
    Write("prn", "wt", "page two\n");
    EXPECT_EQ(m.ReadFile("spool.txt"), "page one\r\npage two\r\n");
    EXPECT_EQ(dos::fopen("PRN", "r"), nullptr);
    Write("NUL", "w", "gone");
    // The name is the device even with a drive and an extension, so no file is created.
    Write("C:\\NUL.TXT", "w", "gone");
    EXPECT_EQ(ReadAll("NUL", "r"), "");
    EXPECT_EQ(Listing(), std::vector<std::string>{"SPOOL.TXT"}); // no file called NUL
}

} // namespace
