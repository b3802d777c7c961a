#pragma once
// Inside the DOS services: what the console and the clock share with files.

#include "platform/dos/dos.h"

#include <cstdarg>
#include <string>

namespace dos {

// Closes every open file (written out, replacing files renamed into place),
// as DOS does when a program ends.
void CloseAllFiles();
// An untranslated file appended to a host path (an inherited redirection).
File* OpenHostForAppending(const std::string& host_path);
// vsnprintf into a string.
std::string FormatText(const char* format, va_list args);

} // namespace dos
