#pragma once
// The nested-dialog protocol for a dialog opened over a live window: the
// parent is painted inactive and its controls are saved while the child runs,
// then both come back.

#include "toolkit/window.h"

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

} // namespace accessories
