#pragma once
// The nested-dialog protocol for a dialog opened over a live window: the
// parent is painted inactive and its controls are saved while the child runs,
// then both come back.

#include "toolkit/window.h"

#include <initializer_list>
#include <utility>

namespace accessories {

template <typename Run>
auto Nested(toolkit::Window* parent, Run&& run) {
    toolkit::WindowPaintInactive(parent);
    toolkit::SavedControls saved = toolkit::ControlsSave();
    auto result = std::forward<Run>(run)();
    toolkit::ControlsRestore(saved);
    toolkit::WindowPaintActive(parent);
    return result;
}

// Whether the current window provides these control types at these indices;
// a window file that does not is treated as one that cannot be opened.
inline bool ControlsFit(std::initializer_list<std::pair<int, toolkit::ControlType>> wanted) {
    for (const auto& [index, type] : wanted)
        if (index < 0 || index >= toolkit::Kit().ControlCount ||
            toolkit::Kit().ControlList[index] == nullptr ||
            toolkit::Kit().ControlList[index]->type != type)
            return false;
    return true;
}

} // namespace accessories
