#pragma once
// SHA-256 of a file's content, as lower-case hex: how the machine knows a
// native program as one of its own, wherever a copy of it lies.

#include <optional>
#include <string>
#include <string_view>

namespace machine {

std::string Sha256Hex(std::string_view bytes);
// Nothing when the host file cannot be read.
std::optional<std::string> FileSha256Hex(const std::string& host_path);

} // namespace machine
