// The installer's file table, made at configure time from
// data/install-files.txt, so that the table and the disk check read one list.

#include "installer/installer.h"

namespace installer {
namespace {

constexpr const char* kFiles[] = {
#include "install_files.inc"
};

} // namespace

std::span<const char* const> InstallFileTable() {
    return kFiles;
}

} // namespace installer
