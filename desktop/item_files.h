#pragma once
// Two small file utilities shared by every dialog that names a file: the
// overwrite question before a file is written, and joining a directory and a
// file name into a DOS path.

#include <string>
#include <string_view>

namespace desktop {

// 1 when `path` may be written: it is new, or the user confirmed overwriting
// it ("WARNING!"), and it can be created there ("Bad file name." otherwise);
// 0 otherwise. Never empties an existing file: the caller's own write (by
// atomic replace) is what changes it.
int ConfirmWrite(std::string_view path);

// a followed by b without a final backslash, then one backslash, name and
// ext: ("", "C:\\", "calc.exe", "") gives "C:\\calc.exe".
std::string PathJoin(std::string_view a, std::string_view b, std::string_view name,
                     std::string_view ext);

} // namespace desktop
