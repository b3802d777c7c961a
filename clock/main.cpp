// DRIFTER.EXE, the clock screen saver.

#include "clock/drifter.h"
#include "platform/dos/dos.h"

int main(int argc, char** argv) {
    dos::exit(drifter::DrifterMain(argc, argv));
}
