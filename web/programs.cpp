// The programs of the disk, linked into the page: each is registered under
// the name its stub file on the drive gives, and every run begins with the
// state a fresh process would have.

#include "accessories/accessories.h"
#include "accessories/help.h"
#include "accessories/icon_editor.h"
#include "clock/drifter.h"
#include "desktop/desktop.h"
#include "desktop/icon_keys.h"
#include "host/first_run.h"
#include "installer/installer.h"
#include "platform/machine/web.h"
#include "toolkit/toolkit.h"
#include "web/web_host.h"

// The sample programs keep their own main, renamed in the web build.
int karvel_calc_main();
int karvel_kaleido_main(int argc, char** argv);
int karvel_view_main(int argc, char** argv);

namespace web {
namespace {

int Desktop(int argc, char** argv) {
    accessories::AccessoriesInstall();
    desktop::DesktopMain(argc, argv);
    return 0;
}

int Installer(int, char**) {
    return installer::InstallerMain();
}

int Drifter(int argc, char** argv) {
    return drifter::DrifterMain(argc, argv);
}

int Calc(int, char**) {
    return karvel_calc_main();
}

// The permanent shell, as karvel-shell runs it beside the desktop edition:
//   SHELL COMMAND [--first-run] [--prompt]
int Shell(int argc, char** argv) {
    return host::RunShellSession(argc, argv);
}

// What the programs' globals hold between two runs in one page.
void FreshProgramState() {
    toolkit::ToolkitReset();
    desktop::DesktopReset();
    desktop::IconKeysReset();
    accessories::HelpReset();
    accessories::IconEditorReset();
    drifter::ClockReset();
}

} // namespace

void RegisterPrograms() {
    using machine::web::RegisterProgram;
    RegisterProgram(kShellName, Shell);
    RegisterProgram("KARVEL2", Desktop);
    RegisterProgram("INSTALL", Installer);
    RegisterProgram("DRIFTER", Drifter);
    RegisterProgram("CALC", Calc);
    RegisterProgram("KALEIDO", karvel_kaleido_main);
    RegisterProgram("VIEW", karvel_view_main);
    machine::web::SetBeforeEachProgram(FreshProgramState);
}

} // namespace web
