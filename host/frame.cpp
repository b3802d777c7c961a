/*
 * Composes a picture from nothing: a new tracker holds no earlier state, so FrameUpdate draws all
 * of it.
 */
#include "host/frame.h"

#include "host/frame_damage.h"

namespace host {

void ComposeFrame(const machine::Video& video, const machine::MouseState& mouse,
                  const FrameLook& look, Frame* frame) {
    FrameTracker tracker;
    FrameUpdate(tracker, video, mouse, look);
    *frame = std::move(tracker.frame);
}

} // namespace host
