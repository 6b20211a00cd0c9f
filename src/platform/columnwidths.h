#pragma once
// Column widths shared out by weight (1 narrow, 2 medium, 3 wide).

#include <vector>

namespace pel {

// Screens this wide or narrower let columns fit their content instead.
constexpr int kNarrowScreenWidth = 1152;

inline bool screenIsNarrow(int screenWidth)
{
    return screenWidth <= kNarrowScreenWidth;
}

// Widths for the visible columns' weights: unit = whole part of
// (gridWidth - 30) / sum of weights, each width = weight * unit. An empty
// result when the weights sum to 0.
std::vector<int> weightedWidths(const std::vector<int>& weights, int gridWidth);

// What one visible column asks of the width it gets.
struct ColumnNeed {
    int wanted = 0;  // the width the rule gives it (by weight or best fit)
    int share = 1;   // its share when the free width is shared out again
    int whole = 0;   // below this its values would be cut (amounts, dates, codes)
    int caption = 0; // below this its caption no longer fits the header
    int fixed = 0;   // a width of its own (0: none); never below `whole`
};

// Fits the wanted widths into `available` pixels. Wanted widths stay as
// they are, raised to their minimum, when they then fit. Otherwise the fixed columns take their
// width first, columns that would fall below their minimum keep it, and
// the others share what remains by their share. The minimum is `whole` and
// `caption`; when both cannot fit, every value stays whole and as many
// captions as the rest allows, the narrowest first (the others elide).
// When even that cannot fit, every column gets its `whole` width and the
// grid scrolls: values are never cut.
std::vector<int> fitWidths(const std::vector<ColumnNeed>& needs, int available);

} // namespace pel
