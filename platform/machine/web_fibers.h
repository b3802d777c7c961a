#pragma once
// What the web edition's stand-ins for the process layer share: the fiber
// that runs now and the slot it holds (web_shared.cpp, web_scheduler.cpp,
// web_programs.cpp).

#include "platform/machine/state.h"

#include <cstdint>
#include <functional>

namespace machine::web {

// The slot of the fiber that runs now; -1 in the page's main context.
extern int current_slot;
// Machine milliseconds when the program in each slot started.
extern int64_t slot_start_ms[kSlotCount];
// Hands control back to the main context until this fiber's slot runs again.
void Yield();
// Ends the calling fiber for good (its slot already freed).
[[noreturn]] void EndFiber();
// A pid of our own for a new participant.
int32_t NewPid();
// Gives the slot (taken already) a fiber that runs `body`.
void StartFiber(int slot, std::function<void()> body);

} // namespace machine::web
