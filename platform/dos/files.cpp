// Files as the run-time library gives them: a small buffer over a host file
// descriptor, text-mode translation at the byte level (CR LF on disk, "\n" in
// the program, Ctrl-Z ends the text), the devices PRN, NUL and CON, and the
// replacing writer that renames a finished temporary file over its target.

#include "platform/dos/files.h"

#include "platform/dos/dos.h"
#include "platform/dos/paths.h"
#include "platform/machine/drives.h"
#include "platform/machine/machine.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace dos {

// Buffers reads and writes over a host descriptor and translates line ends and Ctrl-Z byte by byte
// above those buffers. An open parses mode and path, picks a device or a host file and registers a
// File, which fclose flushes, unregisters and deletes. Reading runs from fgetc through RawGet into
// `in`; writing runs from fputc through RawPut into `out`, and untranslated blocks skip the
// per-byte path. Unread input and pending output never coexist: RawGet flushes before it refills,
// and writers call DropReadAhead first. The word and number readers build on fgetc and ungetc.
struct File {
    // Stays -1 for NUL and CON: reads on them end at once and seeks fail.
    int fd = -1;
    DeviceKind device = DeviceKind::None;
    bool text = true;
    bool can_read = false, can_write = false;
    std::string in;          // raw bytes read ahead of the program
    size_t in_pos = 0;       // next unread byte of `in`
    std::string out;         // raw bytes not yet written
    std::vector<int> pushed; // characters given back with ungetc, last on top
    // `at_eof` holds reads at the end until ungetc or fseek clears it; `failed` is set by a host
    // read or write error and stays set.
    bool at_eof = false, failed = false;
    std::string temp_path, target_path; // a replacing file: written, then renamed
};

namespace {

constexpr size_t kBufferBytes = 4096;

// Every open file, so that ending the program closes them as DOS does.
struct OpenFiles {
    std::vector<File*> files;
};
OpenFiles& TheOpenFiles() {
    static OpenFiles open;
    return open;
}

// A host write may take only part of the bytes, so the loop drops what was taken and offers the
// rest. An interrupted call is repeated; another error gives false, with part of the data possibly
// written.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// With nothing pending, the result reports an earlier failure. NUL matches neither branch, so its
// bytes are dropped and count as written.
bool Flush(File& f) {
    if (f.out.empty())
        return !f.failed;
    bool ok = true;
    if (f.device == DeviceKind::Console)
        machine::ConsoleWrite(f.out);
    else if (f.fd >= 0)
        ok = WriteAll(f.fd, f.out);
    f.out.clear();
    if (!ok)
        f.failed = true;
    return ok;
}

// Gives back read-ahead bytes to the descriptor, so that a write or a seek
// happens at the program's position.
void DropReadAhead(File& f) {
    // With 10 bytes read ahead and one of them used, 9 are unread and the descriptor moves back
    // from 10 to 1.
    size_t unread = f.in.size() - f.in_pos;
    if (unread > 0 && f.fd >= 0)
        ::lseek(f.fd, -static_cast<off_t>(unread), SEEK_CUR);
    f.in.clear();
    f.in_pos = 0;
}

int RawGet(File& f) {
    if (f.in_pos == f.in.size()) {
        // Pending output goes out first, so that the read starts behind it; if that flush fails,
        // nothing is read.
        if (!f.can_read || f.fd < 0 || !Flush(f))
            return EOF_;
        f.in.resize(kBufferBytes);
        ssize_t n;
        do
            n = ::read(f.fd, f.in.data(), kBufferBytes);
        while (n < 0 && errno == EINTR);
        if (n < 0)
            f.failed = true;
        // Cut to what arrived, since `in_pos == in.size()` is the test for a used-up buffer.
        f.in.resize(n > 0 ? static_cast<size_t>(n) : 0);
        f.in_pos = 0;
        if (n <= 0)
            return EOF_;
    }
    // The cast keeps a 0xFF byte at 255, distinct from EOF_.
    return static_cast<unsigned char>(f.in[f.in_pos++]);
}

void RawPut(File& f, char c) {
    if (!f.in.empty())
        DropReadAhead(f);
    f.out += c;
    if (f.out.size() >= kBufferBytes)
        Flush(f);
}

// Replacing files closed inside a group: written out and closed, but not
// yet synced nor renamed.
struct PendingReplacement {
    std::string temp_path, target_path;
    size_t position = 0; // in the group's closing order
};
struct ReplacingGroup {
    bool open = false;
    size_t closed = 0;
    std::vector<PendingReplacement> pending;
    std::vector<size_t> failed;
};
ReplacingGroup& TheGroup() {
    static ReplacingGroup group;
    return group;
}
// Files synced at once when a group settles. Measured on a busy disk: 148
// files in 50 ms with 16, 400 ms one after the other.
constexpr size_t kSyncThreads = 16;

bool SyncFile(const std::string& host_path) {
    int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Syncs the waiting files and renames each over its target. The files are
// synced side by side, several threads at once, so that the file system
// commits its journal once for many of them: in a row each fsync pays its
// own commit (about 3 ms here), and a syncfs of the whole file system would
// wait for whatever other programs wrote there too (seconds on a busy
// disk). Renaming only after the sync keeps each old target whole until its
// new file is on the disk.
void SettleGroup() {
    ReplacingGroup& group = TheGroup();
    std::vector<char> synced(group.pending.size(), 0);
    size_t workers = std::min<size_t>(kSyncThreads, group.pending.size());
    auto sync_share = [&](size_t first) {
        for (size_t i = first; i < group.pending.size(); i += workers)
            synced[i] = SyncFile(group.pending[i].temp_path) ? 1 : 0;
    };
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers; ++w) {
        try {
            threads.emplace_back(sync_share, w);
        } catch (const std::system_error&) {
            sync_share(w); // no thread to spare: this one syncs that share too
        }
    }
    if (workers > 0)
        sync_share(0);
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < group.pending.size(); ++i) {
        const PendingReplacement& p = group.pending[i];
        bool ok = synced[i] && ::rename(p.temp_path.c_str(), p.target_path.c_str()) == 0;
        DirectoryChanged(p.target_path);
        if (!ok) {
            ::unlink(p.temp_path.c_str());
            group.failed.push_back(p.position);
        }
    }
    group.pending.clear();
}

