// Input: the queue of scripted events, delivered as machine time reaches
// them, and the host's input, delivered as it happens.

#include "platform/machine/internal.h"
#include "platform/machine/keys.h"
#include "platform/machine/script.h"
#include "platform/machine/session.h"

#include <algorithm>

namespace machine {
namespace {

// One place stays unused, because head == tail already means an empty buffer; it holds
// kKeyBufferSize - 1 words.
bool KeyBufferFull(const KeyboardState& k) {
    return (k.tail + 1) % kKeyBufferSize == k.head;
}

struct Extent {
    int width, height;
};
// The driver's coordinate range in the current video mode.
Extent MouseExtent(const State& s) {
    switch (s.video.bios_mode) {
    case kBiosModeEga:
        return {640, 350};
    case kBiosModeVga:
        return {640, 480};
    default:
        return {640, 200}; // text modes: eight driver units a character cell
    }
}

// Every change of position in this file goes through here, so the mouse stays inside the range of
// the mode. The lock must be held.
void PlaceMouse(State& s, int x, int y) {
    Extent e = MouseExtent(s);
    s.mouse.x = static_cast<int16_t>(std::clamp(x, 0, e.width - 1));
    s.mouse.y = static_cast<int16_t>(std::clamp(y, 0, e.height - 1));
}

// The last step of each delivery, with the lock held: the new sequence number tells waiting
// participants that input came. In virtual time nobody is woken from here.
void Delivered(State& s) {
    ++s.scheduler.input_seq;
    s.host.input_posted_ns = MonotonicNs();
    if (!s.virtual_time)
        WakeInputWaiters(s);
}

// Events are appended, never sorted. DeliverDue and NextEventMs rely on the queue being in order
// of time, so callers pass times that do not go back.
bool Push(State& s, InputKind kind, int64_t at_ms, int a, int b) {
    InputQueue& q = s.input;
    if (q.count >= kInputCapacity)
        return false;
    q.events[q.count++] = InputEvent{at_ms, kind, a, b};
    return true;
}

// Queues the events of one input line from at_ms; returns where the next
// line starts, or -1 when the queue is full.
int64_t QueueLine(State& s, const ScriptLine& line, int64_t at) {
    bool ok = true;
    auto push = [&](InputKind kind, int a, int b) { ok = Push(s, kind, at, a, b) && ok; };
    switch (line.verb) {
    case ScriptVerb::Wait:
        at += line.value;
        break;
    case ScriptVerb::Move:
        push(InputKind::Move, line.x, line.y);
        break;
    case ScriptVerb::Press:
    case ScriptVerb::Release:
        // The first value tells press (1) from release (0), the second is the button mask that
        // DeliverEvent sets or clears.
        push(InputKind::Buttons, line.verb == ScriptVerb::Press, line.button);
        break;
    case ScriptVerb::Click:
    case ScriptVerb::DblClick:
        // Each click holds the button 50 ms; a double click's presses are
        // 100 ms apart.
        push(InputKind::Move, line.x, line.y);
        // A double click from 1000 ms presses at 1000, releases at 1050, presses again at 1100 and
        // releases at 1150, where the next line starts.
        for (int i = 0; i < (line.verb == ScriptVerb::Click ? 1 : 2); ++i) {
            at += i * 50;
            push(InputKind::Buttons, 1, line.button);
            at += 50;
            push(InputKind::Buttons, 0, line.button);
        }
        break;
    case ScriptVerb::Key:
        push(InputKind::Key, line.key, 0);
        break;
    case ScriptVerb::Type:
        // All characters get the same time. Text longer than the key buffer is not lost, since
        // DeliverDue holds back the keys that find no room.
        for (char c : line.text)
            push(InputKind::Key, CharacterKeyWord(static_cast<uint8_t>(c)), 0);
        break;
    case ScriptVerb::Shift:
        push(InputKind::Shift, line.down, line.value);
        break;
    case ScriptVerb::Toggle:
        push(InputKind::Toggle, 0, line.value);
        break;
    default:
        break;
    }
    return ok ? at : -1;
}

// Records each change with the position it happened at, so that a click made and released between
// two polls is still read by MouseRead, one change at a time. A repeated state adds nothing.
void SetButtons(State& s, int buttons) {
    MouseState& m = s.mouse;
    auto now = static_cast<uint8_t>(buttons);
    if (now == m.buttons)
        return;
    // Past what a program could ever mean to catch up on, the oldest change
    // goes; the current state is kept whole beside the list anyway.
    if (m.unread_count == kUnreadButtonChanges)
        std::copy(m.unread + 1, m.unread + kUnreadButtonChanges, m.unread);
    else
        ++m.unread_count;
    m.unread[m.unread_count - 1] = {now, m.x, m.y};
    m.buttons = now;
}

} // namespace

void DeliverEvent(State& s, const InputEvent& e) {
    switch (e.kind) {
    case InputKind::Move:
        // A script moves to a screen pixel; in text mode that is 640 x 400.
        PlaceMouse(s, e.a, MouseExtent(s).height == 200 ? e.b / 2 : e.b);
        break;
    case InputKind::Buttons:
        SetButtons(s, e.a ? (s.mouse.buttons | e.b) : (s.mouse.buttons & ~e.b));
        break;
    case InputKind::Key: {
        KeyboardState& k = s.keyboard;
        // The shift state counts at delivery, not when the key was queued, so a Shift event
        // delivered earlier changes the keys after it.
        uint16_t word = ModifiedKeyWord(static_cast<uint16_t>(e.a), k.shift_flags);
        // Tested on the modified word: Ctrl and Insert give 0x9200 and leave the insert state
        // alone.
        if (word == 0x5200) // Insert also toggles the insert state
            k.shift_flags ^= kInsert;
        // There is no test for room here; DeliverDue and PostKey make it first. Writing into a
        // full buffer would bring tail onto head and make it look empty.
        k.words[k.tail] = word;
        k.tail = static_cast<uint8_t>((k.tail + 1) % kKeyBufferSize);
        ++k.presses;
        break;
    }
    case InputKind::Shift:
        s.keyboard.shift_flags = static_cast<uint16_t>(e.a ? (s.keyboard.shift_flags | e.b)
                                                           : (s.keyboard.shift_flags & ~e.b));
        break;
    case InputKind::Toggle:
        s.keyboard.shift_flags ^= static_cast<uint16_t>(e.b);
        break;
    }
    Delivered(s);
}

// Delivers in one pass and closes the gaps in place: kept never passes i, so no unread event is
// overwritten. With room for one key and A, B and C due, A is delivered while B and C stay queued
// in that order. Due mouse and shift events do not wait for them.
void DeliverDue(State& s, int64_t now_ms) {
    InputQueue& q = s.input;
    if (q.count == 0 || q.events[0].at_ms > now_ms)
        return;
    uint32_t kept = 0;
    bool keys_wait = false;
    for (uint32_t i = 0; i < q.count; ++i) {
        const InputEvent e = q.events[i];
        bool due = e.at_ms <= now_ms;
        if (due && e.kind == InputKind::Key && (keys_wait || KeyBufferFull(s.keyboard)))
            keys_wait = true; // keys keep their order behind a full buffer
        else if (due) {
            DeliverEvent(s, e);
            continue;
        }
        q.events[kept++] = e;
    }
    q.count = kept;
}

// Skips events already due, which are keys held back by a full buffer; returning their time would
// name a moment already past.
int64_t NextEventMs(const State& s, int64_t now_ms) {
    const InputQueue& q = s.input;
    for (uint32_t i = 0; i < q.count; ++i)
        if (q.events[i].at_ms > now_ms)
            return q.events[i].at_ms;
    return kNever;
}

void Pump() {
    State& s = Current();
    // Saves taking the lock on each poll when nothing is queued. DeliverDue looks at the count
    // again under the lock.
    if (__atomic_load_n(&s.input.count, __ATOMIC_ACQUIRE) == 0)
        return;
    LockGuard lock(s);
    DeliverDue(s, NowMs(s));
}

bool Script(std::string_view lines, std::string* error) {
    std::vector<ScriptLine> parsed;
    if (!ParseScript(lines, &parsed, error))
        return false;
    // All lines are checked before the first is queued, so a line of the wrong kind leaves the
    // queue untouched.
    for (const ScriptLine& line : parsed)
        if (!IsInputLine(line.verb)) {
            if (error)
                *error = "line " + std::to_string(line.line_number) +
                         ": only input and wait lines can be queued here";
            return false;
        }
    State& s = Current();
    LockGuard lock(s);
    // New lines follow those queued before. With an earlier end at 5000 ms they start at 5000 when
    // it is 3000 now, but at 7000 when it is 7000.
    int64_t at = std::max(s.input.script_end_ms, NowMs(s));
    for (const ScriptLine& line : parsed) {
        at = QueueLine(s, line, at);
        if (at < 0) {
            if (error)
                *error = "line " + std::to_string(line.line_number) + ": too much queued input";
            return false;
        }
    }
    // Kept apart from the events, because a closing wait moves the end without queueing anything.
    s.input.script_end_ms = at;
    return true;
}

bool QueueScriptLine(const ScriptLine& line) {
    if (!IsInputLine(line.verb))
        return false;
    State& s = Current();
    LockGuard lock(s);
    int64_t at = QueueLine(s, line, std::max(s.input.script_end_ms, NowMs(s)));
    if (at < 0)
        return false;
    s.input.script_end_ms = at;
    return true;
}

int64_t ScriptEndMilliseconds() {
    State& s = Current();
    LockGuard lock(s);
    return std::max(s.input.script_end_ms, NowMs(s));
}

bool PostKey(uint16_t word) {
    State& s = Current();
    LockGuard lock(s);
    if (KeyBufferFull(s.keyboard)) // the key is lost, as on the BIOS
        return false;
    // Goes past the queue, so the time of 0 is never looked at.
    DeliverEvent(s, {0, InputKind::Key, word, 0});
    return true;
}

// Counts a press and wakes the waiting programs but puts no word in the buffer, so bioskey(0)
// finds nothing and waits again.
void PostHostKey() {
    State& s = Current();
    LockGuard lock(s);
    ++s.keyboard.presses;
    Delivered(s);
}

void PostShiftFlags(uint16_t flags) {
    State& s = Current();
    LockGuard lock(s);
    // The insert state belongs to the machine, which toggles it in DeliverEvent; the host's value
    // for that bit is dropped.
    flags = static_cast<uint16_t>((flags & ~kInsert) | (s.keyboard.shift_flags & kInsert));
    if (s.keyboard.shift_flags != flags) {
        s.keyboard.shift_flags = flags;
        Delivered(s);
    }
}

void PostMousePosition(int x, int y) {
    State& s = Current();
    {
        LockGuard lock(s);
        PlaceMouse(s, x, y);
        // A fraction left from relative motion has no meaning at the new place.
        s.mouse.rest_x = s.mouse.rest_y = 0;
        Delivered(s);
    }
    DisplayChanged();
}

// Only remembers the pointer, as a share of the picture and so independent of the video mode. The
// mouse moves when PlaceMouseAtHostPointer is called.
void PostHostPointer(bool over, int x_share, int y_share) {
    State& s = Current();
    LockGuard lock(s);
    s.host.pointer_over = over ? 1 : 0;
    s.host.pointer_x_share = std::clamp(x_share, 0, kPointerShareUnit - 1);
    s.host.pointer_y_share = std::clamp(y_share, 0, kPointerShareUnit - 1);
}

bool PlaceMouseAtHostPointer(State& s) {
    if (!s.host.pointer_over)
        return false;
    Extent e = MouseExtent(s);
    // The product is taken in 64 bits so that it cannot overflow. A share of half the unit gives
    // column 320 of 640.
    PlaceMouse(s, static_cast<int>(int64_t{s.host.pointer_x_share} * e.width / kPointerShareUnit),
               static_cast<int>(int64_t{s.host.pointer_y_share} * e.height / kPointerShareUnit));
    return true;
}

void PostMouseMotion(int dx_mickeys, int dy_mickeys) {
    State& s = Current();
    {
        LockGuard lock(s);
        MouseState& m = s.mouse;
        // pixels = mickeys * 8 / ratio; the remainder waits for more motion.
        int64_t fx = int64_t{m.rest_x} + int64_t{dx_mickeys} * 8;
        int64_t fy = int64_t{m.rest_y} + int64_t{dy_mickeys} * 8;
        // At a ratio of 16, three mickeys make 24: one pixel, with 8 left over. One more mickey
        // makes 16 and so another pixel. Division rounds towards zero, so motion to the left or up
        // keeps a negative remainder and behaves alike.
        int dx = static_cast<int>(fx / m.mickeys_x), dy = static_cast<int>(fy / m.mickeys_y);
        m.rest_x = static_cast<int32_t>(fx - int64_t{dx} * m.mickeys_x);
        m.rest_y = static_cast<int32_t>(fy - int64_t{dy} * m.mickeys_y);
        PlaceMouse(s, m.x + dx, m.y + dy);
        Delivered(s);
    }
    DisplayChanged();
}

// Takes the whole button state, not a change. Waiting programs are woken even when it is the same
// as before.
void PostMouseButtons(int buttons) {
    State& s = Current();
    LockGuard lock(s);
    SetButtons(s, buttons);
    Delivered(s);
}

// Read without the lock, hence the atomic load.
int64_t InputDeliveredNs() {
    return __atomic_load_n(&Current().host.input_posted_ns, __ATOMIC_ACQUIRE);
}

} // namespace machine
