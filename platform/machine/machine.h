#pragma once
// The machine: our stand-in for the DOS PC that every program of the system
// believes it owns. One record of machine state is shared by the host and all
// the programs it starts (shared memory that child processes inherit); this
// header is the client side that programs link.
//
// A process that uses any of these calls without a machine attaches to the one
// named by its environment (set by the host, inherited by children), or, when
// there is none, gets a private in-process machine with the defaults below.
// Tests call StartInProcess to get a fresh one with virtual time.

#include "platform/machine/video.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace machine {

struct Options {
    Adapter adapter = Adapter::Vga;
    bool mouse_present = true;
    std::string clock = "1994-06-15 09:30:00"; // machine date and time at start
    bool virtual_time = true;                  // time passes only while programs wait
    uint32_t free_memory = 420 * 1024;         // what the free far-memory query reports
};

// A fresh machine in this process (no host, no window), replacing any earlier
// one. Children started through RunProgram share it. Drives are mapped with
// MapDrive (platform/machine/drives.h).
void StartInProcess(const Options& options = {});

// ---- Display ----------------------------------------------------------------
Video& VideoMemory();
// The graphics library calls this after it changed pixels, mode or palette, so
// that the host repaints; cheap enough to call once per drawing call. It
// marks every row of every page as drawn.
void VideoChanged();
// The same after a drawing call that wrote only rows top to bottom of a page
// (clipped to the screen), so that the host looks at just those.
void VideoRowsChanged(int page, int top, int bottom);
Adapter DetectedAdapter();

// ---- Mouse driver (interrupt 33h) ---------------------------------------------
// Reset (function 0): the number of buttons, or 0 when no mouse is present.
// It hides the pointer (counter -1) and puts it in the middle of the screen.
int MouseReset();
void MouseShowPointer(); // function 1: counter + 1, visible at 0 (never above 0)
void MouseHidePointer(); // function 2: counter - 1
struct MouseReading {
    int buttons = 0; // bit 0 left, bit 1 right, bit 2 middle
    int x = 0, y = 0;
};
MouseReading MouseRead();                                                        // function 3
void MouseSetPosition(int x, int y);                                             // function 4
void MouseSetTextPointer(int type, uint16_t screen_mask, uint16_t pointer_mask); // 0Ah
void MouseSetMickeys(int horizontal, int vertical); // 0Fh: mickeys per 8 pixels
bool MousePointerShown();                           // the counter says the host draws the pointer

// ---- BIOS and console keyboard ----------------------------------------------------
uint8_t BiosVideoMode();             // interrupt 10h function 0Fh, low byte
void SetBiosVideoMode(uint8_t mode); // used by the graphics library's mode set
uint32_t BiosTicks();                // 18.2 a second, counting from midnight
// bioskey(0) reads a key word (scan << 8 | ascii) and blocks, bioskey(1) the
// waiting key word without removing it or 0, bioskey(2) the shift flags:
// 1 right shift, 2 left shift, 4 Ctrl, 8 Alt, 16 Scroll Lock, 32 Num Lock,
// 64 Caps Lock, 128 Insert.
// A blocking read that no input will ever satisfy (nothing queued, nobody
// else running) ends the program with a message instead of hanging; a
// headless host reports it instead.
int bioskey(int command);
int kbhit(); // 1 when a character is waiting; never blocks
// How many keys were pressed since the session started, those the host kept
// for itself included: a program that sees it change while Alt is held knows
// that Alt was part of a chord.
uint32_t KeyPresses();
int getch(); // one byte; an extended key gives 0, then its scan code
void delay(unsigned milliseconds);
// The DOS services call this when a program works through them (reads or
// writes a file or a device, opens, closes, renames, searches): its next
// polls of mouse, keys and clock are a busy program's, so they are not taken
// for idle ones and it is not put to sleep between pieces of work.
void ProgramWorked();

// ---- Text console -----------------------------------------------------------------
// Writes bytes to the 80 x 25 text console as the DOS console shows them: CR,
// LF, BS, TAB and BEL act, other bytes are code page 437 characters; the
// screen scrolls at the bottom.
void ConsoleWrite(std::string_view bytes);
void ConsoleClear(); // CLS: blank screen, cursor home
// Puts a whole text screen on the console in text mode, with the cursor at
// (row, column): what a program outside the machine left on its own screen.
void ConsoleRestore(const TextCell (&cells)[kTextRows][kTextColumns], int row, int column);

// ---- Memory and clock -------------------------------------------------------------
uint32_t FreeMemory();
void SetFreeMemory(uint32_t bytes);

struct DateTime {
    int year = 1980, month = 1, day = 1; // month 1..12
    int hour = 0, minute = 0, second = 0, hundredths = 0;
    int weekday = 2; // 0 Sunday
};
DateTime Now();
// Sets the machine clock (never the host's). Refuses, changing nothing, what
// DOS would refuse: hour above 23, a day the month lacks, a year outside
// 1980 to 2099.
bool SetNow(const DateTime& when);
// The battery-backed clock. While a host file is named here, every accepted
// SetNow keeps in it how far the machine clock stands from the host's local
// time, so that the next session can start where this one left the clock.
void SetClockFile(const std::string& host_path);
// The start clock ("YYYY-MM-DD HH:MM:SS") that a clock file gives: the host's
// local time now, moved by the distance kept. Empty when the file is missing
// or does not hold one.
std::string ClockFromFile(const std::string& host_path);
// Machine milliseconds since this process attached; monotonic.
uint64_t ProcessMilliseconds();

// ---- Programs ---------------------------------------------------------------------
// Runs a host executable as a child process that shares this machine, with the
// given host working directory; its standard output and error appear on the
// text console. Returns its exit status, or -1 when it could not be started;
// a crash or kill reports on the console and returns 255. With
// `standard_output` (a descriptor) its standard output goes there instead, as
// a redirected DOS program's does; its errors still reach the console.
int RunProgram(const std::string& host_path, const std::vector<std::string>& args,
               const std::string& host_working_directory, int standard_output = -1);

// ---- Orderly close ------------------------------------------------------------------
// The host asks the session to end (its window was closed): a program with
// something to keep polls this and ends as its own Exit would, then calls
// AnswerClose. A program that does not answer is stopped after a short time.
bool CloseRequested();
void AnswerClose();

// ---- Scripted input (tests and the headless host) ---------------------------------------
// Queues lines of the host's script language (move, press, release, click,
// dblclick, key, type, shift, toggle, wait); they are delivered as the
// machine's time reaches them. Returns false and a message for a bad line.
bool Script(std::string_view lines, std::string* error = nullptr);

} // namespace machine
