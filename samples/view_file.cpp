/*
 * Gathers characters in one pending line, which a line feed, a full row or the end of the file
 * moves to the caller's vector.
 */
#include "samples/view_file.h"

#include "platform/dos/dos.h"

namespace samples {

bool ViewLoad(const std::string& name, std::vector<std::string>& lines) {
    dos::File* file = dos::fopen(name, "rt");
    if (!file)
        return false;
    std::string line;
    auto flush = [&lines, &line] {
        lines.push_back(line);
        line.clear();
    };
    for (int c = dos::fgetc(file); c != dos::EOF_; c = dos::fgetc(file)) {
        // Wrapping waits for a further character, so a full row followed directly by a line feed
        // stays one line.
        if (c != '\n' && line.size() >= kViewColumns)
            flush();
        if (c == '\n') {
            flush();
        } else if (c == '\t') {
            do
                line += ' ';
            while (line.size() % 8 != 0);
        } else if (c != '\r') {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty())
        flush();
    dos::fclose(file);
    return true;
}

} // namespace samples
