/*
 * Keeps the toolkit's single record, built on first use; a reset assigns over it, so references
 * stay valid.
 */
#include "toolkit/state.h"

namespace toolkit {

ToolkitState& Kit() {
    static ToolkitState state;
    return state;
}

void ToolkitReset() {
    Kit() = ToolkitState{};
}

} // namespace toolkit
