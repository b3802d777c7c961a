// The table of colour choices that the colour palette dialog shows.

#include "desktop/desktop.h"

namespace desktop {

std::array<ColourMix, PaletteSwatchCount> PaletteSwatches;

namespace {

// Each row's four colours P, Q, R, S.
constexpr int kPaletteSource[kPaletteRows][4] = {
    {15, 6, 7, 0},  {15, 7, 8, 0},  {15, 12, 4, 0}, {14, 12, 4, 7}, {10, 14, 14, 2},
    {15, 14, 7, 0}, {15, 10, 2, 7}, {11, 10, 2, 3}, {9, 11, 3, 1},  {15, 11, 3, 7},
    {7, 9, 1, 0},   {13, 9, 1, 5},  {12, 13, 5, 4}, {15, 13, 5, 7},
};

} // namespace

void PaletteSwatchesBuild() {
    int n = 0;
    for (int row = 0; row < kPaletteRows; ++row) {
        const int* c = kPaletteSource[row];
        // From P through its mixes with Q, then Q with R, then R with S.
        for (int step = 0; step < 3; ++step) {
            int a = c[step], b = c[step + 1];
            PaletteSwatches[n++] = {a, a, 1};
            PaletteSwatches[n++] = {a, b, 0};
            PaletteSwatches[n++] = {a, b, 1};
            PaletteSwatches[n++] = {a, b, 2};
        }
        PaletteSwatches[n++] = {c[3], c[3], 1};
        if (row < kPaletteRows - 1)
            PaletteSwatches[n++] = {-1, -1, 0};
    }
}

const ColourMix* PaletteSwatchAt(int row, int column) {
    if (row < 0 || row >= kPaletteRows || column < 0 || column >= kPaletteColumns)
        return nullptr;
    return &PaletteSwatches[static_cast<size_t>(row * (kPaletteColumns + 1) + column)];
}

} // namespace desktop
