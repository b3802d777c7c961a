/*
 * Scales frames into an SDL window and sends the changed areas. PresenterOpen settles the path,
 * and PresenterShow then follows it: the software path computes window pixels itself from the
 * tables made by Geometry, while the other path updates a texture and lets the renderer scale it.
 * Both share the `whole` flag, which a new geometry, a new texture or PresenterInvalidate sets and
 * a finished drawing clears. While it is set, the damage list is ignored and the full picture is
 * drawn.
 */
#include "host/presenter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {
namespace {

// Both formats keep red, green and blue in the same bits and differ only in the top byte, so the
// frame's pixels can be stored without conversion.
bool SurfaceIs32Bit(const SDL_Surface* s) {
    return s && s->format->BytesPerPixel == 4 &&
           (s->format->format == SDL_PIXELFORMAT_ARGB8888 ||
            s->format->format == SDL_PIXELFORMAT_RGB888);
}

// The nearest source pixel for each window column and row of the picture.
void Geometry(Presenter& p, int out_width, int out_height, int picture_width, int picture_height) {
    p.out_width = out_width;
    p.out_height = out_height;
    p.picture_width = picture_width;
    p.picture_height = picture_height;
    p.dest = PictureArea(out_width, out_height);
    p.source_x.resize(static_cast<size_t>(std::max(p.dest.w, 0)));
    p.source_y.resize(static_cast<size_t>(std::max(p.dest.h, 0)));
    // Rounds down: with 350 picture rows over 480 window rows, the same formula for rows sends
    // rows 0 and 1 to source row 0 and row 2 to source row 1. An empty area skips the loop and so
    // the division.
    for (int x = 0; x < p.dest.w; ++x)
        p.source_x[static_cast<size_t>(x)] = x * picture_width / p.dest.w;
    for (int y = 0; y < p.dest.h; ++y)
        p.source_y[static_cast<size_t>(y)] = y * picture_height / p.dest.h;
    // What the window holds was placed by the old geometry, so damage alone would leave stale
    // pixels.
    p.whole = true;
}

// The window span [d1, d2) that shows source pixels [s1, s2) of a picture of
// `size` shown over `length` pixels.
void DestSpan(int s1, int s2, int size, int length, int* d1, int* d2) {
    *d1 = (s1 * length + size - 1) / size;
    *d2 = (s2 * length + size - 1) / size;
}

// One row of the picture scaled into the window, columns [x1, x2) of the
// picture area; a whole multiple repeats each pixel without a lookup.
template <int N>
void ScaleRowBy(const uint32_t* source, uint32_t* row, int x1, int x2) {
    int sx = x1 / N;
    int x = x1;
    // Finishes a source pixel that the span enters midway. With N = 3 and the span [4, 11),
    // columns 4 and 5 come from source 1, the loop below writes 6 to 8 from source 2, and the last
    // one writes 9 and 10 from source 3.
    for (; x < x2 && x % N != 0; ++x)
        row[x] = source[sx];
    for (sx = x / N; x + N <= x2; x += N, ++sx)
        for (int k = 0; k < N; ++k)
            row[x + k] = source[sx];
    for (; x < x2; ++x)
        row[x] = source[x / N];
}

#if defined(__SSE2__)
// Four picture pixels a b c d as the 4 N window pixels of a row, in N
// vectors of four.
template <int N>
void Spread(__m128i v, __m128i* out) {
    // _MM_SHUFFLE names the lanes from the highest down, so (1, 1, 0, 0) puts a a b b in memory.
    // For N = 3 the vectors are a a a b, b b c c and c d d d.
    if constexpr (N == 2) {
        out[0] = _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 1, 0, 0));
        out[1] = _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 2, 2));
    } else if constexpr (N == 3) {
        out[0] = _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0));
        out[1] = _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1));
        out[2] = _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2));
    } else {
        out[0] = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 0, 0, 0));
        out[1] = _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 1, 1, 1));
        out[2] = _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 2, 2));
        out[3] = _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 3));
    }
}
#endif

