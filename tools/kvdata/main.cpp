// kvdata: compiles the readable data sources into the files the programs read,
// turns such files back into sources, and lists what the distribution disk
// still lacks of the install table.
//
//   kvdata compile FORMAT SOURCE OUTPUT
//   kvdata decompile FORMAT INPUT OUTPUT     (OUTPUT "-" writes to stdout)
//   kvdata missing TABLE DISK_DIRECTORY
//   kvdata formats

#include "tools/formats/formats.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool ReadWhole(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes beside the target and renames, so a failed run never leaves half a file.
bool WriteWhole(const std::string& path, std::string_view bytes) {
    if (path == "-") {
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(std::cout.flush());
    }
    std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

int Usage() {
    std::cerr << "usage: kvdata compile FORMAT SOURCE OUTPUT\n"
                 "       kvdata decompile FORMAT INPUT OUTPUT\n"
                 "       kvdata missing TABLE DISK_DIRECTORY\n"
                 "       kvdata formats\n";
    return 2;
}

int Convert(bool compile, const std::string& format_name, const std::string& input,
            const std::string& output) {
    const formats::Format* format = formats::FindFormat(format_name);
    if (format == nullptr) {
        std::cerr << "kvdata: unknown format '" << format_name << "' (kvdata formats lists them)\n";
        return 2;
    }
    std::string bytes;
    if (!ReadWhole(input, &bytes)) {
        std::cerr << input << ": cannot be read\n";
        return 1;
    }
    std::string result;
    std::string error;
    if (compile) {
        auto r = format->compile(bytes, input);
        error = r.error;
        if (r) {
            result.assign(r.value->begin(), r.value->end());
        }
    } else {
        std::vector<uint8_t> data(bytes.begin(), bytes.end());
        auto r = format->decompile(data, input);
        error = r.error;
        if (r) {
            result = *r.value;
        }
    }
    if (!error.empty()) {
        std::cerr << error << "\n";
        return 1;
    }
    if (!WriteWhole(output, result)) {
        std::cerr << output << ": cannot be written\n";
        return 1;
    }
    return 0;
}

// Prints the table's files that the disk directory does not hold, wrapped.
int Missing(const std::string& table_path, const std::string& disk) {
    std::string text;
    if (!ReadWhole(table_path, &text)) {
        std::cerr << table_path << ": cannot be read\n";
        return 1;
    }
    auto table = formats::ParseInstallTable(text, table_path);
    if (!table) {
        std::cerr << table.error << "\n";
        return 1;
    }
    std::set<std::string> present;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(disk, error)) {
        present.insert(entry.path().filename().string());
    }
    std::vector<std::string> missing;
    for (const std::string& name : *table.value) {
        if (!present.contains(name)) {
            missing.push_back(name);
        }
    }
    // A complete disk needs no word; an incomplete one is the build's state
    // of progress, not a fault.
    if (missing.empty())
        return 0;
    std::cout << "disk: " << missing.size() << " of the " << table.value->size()
              << " files the installer copies are not built yet:\n";
    std::string row = " ";
    for (const std::string& name : missing) {
        if (row.size() + name.size() + 1 > 78) {
            std::cout << row << "\n";
            row = " ";
        }
        row += " " + name;
    }
    std::cout << row << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && (args[0] == "compile" || args[0] == "decompile")) {
        return Convert(args[0] == "compile", args[1], args[2], args[3]);
    }
    if (args.size() == 3 && args[0] == "missing") {
        return Missing(args[1], args[2]);
    }
    if (args.size() == 1 && args[0] == "formats") {
        for (const formats::Format& f : formats::AllFormats()) {
            std::printf("%-15.*s %.*s\n", static_cast<int>(f.name.size()), f.name.data(),
                        static_cast<int>(f.what.size()), f.what.data());
        }
        return 0;
    }
    return Usage();
}
