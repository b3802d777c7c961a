// Batch files read as DOS reads them, a line at a time at a byte offset, so
// that a batch file rewritten while it runs goes on as it now reads. The
// bytes are kept between lines: before each line one stat of the host file
// tells whether it is still the file that was read, and only a changed file
// is opened and read again.

#include "platform/command/command.h"
#include "platform/command/shell.h"
#include "platform/dos/dos.h"

#include <ctime>
#include <sys/stat.h>

namespace command {
namespace {

constexpr size_t kBatchLineLimit = 1024; // longer lines are cut; DOS holds 127
// A file changed this recently may change again within the granularity of
// its time stamps without them showing it (two seconds on a FAT drive);
// such a file is read again at every line until it is older than this.
constexpr int64_t kRacyNs = 3'000'000'000;

int64_t Nanoseconds(const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool SameFile(const BatchText& text, const struct stat& info) {
    return text.device == info.st_dev && text.inode == info.st_ino && text.size == info.st_size &&
           text.modified_ns == Nanoseconds(info.st_mtim) &&
           text.changed_ns == Nanoseconds(info.st_ctim);
}

// Reads the file through the DOS services (so the path is resolved as any
// program's is) and notes what it was.
bool Load(BatchFrame& frame) {
    BatchText& text = frame.text;
    text = BatchText{};
    std::optional<std::string> host = dos::HostPath(frame.path);
    dos::File* file = dos::fopen(frame.path, "rb");
    if (!file || !host) {
        dos::fclose(file);
        return false;
    }
    struct stat info {};
    bool known = ::stat(host->c_str(), &info) == 0;
    char buffer[16 * 1024];
    for (size_t n; (n = dos::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.bytes.append(buffer, n);
    dos::fclose(file);
    text.loaded = true;
    text.host_path = *host;
    text.device = info.st_dev;
    text.inode = info.st_ino;
    text.size = info.st_size;
    text.modified_ns = Nanoseconds(info.st_mtim);
    text.changed_ns = Nanoseconds(info.st_ctim);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    text.racy = !known || static_cast<int64_t>(text.bytes.size()) != info.st_size ||
                Nanoseconds(now) - std::max(text.modified_ns, text.changed_ns) < kRacyNs;
    return true;
}

} // namespace

const std::string* BatchFileBytes(BatchFrame& frame) {
    struct stat info {};
    BatchText& text = frame.text;
    if (text.loaded && !text.racy && ::stat(text.host_path.c_str(), &info) == 0 &&
        SameFile(text, info))
        return &text.bytes;
    return Load(frame) ? &text.bytes : nullptr;
}

std::optional<std::string> ReadBatchLine(BatchFrame& frame, bool& missing) {
    const std::string* bytes = BatchFileBytes(frame);
    frame.text.checked = bytes != nullptr;
    missing = bytes == nullptr;
    if (!bytes || frame.offset < 0 || static_cast<size_t>(frame.offset) >= bytes->size())
        return std::nullopt;
    size_t start = static_cast<size_t>(frame.offset);
    if ((*bytes)[start] == 0x1A)
        return std::nullopt;
    size_t end = start;
    while (end < bytes->size() && (*bytes)[end] != '\n' && (*bytes)[end] != 0x1A)
        ++end;
    std::string line = bytes->substr(start, std::min(end - start, kBatchLineLimit));
    // Past the line's LF; a Ctrl-Z stays ahead, so the next read ends there.
    frame.offset = static_cast<long>(end < bytes->size() && (*bytes)[end] == '\n' ? end + 1 : end);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

long FindLabel(BatchFrame& frame, std::string_view name) {
    const std::string* bytes = frame.text.checked ? &frame.text.bytes : BatchFileBytes(frame);
    if (!bytes)
        return -1;
    // Read as a text: it ends at a Ctrl-Z.
    std::string_view text(*bytes);
    text = text.substr(0, text.find('\x1a'));
    std::string wanted = UpperCase(name.substr(0, 8));
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        size_t at = start;
        while (at < end && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        start = end + 1;
        if (at == end || text[at] != ':')
            continue;
        size_t label_end = ++at;
        while (label_end < end && text[label_end] != ' ' && text[label_end] != '\t' &&
               text[label_end] != '\r')
            ++label_end;
        if (UpperCase(text.substr(at, std::min<size_t>(label_end - at, 8))) == wanted)
            return static_cast<long>(std::min(start, text.size()));
    }
    return -1;
}

} // namespace command
