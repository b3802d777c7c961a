#pragma once
// The whole window toolkit.

#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/standard_dialogs.h"
#include "toolkit/window.h"

namespace toolkit {

// Every part of the toolkit back as a program finds it at its start: the
// screen, the scheme, the window stack, the dialog loop and the standard
// dialogs. For tests, fuzz targets and benches that run many programs' worth
// in one process.
void ToolkitReset();

} // namespace toolkit