// The N window rows that show one picture row, at once: each colour is read
// once and stored N x N times, instead of one row scaled and then copied
// N - 1 times (which read the row back as often as it wrote it). Aligned
// rows are written past the cache: the X server reads them from memory
// anyway, and a cached write would first read every line it fills.
template <int N>
void ScaleRowsBy(const uint32_t* source, uint32_t* first_row, ptrdiff_t pitch_pixels, int x1,
                 int x2) {
    uint32_t* rows[N];
    for (int k = 0; k < N; ++k)
        rows[k] = first_row + k * pitch_pixels;
    int x = x1;
    // Brings x to a multiple of N, so that the vectors below start with the first copy of a source
    // pixel.
    for (; x < x2 && x % N != 0; ++x)
        for (uint32_t* row : rows)
            row[x] = source[x / N];
#if defined(__SSE2__)
    // A streaming store faults on an address that is not a multiple of 16. Each row is tested
    // because the pitch may shift them differently; the step of 4 * N pixels is 16 * N bytes and
    // keeps the alignment.
    bool aligned = true;
    for (uint32_t* row : rows)
        aligned = aligned && reinterpret_cast<uintptr_t>(row + x) % 16 == 0;
    // A full step needs exactly the four source pixels it loads, so the load never reads beyond
    // the span's own pixels.
    for (; x + 4 * N <= x2; x += 4 * N) {
        __m128i out[N];
        Spread<N>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x / N)), out);
        for (uint32_t* row : rows)
            for (int k = 0; k < N; ++k) {
                auto* at = reinterpret_cast<__m128i*>(row + x + 4 * k);
                if (aligned)
                    _mm_stream_si128(at, out[k]);
                else
                    _mm_storeu_si128(at, out[k]);
            }
    }
#endif
    // Takes what is left after the vectors, or the whole middle part when SSE2 is not there.
    for (; x + N <= x2; x += N) {
        uint32_t c = source[x / N];
        for (uint32_t* row : rows)
            for (int k = 0; k < N; ++k)
                row[x + k] = c;
    }
    for (; x < x2; ++x)
        for (uint32_t* row : rows)
            row[x] = source[x / N];
}

// The whole-multiple scales that ScaleRowsBy handles; 0 for others.
int WholeScale(const Presenter& p) {
    // Both directions need the same multiple. 640 x 480 shown at 1280 x 960 gives 2, but 640 x 350
    // in that area gives 0, since 960 is no multiple of 350.
    if (p.picture_width <= 0 || p.picture_height <= 0 || p.dest.w % p.picture_width != 0 ||
        p.dest.h % p.picture_height != 0 ||
        p.dest.w / p.picture_width != p.dest.h / p.picture_height)
        return 0;
    int n = p.dest.w / p.picture_width;
    return n >= 2 && n <= 4 ? n : 0;
}

void ScaleRows(int n, const uint32_t* source, uint32_t* first_row, ptrdiff_t pitch_pixels, int x1,
               int x2) {
    switch (n) {
    case 2:
        ScaleRowsBy<2>(source, first_row, pitch_pixels, x1, x2);
        return;
    case 3:
        ScaleRowsBy<3>(source, first_row, pitch_pixels, x1, x2);
        return;
    // Stands for 4: WholeScale yields only 0, 2, 3 or 4, and the caller does not come here with 0.
    default:
        ScaleRowsBy<4>(source, first_row, pitch_pixels, x1, x2);
    }
}

void ScaleRow(const Presenter& p, const uint32_t* source, uint32_t* row, int x1, int x2) {
    // Looks at the width alone, so a 640 x 350 picture in a 1280 x 960 area still gets the quick
    // doubling of its columns. Other widths go through the source_x table.
    int n = p.picture_width > 0 && p.dest.w % p.picture_width == 0 ? p.dest.w / p.picture_width : 0;
    switch (n) {
    case 1:
        std::memcpy(row + x1, source + x1, static_cast<size_t>(x2 - x1) * 4);
        return;
    case 2:
        ScaleRowBy<2>(source, row, x1, x2);
        return;
    case 3:
        ScaleRowBy<3>(source, row, x1, x2);
        return;
    case 4:
        ScaleRowBy<4>(source, row, x1, x2);
        return;
    default:
        for (int x = x1; x < x2; ++x)
            row[x] = source[p.source_x[static_cast<size_t>(x)]];
    }
}

