#pragma once
// The host's side of the machine: starting a session, the threads that take
// part in its time, delivering input as it happens, and watching the machine
// from a script. Programs never need these calls.
//
// Machine time (virtual time). Every thread that runs machine code has a
// participant slot; a program process gets one when it attaches. Time stands
// still while any participant runs, and when all of them wait (idle polls,
// delay, a blocking key read, a parent waiting for its child) it jumps to the
// earliest moment one of them wants: its deadline, the next BIOS tick for an
// idle poll, or the next queued input. The observer (the script runner) is
// woken only when no program is due, so it always sees the machine at rest.
// In real time the same waits sleep on the participant's futex instead.
// Two exceptions keep a session from standing still for good: while DOSBox
// runs an MS-DOS program, and once a program has run for a long while without
// waiting, virtual time follows real time.

#include "platform/machine/machine.h"
#include "platform/machine/script.h"

#include <cstdint>
#include <string>

namespace machine {

// A fresh machine, like StartInProcess, in which the calling thread takes no
// part in machine time until it joins.
void StartSession(const Options& options);

// A participant slot for a thread about to be started, counted as running
// from now on, so that time cannot pass before the thread gets going. The
// thread calls JoinAsParticipant with it and LeaveParticipant at its end.
int ReserveParticipant();
void JoinAsParticipant(int slot);
void LeaveParticipant();

// The calling thread becomes the session's observer.
void JoinAsObserver();

enum class Observed { Reached, Changed, Stalled };
// As the observer: waits until every program waits and machine time has
// reached until_ms (Reached), or, with on_change, until the display or the
// start command's state changed (Changed). Stalled: every program waits for
// input that nothing will ever give, and no time limit is near.
Observed Observe(int64_t until_ms, bool on_change);

// Queues one input line of a script (wait to toggle) where the queued input
// ends; false when the line is not an input line or the queue is full.
bool QueueScriptLine(const ScriptLine& line);

// Machine milliseconds since the session started.
int64_t MachineMilliseconds();
// Where the next queued script line starts: the end of the queued input.
int64_t ScriptEndMilliseconds();

// Input that happens now (the window): applied at once and waking the
// programs that wait for input.
// scan << 8 | ascii, as the BIOS buffers it; false when the buffer was full
// and the key was lost, as on the BIOS.
bool PostKey(uint16_t word);
void PostShiftFlags(uint16_t flags);  // all but the insert state, which Insert toggles
// A key the host keeps for itself (Alt+Enter, Ctrl+F5): never buffered, but
// counted as pressed (KeyPresses), so that Alt held with it is no Alt tap.
void PostHostKey();
void PostMousePosition(int x, int y); // driver coordinates, clamped to the screen
// Relative motion in mickeys, turned into pixels by the driver's mickey ratio.
void PostMouseMotion(int dx_mickeys, int dy_mickeys);
void PostMouseButtons(int buttons);
// Seamless mode: whether the host pointer is over the machine's picture, and
// where, in 1/kPointerShareUnit of the picture's width and height. While it is
// over, the pointer is the host's: a mouse reset starts the pointer there
// rather than at the centre, and a program placing the pointer leaves it there.
inline constexpr int kPointerShareUnit = 65536;
void PostHostPointer(bool over, int x_share, int y_share);
// CLOCK_MONOTONIC nanoseconds of the last delivered input.
int64_t InputDeliveredNs();

// The start command's end, for wait-exit and the host.
void SetStartCommandEnded(int status);
bool StartCommandEnded(int* status = nullptr);

// For the display thread: blocks until the display generation differs from
// `seen` or timeout_ms passed, and returns the generation.
uint32_t WaitDisplayChange(uint32_t seen, int timeout_ms);

// The orderly close (see CloseRequested): asks the programs to end, waking
// those that wait for input; CloseAnswered tells whether one has answered.
// An answer, like the start command's end, wakes an observer on change.
void RequestClose();
bool CloseAnswered();

// Ends every program of the session (not the calling process).
void KillPrograms();

// The stop key: stops the program that runs now, the way a hung one must be
// stopped, and its parent says on the console that it was stopped; the batch
// file that ran it goes on. That is the MS-DOS program DOSBox runs when there
// is one, else the innermost native program, but never the permanent shell
// nor the desktop or the installer, which end through their own Exit. False
// when nothing could be stopped.
bool StopRunningProgram();
// True once for the process that StopRunningProgram stopped (`pid`), for its
// parent to tell a stop from a crash.
bool TakeStopped(int pid);
// The console's line for a program the stop key stopped.
std::string StoppedMessage(const std::string& name);

// The host's own, for a session that leaves no zombie: AdoptOrphans, before
// the first program starts, makes the programs' orphans children of the
// calling process; ReapChildren, at its end, waits for every child left
// (stopping, after limit_ms, those still running) so that none is left for
// the process above to reap.
void AdoptOrphans();
void ReapChildren(int limit_ms);

// The shift flags' bits, as bioskey(2) gives them.
inline constexpr uint16_t kShiftRight = 1, kShiftLeft = 2, kCtrl = 4, kAlt = 8, kScrollLock = 16,
                          kNumLock = 32, kCapsLock = 64, kInsert = 128;

} // namespace machine
