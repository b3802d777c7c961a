// INSTALL.EXE, the installer of the distribution disk.

#include "installer/installer.h"
#include "platform/dos/dos.h"

int main() {
    dos::exit(installer::InstallerMain());
}
