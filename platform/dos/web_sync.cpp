// The web edition's files live in the page's memory (and the browser's
// storage, written after every completed write), so there is nothing to
// start on its way to a disk: the early write-out the DOS services ask for
// succeeds at once.

#include <fcntl.h>
#include <sys/types.h>

extern "C" int sync_file_range(int, off_t, off_t, unsigned int) {
    return 0;
}