// A file about to be opened that waits in the group is put in place first,
// so that it reads (or is written) as the program left it. A new file waits
// under its upper-case name, which resolving cannot find yet.
void SettleIfPending(const DosPath& path) {
    std::vector<PendingReplacement>& pending = TheGroup().pending;
    if (pending.empty() || path.parts.empty())
        return;
    auto same_name = [&](const PendingReplacement& p) {
        return base::SameIgnoringCase(p.target_path.substr(p.target_path.rfind('/') + 1),
                                      path.parts.back());
    };
    if (std::none_of(pending.begin(), pending.end(), same_name))
        return; // the usual case, found without a look at the disk
    std::optional<std::string> parent = ResolveParent(path);
    std::optional<std::string> existing = ResolveExisting(path);
    for (const PendingReplacement& p : pending)
        if ((parent && p.target_path == *parent + "/" + path.parts.back()) ||
            (existing && p.target_path == *existing)) {
            SettleGroup();
            return;
        }
}

// A replacing file's end: renamed over its target once it is on the disk,
// or, inside a group, left for the group's one sync.
bool FinishReplacing(File& file, bool ok) {
    ReplacingGroup& group = TheGroup();
    size_t position = group.open ? group.closed++ : 0;
    if (group.open && ok) {
        // Starts the file on its way to the disk without waiting, so that
        // the group's one sync finds most of the writing done.
        ::sync_file_range(file.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        if (::close(file.fd) == 0) {
            group.pending.push_back({file.temp_path, file.target_path, position});
            return true;
        }
        ::unlink(file.temp_path.c_str());
        return false;
    }
    ok = ok && ::fsync(file.fd) == 0;
    ok = ::close(file.fd) == 0 && ok;
    ok = ok && ::rename(file.temp_path.c_str(), file.target_path.c_str()) == 0;
    DirectoryChanged(file.target_path);
    if (!ok)
        ::unlink(file.temp_path.c_str());
    return ok;
}

File* Register(File* file) {
    TheOpenFiles().files.push_back(file);
    return file;
}

struct Mode {
    int flags = 0;
    bool read = false, write = false, text = true;
};

// The first letter picks the host flags; the rest may hold "b", "t" and "+" in either order, and
// another letter refuses the mode. "r+b" gives O_RDWR with read and write set and text cleared.
std::optional<Mode> ParseMode(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    Mode mode;
    bool plus = text.find('+') != std::string_view::npos;
    switch (text[0]) {
    case 'r':
        mode.flags = plus ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        mode.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        break;
    case 'a':
        mode.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        return std::nullopt;
    }
    for (char c : text.substr(1)) {
        if (c == 'b')
            mode.text = false;
        else if (c != 't' && c != '+')
            return std::nullopt;
    }
    mode.read = text[0] == 'r' || plus;
    mode.write = text[0] != 'r' || plus;
    return mode;
}

// PRN is opened with O_APPEND whatever the mode letter, so "w" adds to the spool instead of
// emptying it. "r" is refused there, and "r+" or "w+" gives a file that can only be written.
File* OpenDevice(DeviceKind device, const Mode& mode) {
    auto file = new File;
    file->device = device;
    file->text = mode.text;
    file->can_write = mode.write;
    file->can_read = mode.read && device != DeviceKind::Printer;
    if (device == DeviceKind::Printer) {
        std::string spool = machine::PrinterSpoolPath();
        if (!mode.write || spool.empty() ||
            (file->fd = ::open(spool.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666)) <
                0) {
            delete file;
            return nullptr;
        }
    }
    return Register(file);
}

// What open() would give a new file: 0666 narrowed by the umask. Read anew
// each time, for the mask is the process's and may change; a moment of 077
// never takes the owner's access from a file another thread creates then.
mode_t NewFileMode() {
    static std::mutex reading;
    std::lock_guard lock(reading);
    mode_t mask = ::umask(077);
    ::umask(mask);
    return 0666 & ~mask;
}

bool RegularFile(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

File* fopen(std::string_view path, std::string_view mode_text) {
    machine::ProgramWorked();
    std::optional<Mode> mode = ParseMode(mode_text);
    std::optional<DosPath> parsed = ParsePath(path);
    if (!mode || !parsed)
        return nullptr;
    DeviceKind device = DeviceOf(*parsed);
    if (device == DeviceKind::Other)
        return nullptr;
    if (device != DeviceKind::None)
        return OpenDevice(device, *mode);
    SettleIfPending(*parsed);
    std::optional<std::string> host =
        (mode->flags & O_CREAT) ? ResolveForWriting(*parsed) : ResolveExisting(*parsed);
    if (!host || (mode->write && (ReadOnly(*host) || machine::DriveWriteProtected(parsed->drive))))
        return nullptr;
    int fd = ::open(host->c_str(), mode->flags | O_CLOEXEC, 0666);
    if (mode->flags & O_CREAT)
        DirectoryChanged(*host);
    if (fd < 0)
        return nullptr;
    if (!RegularFile(fd)) {
        ::close(fd);
        return nullptr;
    }
    auto file = new File;
    file->fd = fd;
    file->text = mode->text;
    file->can_read = mode->read;
    file->can_write = mode->write;
    return Register(file);
}

File* OpenReplacing(std::string_view path, std::string_view mode_text) {
    machine::ProgramWorked();
    std::optional<Mode> mode = ParseMode(mode_text);
    std::optional<DosPath> parsed = ParsePath(path);
    if (!mode || !parsed || mode_text[0] != 'w' || mode->read)
        return nullptr;
    if (machine::DriveWriteProtected(parsed->drive) && DeviceOf(*parsed) == DeviceKind::None)
        return nullptr;
    if (DeviceOf(*parsed) != DeviceKind::None)
        return fopen(path, mode_text);
    SettleIfPending(*parsed);
    std::optional<std::string> target = ResolveForWriting(*parsed);
    if (!target)
        return nullptr;
    mode_t permissions = NewFileMode();
    struct stat info {};
    if (::stat(target->c_str(), &info) == 0) {
        // Replacing must fail exactly where writing in place would.
        if (!S_ISREG(info.st_mode) || ReadOnly(*target))
            return nullptr;
        permissions = info.st_mode & 07777;
    }
    // A dot name is no 8.3 name, so searches never show a half-written file.
    std::string temp = target->substr(0, target->rfind('/') + 1) + ".karvel-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    ::fchmod(fd, permissions);
    auto file = new File;
    file->fd = fd;
    file->text = mode->text;
    file->can_write = true;
    file->temp_path = temp;
    file->target_path = *target;
    return Register(file);
}

// Takes the host path as it stands, without DOS parsing or a write-protect check. O_APPEND puts
// each host write at the file's current end, even when other processes write there too.
File* OpenHostForAppending(const std::string& host_path) {
    int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    auto file = new File;
    file->fd = fd;
    file->text = false;
    file->can_write = true;
    return Register(file);
}

int fclose(File* file) {
    machine::ProgramWorked();
    if (!file)
        return EOF_;
    auto& open = TheOpenFiles().files;
    open.erase(std::remove(open.begin(), open.end(), file), open.end());
    bool ok = Flush(*file);
    if (!file->temp_path.empty()) {
        ok = FinishReplacing(*file, ok);
    } else if (file->fd >= 0) {
        ok = ::close(file->fd) == 0 && ok;
    }
    delete file;
    return ok ? 0 : EOF_;
}

void AbandonReplacing(File* file) {
    if (!file || file->temp_path.empty()) {
        fclose(file);
        return;
    }
    auto& open = TheOpenFiles().files;
    open.erase(std::remove(open.begin(), open.end(), file), open.end());
    ::close(file->fd);
    ::unlink(file->temp_path.c_str());
    delete file;
}

void CloseAllFiles() {
    while (!TheOpenFiles().files.empty())
        fclose(TheOpenFiles().files.back());
    SettleGroup();
}

void ReplacingGroupBegin() {
    SettleGroup();
    if (!TheGroup().open)
        DirectoryCacheBegin();
    TheGroup() = ReplacingGroup{};
    TheGroup().open = true;
}

std::vector<size_t> ReplacingGroupEnd() {
    SettleGroup();
    std::vector<size_t> failed = std::move(TheGroup().failed);
    if (TheGroup().open)
        DirectoryCacheEnd();
    TheGroup() = ReplacingGroup{};
    return failed;
}

int fgetc(File* f) {
    machine::ProgramWorked();
    if (!f || !f->can_read)
        return EOF_;
    if (!f->pushed.empty()) {
        int c = f->pushed.back();
        f->pushed.pop_back();
        return c;
    }
    if (f->at_eof)
        return EOF_;
    int c = RawGet(*f);
    if (f->text && c == 0x1A)
        c = EOF_; // Ctrl-Z: the end of a text
    if (f->text && c == '\r') {
        int next = RawGet(*f);
        if (next == '\n')
            c = '\n';
        else if (next != EOF_)
            --f->in_pos;
    }
    if (c == EOF_)
        f->at_eof = true;
    return c;
}

int ungetc(int c, File* f) {
    if (!f || c == EOF_)
        return EOF_;
    f->pushed.push_back(c & 0xFF);
    // Without this, fgetc would work for the given-back character but report the end right after
    // it.
    f->at_eof = false;
    return c & 0xFF;
}

int fputc(int c, File* f) {
    machine::ProgramWorked();
    if (!f || !f->can_write)
        return EOF_;
    if (f->text && c == '\n')
        RawPut(*f, '\r');
    RawPut(*f, static_cast<char>(c));
    return f->failed ? EOF_ : (c & 0xFF);
}

size_t fread(void* buffer, size_t size, size_t count, File* f) {
    machine::ProgramWorked();
    if (!f || size == 0)
        return 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    size_t total = size * count, got = 0;
    while (got < total) {
        if (!f->text && f->pushed.empty() && f->in_pos < f->in.size()) {
            size_t n = std::min(total - got, f->in.size() - f->in_pos);
            std::memcpy(bytes + got, f->in.data() + f->in_pos, n);
            f->in_pos += n;
            got += n;
            continue;
        }
        int c = fgetc(f); // refills the buffer
        if (c == EOF_)
            break;
        bytes[got++] = static_cast<unsigned char>(c);
    }
    return got / size;
}

size_t fwrite(const void* buffer, size_t size, size_t count, File* f) {
    machine::ProgramWorked();
    if (!f || !f->can_write || size == 0)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    if (!f->text) {
        if (!f->in.empty())
            DropReadAhead(*f);
        f->out.append(reinterpret_cast<const char*>(bytes), size * count);
        if (f->out.size() >= kBufferBytes)
            Flush(*f);
        return f->failed ? 0 : count;
    }
    for (size_t i = 0; i < size * count; ++i)
        if (fputc(bytes[i], f) == EOF_)
            return i / size;
    return count;
}

char* fgets(char* buffer, int size, File* f) {
    if (!f || size <= 0)
        return nullptr;
    int n = 0;
    while (n < size - 1) {
        int c = fgetc(f);
        if (c == EOF_)
            break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    buffer[n] = '\0';
    // A last line without "\n" is still returned; nullptr means that no character was stored.
    return n == 0 ? nullptr : buffer;
}

int fputs(std::string_view text, File* f) {
    for (char c : text)
        if (fputc(static_cast<unsigned char>(c), f) == EOF_)
            return EOF_;
    return 0;
}

int fprintf(File* f, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatText(format, args);
    va_end(args);
    // Counts characters before translation: "a\n" gives 2, though text mode writes 3 bytes.
    return fputs(text, f) == EOF_ ? -1 : static_cast<int>(text.size());
}

int fflush(File* f) {
    return f && Flush(*f) ? 0 : EOF_;
}

int feof(File* f) {
    return f && f->at_eof && f->pushed.empty() ? 1 : 0;
}
int ferror(File* f) {
    return f && f->failed ? 1 : 0;
}

int fseek(File* f, long offset, int whence) {
    machine::ProgramWorked();
    if (!f || f->fd < 0 || !Flush(*f))
        return -1;
    DropReadAhead(*f);
    f->pushed.clear();
    f->at_eof = false;
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (whence < 0 || whence > 2)
        return -1;
    return ::lseek(f->fd, offset, kWhence[whence]) < 0 ? -1 : 0;
}

long ftell(File* f) {
    if (!f || f->fd < 0)
        return -1;
    off_t at = ::lseek(f->fd, 0, SEEK_CUR);
    if (at < 0)
        return -1;
    // The descriptor is ahead of the program by the unread input and behind it by the pending
    // output. With the descriptor at 1 and one byte pending, the result is 1 - 0 + 1 - 0 = 2.
    return static_cast<long>(at) - static_cast<long>(f->in.size() - f->in_pos) +
           static_cast<long>(f->out.size()) - static_cast<long>(f->pushed.size());
}

long filelength(File* f) {
    // Flushed first so that bytes still in `out` count towards the length.
    if (!f || f->fd < 0 || !Flush(*f))
        return -1;
    struct stat info {};
    return fstat(f->fd, &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

namespace {
bool Blank(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
// The character returned is already taken from the file, so the caller must use it or give it
// back.
int SkipBlanks(File* f) {
    int c;
    do
        c = fgetc(f);
    while (c != EOF_ && Blank(c));
    return c;
}
} // namespace

bool ReadWord(File* f, std::string& word) {
    word.clear();
    int c = SkipBlanks(f);
    if (c == EOF_)
        return false;
    for (; c != EOF_ && !Blank(c); c = fgetc(f))
        word += static_cast<char>(c);
    if (c != EOF_)
        ungetc(c, f); // as scanf leaves the blank that ended the word
    return true;
}

bool ReadInt(File* f, int& value) {
    int c = SkipBlanks(f);
    int sign = 1;
    int sign_char = EOF_;
    if (c == '-' || c == '+') {
        sign_char = c;
        sign = c == '-' ? -1 : 1;
        c = fgetc(f);
    }
    if (c == EOF_ || c < '0' || c > '9') {
        // Given-back characters form a stack, so the sign goes back last to be read first: after
        // "-x" the next reads give "-" and then "x". `value` is left unchanged.
        if (c != EOF_)
            ungetc(c, f);
        if (sign_char != EOF_)
            ungetc(sign_char, f);
        return false;
    }
    // Unsigned, so that too many digits wrap: "4294967297" gives 1. The sign is applied the same
    // way; for "-12" the product wraps to 4294967284, which as an int is -12.
    uint32_t magnitude = 0;
    for (; c >= '0' && c <= '9'; c = fgetc(f))
        magnitude = magnitude * 10 + static_cast<uint32_t>(c - '0');
    if (c != EOF_)
        ungetc(c, f);
    value = static_cast<int>(static_cast<uint32_t>(sign) * magnitude);
    return true;
}

// The first pass only measures, on a copy because vsnprintf uses up its argument list. The extra
// byte holds the terminator and is popped afterwards. A format error and an empty result both give
// "".
std::string FormatText(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    return text;
}

} // namespace dos
