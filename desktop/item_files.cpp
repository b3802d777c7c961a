#include "desktop/item_files.h"

#include "platform/dos/dos.h"
#include "toolkit/message_box.h"
#include "toolkit/standard_dialogs.h"

namespace desktop {

int ConfirmWrite(std::string_view path) {
    // A device name (PRN.PGM) would open the device, not a file.
    if (dos::IsDeviceName(path.substr(path.find_last_of("\\:") + 1))) {
        toolkit::MessageBox({"ERROR", "", "Bad file name."});
        return 0;
    }
    int result = 1;
    bool existed = false;
    if (dos::File* old = dos::fopen(path, "rt")) {
        existed = true;
        result = toolkit::AskYesNo(
            {"OK", "Cancel", "WARNING!", "", "File already exists.", "Overwrite file?"});
        dos::fclose(old);
    }
    if (result != 1)
        return 0;
    // Opening for appending proves the name can be written without emptying
    // an existing file; a file made only for the test is removed again, so a
    // write that fails later leaves the disk as it was.
    dos::File* probe = dos::fopen(path, "at");
    if (!probe) {
        toolkit::MessageBox({"ERROR", "", "Bad file name."});
        return 0;
    }
    dos::fclose(probe);
    if (!existed)
        dos::unlink(path);
    return 1;
}

std::string PathJoin(std::string_view a, std::string_view b, std::string_view name,
                     std::string_view ext) {
    std::string out{a};
    out += b;
    if (!out.empty() && out.back() == '\\')
        out.pop_back();
    out += '\\';
    out += name;
    out += ext;
    return out;
}

} // namespace desktop
