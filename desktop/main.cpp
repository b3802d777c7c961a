// KARVEL2.EXE, the desktop.

#include "accessories/accessories.h"
#include "desktop/desktop.h"

int main(int argc, char** argv) {
    // Accessories are installed before DesktopMain takes control of the program.
    accessories::AccessoriesInstall();
    desktop::DesktopMain(argc, argv);
}
