#pragma once
// Puts the tracked picture into the window: only the damaged rectangles are
// scaled and sent, either straight into the window's surface (the software
// path: its cost follows the damage, and it starts no rendering threads) or
// through a streaming texture that an accelerated renderer scales.

#include "host/frame_damage.h"

#include <SDL.h>
#include <vector>

namespace host {

enum class RenderPath { Software, Accelerated };

struct Presenter {
    SDL_Window* window = nullptr;
    RenderPath path = RenderPath::Software;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texture_width = 0, texture_height = 0;
    SDL_Rect dest{}; // where the picture lies in the window
    int out_width = 0, out_height = 0;
    int picture_width = 0, picture_height = 0;
    bool whole = true;                   // the next present redraws everything
    std::vector<int> source_x, source_y; // nearest source pixel of each dest column and row
};

// The path a window should be created for: KARVEL_RENDERER (or the
// configuration's renderer) "accelerated" or "software"; anything else is
// software, which measured cheapest here (see the README).
RenderPath ChooseRenderPath(const char* setting);
// SDL_CreateWindow's flags for the path, so that the window is never created
// again for its renderer.
Uint32 WindowFlagsFor(RenderPath path);
// False with SDL's error when the window gives neither a surface nor a renderer.
bool PresenterOpen(Presenter& p, SDL_Window* window, RenderPath path);
void PresenterClose(Presenter& p);
// Shows the picture's damaged rectangles (all of it after PresenterInvalidate,
// a resize or a new picture size).
void PresenterShow(Presenter& p, const Frame& frame, const std::vector<Rect>& damage);
void PresenterInvalidate(Presenter& p);

// The largest whole multiple of 640 x 480 that fits, centred; a smaller
// window gets the 4:3 area that fits.
SDL_Rect PictureArea(int width, int height);

} // namespace host