// The window outside the picture area, in black.
void FillBorders(SDL_Surface* s, const SDL_Rect& d) {
    // The upper and lower bands take the full width and the side bands only the picture's height,
    // so no pixel is filled twice.
    SDL_Rect bands[4] = {{0, 0, s->w, d.y},
                         {0, d.y + d.h, s->w, s->h - d.y - d.h},
                         {0, d.y, d.x, d.h},
                         {d.x + d.w, d.y, s->w - d.x - d.w, d.h}};
    for (const SDL_Rect& b : bands)
        if (b.w > 0 && b.h > 0)
            SDL_FillRect(s, &b, 0);
}

void ShowOnSurface(Presenter& p, const Frame& f, const std::vector<Rect>& damage) {
    // Asked for on each call, because SDL replaces the surface when the window changes size.
    SDL_Surface* s = SDL_GetWindowSurface(p.window);
    if (!SurfaceIs32Bit(s))
        return;
    // Has to come before the test of `whole` below, which Geometry sets.
    if (s->w != p.out_width || s->h != p.out_height || f.width != p.picture_width ||
        f.height != p.picture_height)
        Geometry(p, s->w, s->h, f.width, f.height);
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)
        return;
    std::vector<Rect> areas = damage;
    std::vector<SDL_Rect> sent;
    if (p.whole) {
        FillBorders(s, p.dest);
        areas.assign(1, Rect{0, 0, f.width, f.height});
        // One rectangle for the entire window, so that the borders are sent along with the
        // picture.
        sent.push_back({0, 0, s->w, s->h});
    }
    auto* base = static_cast<uint8_t*>(s->pixels);
    for (const Rect& r : areas) {
        int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        // DestSpan rounds up where Geometry rounds down, so a span holds exactly the pixels whose
        // table entry lies in the damage. Source row 1 of 350 over 480 gives [2, 3), and
        // neighbouring areas meet without gap or overlap.
        DestSpan(r.x, r.x + r.w, f.width, p.dest.w, &x1, &x2);
        DestSpan(r.y, r.y + r.h, f.height, p.dest.h, &y1, &y2);
        // In a window smaller than the picture, damage can fall between the pixels shown: source
        // column 1 of 640 over 320 gives [1, 1).
        if (x2 <= x1 || y2 <= y1)
            continue;
        // Starts anew for each area, since an earlier row was filled only in that area's columns.
        int previous_source = -1;
        uint32_t* previous_row = nullptr;
        int whole_scale = WholeScale(p);
        for (int y = y1; y < y2; ++y) {
            // The pitch counts bytes, so the row is found on the byte pointer before the cast.
            auto* row = reinterpret_cast<uint32_t*>(base + (p.dest.y + y) * s->pitch) + p.dest.x;
            int sy = p.source_y[static_cast<size_t>(y)];
            // A block is written at once only if all its rows lie in the span and the pitch is a
            // whole number of pixels, as ScaleRows steps by pixels.
            if (whole_scale > 0 && y % whole_scale == 0 && y + whole_scale <= y2 &&
                s->pitch % 4 == 0) {
                ScaleRows(whole_scale, &f.argb[static_cast<size_t>(sy * f.width)], row,
                          s->pitch / 4, x1, x2);
                // The loop's own increment adds the last row of the block.
                y += whole_scale - 1;
                continue;
            }
            // Enlarged rows repeat their source, so the finished window row is copied instead of
            // scaled again.
            if (sy == previous_source) {
                std::memcpy(row + x1, previous_row + x1, static_cast<size_t>(x2 - x1) * 4);
                continue;
            }
            ScaleRow(p, &f.argb[static_cast<size_t>(sy * f.width)], row, x1, x2);
            previous_source = sy;
            previous_row = row;
        }
        if (!p.whole)
            sent.push_back({p.dest.x + x1, p.dest.y + y1, x2 - x1, y2 - y1});
    }
#if defined(__SSE2__)
    _mm_sfence(); // the stores past the cache are done before X reads them
#endif
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    p.whole = false;
    if (!sent.empty())
        SDL_UpdateWindowSurfaceRects(p.window, sent.data(), static_cast<int>(sent.size()));
}

