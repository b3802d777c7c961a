// The software path puts the picture into the window's surface: every window
// pixel of the picture area shows its nearest picture pixel at whole and
// other scales, for whole pictures and for damage that starts and ends
// between the scaler's blocks.

#include "host/presenter.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

struct DummyVideo {
    DummyVideo() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~DummyVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    bool ok = false;
};

// The first window pixel of the picture area that differs, or "".
std::string Mismatch(SDL_Surface* s, const host::Presenter& p, const host::Frame& f) {
    for (int y = 0; y < p.dest.h; ++y)
        for (int x = 0; x < p.dest.w; ++x) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                          (p.dest.y + y) * s->pitch);
            uint32_t want = f.argb[static_cast<size_t>(y * f.height / p.dest.h * f.width +
                                                       x * f.width / p.dest.w)];
            if ((row[p.dest.x + x] & 0xFFFFFF) != (want & 0xFFFFFF))
                return "window pixel " + std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

TEST(Presenter, EveryScaleShowsEachPicturePixelWhereItBelongs) {
    DummyVideo video;
    ASSERT_TRUE(video.ok) << SDL_GetError();
    host::Frame frame{640, 480, std::vector<uint32_t>(640 * 480)};
    for (size_t i = 0; i < frame.argb.size(); ++i)
        frame.argb[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    for (auto [width, height] : {std::pair{640, 480},
                                 {1280, 960},
                                 {1920, 1440},
                                 {2560, 1920},
                                 {1000, 700},
                                 {1925, 1443}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        SDL_Window* window = SDL_CreateWindow("t", 0, 0, width, height, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        host::Presenter p;
        ASSERT_TRUE(host::PresenterOpen(p, window, host::RenderPath::Software));
        host::PresenterShow(p, frame, {});
        SDL_Surface* s = SDL_GetWindowSurface(window);
        EXPECT_EQ(Mismatch(s, p, frame), "");
        // Damage that begins and ends inside the scaler's blocks of pixels.
        for (uint32_t& pixel : frame.argb)
            pixel ^= 0x00FFFFFFu;
        std::vector<host::Rect> damage = {{1, 1, 7, 3}, {5, 10, 633, 2}, {0, 477, 640, 3}};
        host::PresenterShow(p, frame, damage);
        for (uint32_t& pixel : frame.argb)
            pixel ^= 0x00FFFFFFu; // what the rest of the window still shows
        for (const host::Rect& r : damage)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    frame.argb[static_cast<size_t>(y * 640 + x)] ^= 0x00FFFFFFu;
        EXPECT_EQ(Mismatch(s, p, frame), "");
        host::PresenterClose(p);
        SDL_DestroyWindow(window);
    }
}

} // namespace
