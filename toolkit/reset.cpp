/*
 * Puts the toolkit's global state back, one layer after another.
 */
#include "toolkit/toolkit.h"

namespace toolkit {

void ToolkitReset() {
    ScreenReset();
    SchemeReset();
    WindowStackReset();
    DialogReset();
    StandardDialogsReset();
}

} // namespace toolkit