void ShowWithRenderer(Presenter& p, const Frame& f, const std::vector<Rect>& damage) {
    // The texture has the picture's size, not the window's, so resizing the window does not
    // replace it.
    if (!p.texture || p.texture_width != f.width || p.texture_height != f.height) {
        if (p.texture)
            SDL_DestroyTexture(p.texture);
        p.texture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, f.width, f.height);
        p.texture_width = f.width;
        p.texture_height = f.height;
        // A new texture has no defined content, so damage alone would not fill it.
        p.whole = true;
    }
    if (p.whole) {
        SDL_UpdateTexture(p.texture, nullptr, f.argb.data(), f.width * 4);
    } else {
        for (const Rect& r : damage) {
            SDL_Rect area{r.x, r.y, r.w, r.h};
            // Points at the area's first pixel, but the pitch stays that of the full frame,
            // because the rows are still a frame's width apart.
            SDL_UpdateTexture(p.texture, &area, &f.argb[static_cast<size_t>(r.y * f.width + r.x)],
                              f.width * 4);
        }
    }
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(p.renderer, &width, &height);
    p.dest = PictureArea(width, height);
    p.out_width = width;
    p.out_height = height;
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    // The back buffer is not kept from one present to the next, so borders and picture are drawn
    // again each time, however small the damage.
    SDL_RenderClear(p.renderer);
    SDL_RenderCopy(p.renderer, p.texture, nullptr, &p.dest);
    SDL_RenderPresent(p.renderer);
    p.whole = false;
}

} // namespace

SDL_Rect PictureArea(int width, int height) {
    // A 1920 x 1080 window gives min(3, 2) = 2, so 1280 x 960 at (320, 60). The picture's own size
    // plays no part, so 350 lines are stretched to the same area.
    int n = std::min(width / 640, height / 480);
    if (n >= 1)
        return {(width - 640 * n) / 2, (height - 480 * n) / 2, 640 * n, 480 * n};
    // For 600 x 500 the width is min(600, 666) = 600 and the height 450, placed at (0, 25).
    int w = std::min(width, height * 4 / 3), h = w * 3 / 4;
    return {(width - w) / 2, (height - h) / 2, w, h};
}

RenderPath ChooseRenderPath(const char* setting) {
    // The null test comes first because a string_view cannot be made from a null pointer. The
    // comparison is exact, including case.
    return setting && std::string_view(setting) == "accelerated" ? RenderPath::Accelerated
                                                                 : RenderPath::Software;
}

Uint32 WindowFlagsFor(RenderPath path) {
    return path == RenderPath::Accelerated ? SDL_WINDOW_OPENGL : 0;
}

bool PresenterOpen(Presenter& p, SDL_Window* window, RenderPath path) {
    // Forgets earlier handles without destroying them, so an open presenter has to go through
    // PresenterClose first.
    p = Presenter{};
    p.window = window;
    p.path = path;
    if (path == RenderPath::Accelerated) {
        p.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (p.renderer)
            return true;
        p.path = RenderPath::Software; // no accelerated renderer here
    }
    if (SurfaceIs32Bit(SDL_GetWindowSurface(window)))
        return true;
    // A surface of another depth: a renderer of any kind converts for us.
    p.path = RenderPath::Accelerated;
    // With index -1 and no flags SDL picks the driver, which may be a software one even though the
    // path is called Accelerated.
    p.renderer = SDL_CreateRenderer(window, -1, 0);
    return p.renderer != nullptr;
}

void PresenterClose(Presenter& p) {
    // The texture goes first, because destroying the renderer frees its textures as well. The
    // window is left to the caller, and the cleared pointers make a second close do nothing.
    if (p.texture)
        SDL_DestroyTexture(p.texture);
    if (p.renderer)
        SDL_DestroyRenderer(p.renderer);
    p.texture = nullptr;
    p.renderer = nullptr;
}

void PresenterShow(Presenter& p, const Frame& frame, const std::vector<Rect>& damage) {
    // DestSpan divides by these sizes. `whole` stays as it is, so a pending full redraw waits for
    // the next frame that has a size.
    if (frame.width <= 0 || frame.height <= 0)
        return;
    if (p.path == RenderPath::Software)
        ShowOnSurface(p, frame, damage);
    else
        ShowWithRenderer(p, frame, damage);
}

void PresenterInvalidate(Presenter& p) {
    // Nothing is drawn here; the next PresenterShow does it, even with an empty damage list.
    p.whole = true;
}

} // namespace host
