// libFuzzer target for every reader and compiler of the data formats: the
// first byte picks the format, the rest is the input of both directions. The
// input is also read by the desktop's own readers of its text files, the ones
// the programs run, which must keep to their limits on any text, and read a
// settings file the checker accepts back into what writes it again.
//
//   cmake -DKARVEL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ ... && ./formats_fuzz

#include "platform/formats/group_file.h"
#include "platform/formats/item_file.h"
#include "platform/formats/settings_file.h"
#include "tools/formats/formats.h"
#include "tools/formats/text_files.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace {

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

void ReadAsTheDesktop(std::string_view text) {
    formats::Settings settings;
    std::vector<formats::Association> associations;
    formats::GroupPath path;
    formats::SettingsFromText(text, settings, associations, path);
    Check(settings.Title.size() <= formats::kSettingsTextLimit &&
          settings.ColorScheme.size() <= formats::kSchemeNameLimit);
    Check(associations.size() <= static_cast<size_t>(formats::kMaxAssociations));
    for (const formats::Association& a : associations)
        Check(a.extension.size() == formats::kExtensionLength &&
              a.program.size() <= formats::kSettingsTextLimit);
    Check(path.GroupLevel >= 0 && path.GroupLevel < formats::kMaxGroupLevels);
    if (formats::CheckSettingsLayout(text, "fuzz").empty()) {
        formats::Settings again;
        std::vector<formats::Association> again_associations;
        formats::GroupPath again_path;
        formats::SettingsFromText(text, again, again_associations, again_path);
        Check(formats::SettingsText(again, again_associations, again_path) == text);
    }

    for (const formats::GroupFileEntry& e : formats::GroupEntriesFromText(text))
        Check(e.file_name.size() <= formats::kEntryFileNameLimit);
    formats::TitleAndIcon head = formats::TitleAndIconFromText(text);
    Check(head.title.size() <= formats::kGroupTextLimit &&
          head.icon_file.size() <= formats::kEntryFileNameLimit);
    std::string body = formats::GroupBodyFromText(text);
    Check(!body.empty() && body.back() == '\n');

    formats::ProgramItem item = formats::ProgramItemFromText(text);
    Check(item.title.size() <= formats::kItemTextLimit &&
          item.icon_file.size() <= formats::kItemIconNameLimit &&
          item.command.size() <= formats::kItemCommandLimit);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto all = formats::AllFormats();
    if (size == 0) {
        return 0;
    }
    const formats::Format& f = all[data[0] % all.size()];
    std::span<const uint8_t> bytes(data + 1, size - 1);
    auto text = f.decompile(bytes, "fuzz");
    if (text) {
        // A file the reader accepts gives a source the compiler must digest.
        (void)f.compile(*text.value, "fuzz.txt");
    }
    std::string_view source(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    (void)f.compile(source, "fuzz.txt");
    ReadAsTheDesktop(source);
    return 0;
}
