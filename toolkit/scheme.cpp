// The program-wide colour scheme and its loader.

#include "toolkit/scheme.h"

#include "platform/dos/dos.h"
#include "toolkit/state.h"

#include <iterator>
#include <optional>

namespace toolkit {

namespace {

using SchemeEntry = int16_t ColourSchemeRecord::*;

// The entries in file order.
constexpr SchemeEntry kFileOrder[] = {
#define KARVEL_SCHEME_MEMBER(name, initial, high) &ColourSchemeRecord::name,
    KARVEL_SCHEME_ENTRIES(KARVEL_SCHEME_MEMBER)
#undef KARVEL_SCHEME_MEMBER
};
static_assert(std::size(kFileOrder) == kSchemeWords);

} // namespace

int SchemeLoad(std::string_view path) {
    dos::File* file = dos::fopen(path, "rb");
    if (file == nullptr)
        return 0;
    // A file of another length is no scheme: reading it as one would paint
    // with the end-of-file value -1, so it is refused like a missing one. One
    // byte more than a scheme is enough to tell a longer file.
    uint8_t bytes[kSchemeFileBytes + 1];
    size_t got = dos::fread(bytes, 1, sizeof bytes, file);
    dos::fclose(file);
    std::optional<formats::SchemeWords> words = formats::ReadSchemeBytes({bytes, got});
    if (!words)
        return 0;
    for (int i = 0; i < kSchemeWords; ++i)
        Kit().ColourScheme.*kFileOrder[i] = (*words)[i];
    return 1;
}

} // namespace toolkit
