// The web edition's entry: reads what the page asks for (a script, the
// clock, which drive C:), lays out the drives, starts the permanent shell
// as the desktop edition's host does, and runs the machine in the tab.

#include "host/script_runner.h"
#include "platform/machine/drives.h"
#include "platform/machine/session.h"
#include "platform/machine/web.h"
#include "web/web_host.h"

#include <cstdio>
#include <cstdlib>
#include <emscripten.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace web {
namespace {
namespace fs = std::filesystem;

constexpr const char* kDisk = "/disk";         // A:, the distribution disk (preloaded)
constexpr const char* kPrepared = "/prepared"; // an installed drive C: (preloaded)
constexpr const char* kDriveC = "/drive_c";
constexpr const char* kShots = "/shots";

EM_JS(char*, karvel_web_parameter, (const char* name), {
    var v = (Module.karvelParameters || {})[UTF8ToString(name)];
    return v == null ? 0 : allocateUTF8(String(v));
});

// The page's local date and time, as the machine's clock starts.
EM_JS(char*, karvel_web_local_time, (), {
    var d = new Date();
    var p = function(n) {
        return (n < 10 ? "0" : "") + n;
    };
    return allocateUTF8(d.getFullYear() + '-' + p(d.getMonth() + 1) + '-' + p(d.getDate()) + ' ' +
                        p(d.getHours()) + ':' + p(d.getMinutes()) + ':' + p(d.getSeconds()));
});

std::string Taken(char* text) {
    if (!text)
        return {};
    std::string value = text;
    free(text);
    return value;
}

// The page's parameter `name`, or empty.
std::string PageParameter(const char* name) {
    return Taken(karvel_web_parameter(name));
}

// Drive C: from the browser's storage, waiting until it has been read.
EM_JS(void, karvel_web_mount_stored, (const char* path), {
    Asyncify.handleSleep(function(wakeUp) {
        var dir = UTF8ToString(path);
        FS.mkdir(dir);
        FS.mount(IDBFS, {}, dir);
        FS.syncfs(
            true, function(error) {
                if (error)
                    Module.karvelLog('karvel: drive C: could not be read from storage: ' + error);
                Module.karvelWatchWrites(dir);
                wakeUp();
            });
    });
});

void CopyTree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
        fs::path target = to / e.path().filename();
        if (e.is_directory(ec)) {
            CopyTree(e.path(), target);
            continue;
        }
        std::ifstream in(e.path(), std::ios::binary);
        std::ofstream out(target, std::ios::binary);
        out << in.rdbuf();
    }
}

// The preloaded files carry no execute bits: the stubs of the programs get
// them back, so that the interpreter sees programs.
void MarkStubsExecutable(const fs::path& root) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        char head[2] = {};
        in.read(head, 2);
        if (head[0] == '#' && head[1] == '!')
            chmod(it->path().c_str(), 0755);
    }
}

void WriteShellStub() {
    std::error_code ec;
    fs::create_directories(fs::path(kShellStub).parent_path(), ec);
    std::ofstream(kShellStub) << "#! karvel-web " << kShellName << "\n";
    chmod(kShellStub, 0755);
}

// C: as the page asks: `stored` (the browser's storage, the default),
// `prepared` (an installation as scripts/prepare-drive-c lays it out) or
// `fresh` (empty, so that the installer runs), the last two for this page
// only.
void LayOutDriveC(const std::string& kind) {
    if (kind == "prepared") {
        CopyTree(kPrepared, kDriveC);
    } else if (kind == "fresh") {
        fs::create_directories(kDriveC);
    } else {
        karvel_web_mount_stored(kDriveC);
    }
    MarkStubsExecutable(kDisk);
    MarkStubsExecutable(kDriveC);
}

bool ReadScript(const std::string& text, std::vector<machine::ScriptLine>* lines) {
    std::string error;
    if (machine::ParseScript(text, lines, &error))
        return true;
    std::fprintf(stderr, "karvel: the script: %s\n", error.c_str());
    return false;
}

} // namespace
} // namespace web

int main() {
    web::RegisterPrograms();
    std::string script_text = web::PageParameter("script");
    bool scripted = !script_text.empty();
    std::vector<machine::ScriptLine> script;
    if (scripted && !web::ReadScript(script_text, &script)) {
        web::HandOverLastScreen(host::kScriptError);
        return host::kScriptError;
    }
    std::string drive = web::PageParameter("drive");
    web::LayOutDriveC(drive.empty() ? (scripted ? "prepared" : "stored") : drive);
    web::WriteShellStub();
    std::filesystem::create_directories(web::kShots);

    machine::Options options;
    std::string clock = web::PageParameter("clock");
    if (!clock.empty())
        options.clock = clock;
    else
        options.clock = web::Taken(web::karvel_web_local_time());
    // A script runs in virtual time, as the headless host runs it.
    options.virtual_time = scripted;
    machine::StartSession(options);
    machine::MapDrive(0, web::kDisk);
    machine::MapDrive(2, web::kDriveC);
    machine::SetDriveWriteProtected(0, true);
    machine::SetCurrentDrive(2);

    bool installed = std::filesystem::exists(std::string(web::kDriveC) + "/AUTOEXEC.BAT");
    std::vector<std::string> arguments{installed ? "C:\\AUTOEXEC.BAT" : "A:\\INSTALL.EXE"};
    if (!installed)
        arguments.push_back("--first-run");
    if (!scripted)
        arguments.push_back("--prompt");
    machine::web::Spawn([arguments] {
        int status = machine::RunProgram(web::kShellStub, arguments, "/");
        machine::SetStartCommandEnded(status);
    });
    int result = 0;
    if (scripted)
        machine::web::Spawn(
            [&script, &result] {
                result = host::RunScript(script, web::kShots);
                web::HandOverLastScreen(result);
                machine::web::StopMachine();
            },
            true);
    machine::web::RunMachine(web::Present);
    if (!scripted)
        EM_ASM({ Module.karvelEnded&& Module.karvelEnded(); });
    return result;
}
