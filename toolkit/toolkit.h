#pragma once
// The whole window toolkit.

#include "toolkit/controls.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "toolkit/scheme.h"
#include "toolkit/screen.h"
#include "toolkit/standard_dialogs.h"
#include "toolkit/state.h"
#include "toolkit/window.h"
