/*
 * Sets up a scratch folder before a DOSBox run and turns the text page saved there into console
 * cells afterwards. The two halves share only the ScreenKeeper: PrepareScreenKeeper fills it, and
 * CarryScreenBack reads SCREEN.BIN from its folder and then deletes the folder, so a keeper serves
 * one run.
 */
#include "platform/command/dos_screen.h"

#include "keep_screen_com.h"
#include "platform/machine/machine.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace command {
namespace {
namespace fs = std::filesystem;

// SCREEN.BIN: "KS", mode, columns, cursor row and column, page; then cells.
constexpr size_t kHeaderSize = 7;
// 80 columns by 25 rows, two bytes a cell: character, then attribute.
constexpr size_t kCellsSize = 4000;

bool TextMode(unsigned char mode) {
    return mode <= 3 || mode == 7;
}

} // namespace

ScreenKeeper PrepareScreenKeeper(const std::string& data_folder, const std::string& used_letters) {
    ScreenKeeper keeper;
    char letter = 0;
    // Searches downwards and stops at D, so A to C are never taken; with C, D and Y in use the
    // result is X.
    for (char l = 'Y'; l >= 'D' && !letter; --l) // Z: is DOSBox's own
        if (used_letters.find(l) == std::string::npos)
            letter = l;
    if (!letter || data_folder.empty())
        return keeper;
    fs::path folder = fs::path(data_folder) / ("dosbox-" + std::to_string(::getpid()));
    std::error_code ec;
    // A folder left under the same process number must go first, because create_directories
    // returns false for one that exists.
    fs::remove_all(folder, ec);
    if (!fs::create_directories(folder, ec))
        return keeper;
    std::ofstream out(folder / "KEEPSCR.COM", std::ios::binary);
    out.write(reinterpret_cast<const char*>(kKeepScreenCom), sizeof kKeepScreenCom);
    // Closing flushes the file, so a full disk shows in the check below.
    out.close();
    if (!out) {
        fs::remove_all(folder, ec);
        return keeper;
    }
    // Set only now, so a nonzero letter means the keeper file was written.
    keeper.letter = letter;
    keeper.folder = folder.string();
    return keeper;
}

bool CarryScreenBack(const ScreenKeeper& keeper) {
    if (!keeper.letter)
        return true; // nothing to go by
    std::string bytes;
    {
        std::ifstream in(fs::path(keeper.folder) / "SCREEN.BIN", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::error_code ec;
    fs::remove_all(keeper.folder, ec);
    // A missing SCREEN.BIN reads as empty and ends here too.
    if (bytes.size() < kHeaderSize || bytes.compare(0, 2, "KS") != 0)
        return false;
    auto mode = static_cast<unsigned char>(bytes[2]);
    int columns = static_cast<unsigned char>(bytes[3]) == 40 ? 40 : 80;
    if (!TextMode(mode) || bytes.size() < kHeaderSize + kCellsSize)
        return true;
    static machine::TextCell cells[machine::kTextRows][machine::kTextColumns];
    // The array is static and 40 columns fill only its left half, so old cells must be cleared.
    for (auto& row : cells)
        for (machine::TextCell& cell : row)
            cell = {};
    for (int row = 0; row < machine::kTextRows; ++row)
        for (int column = 0; column < columns; ++column) {
            // With 80 columns, row 1, column 2 is cell 82, at byte 7 + 164 = 171.
            size_t at = kHeaderSize + 2 * static_cast<size_t>(row * columns + column);
            cells[row][column] = {static_cast<uint8_t>(bytes[at]),
                                  static_cast<uint8_t>(bytes[at + 1])};
        }
    machine::ConsoleRestore(cells, static_cast<unsigned char>(bytes[4]),
                            static_cast<unsigned char>(bytes[5]));
    return true;
}

} // namespace command
