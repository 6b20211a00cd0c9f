/*
 * Computes grid column widths in pixels. weightedWidths splits a grid's width by integer weights.
 * fitWidths gives every column its wanted width when all fit; otherwise it tries share
 * (proportional widths with whole captions as minima), then captionsFirst (whole values, then as
 * many whole captions as fit), and last the bare value widths, whose sum may exceed `available`.
 */
#include "columnwidths.h"

#include <algorithm>
#include <numeric>

namespace pel {

std::vector<int> weightedWidths(const std::vector<int>& weights, int gridWidth)
{
    const int sum = std::accumulate(weights.begin(), weights.end(), 0);
    if (sum <= 0)
        return {};
    // 30 pixels are kept back and the integer division drops the remainder: weights {1, 2} in 330
    // give unit 100 and widths {100, 200}. Widths of 30 or less give all zeros; a weight sum of 0
    // or less gives an empty result.
    const int unit = gridWidth > 30 ? (gridWidth - 30) / sum : 0;
    std::vector<int> out;
    out.reserve(weights.size());
    for (int w : weights)
        out.push_back(w * unit);
    return out;
}

namespace {

// Shares `available` with the given minimum per column; empty when the
// minima alone do not fit.
std::vector<int> share(const std::vector<ColumnNeed>& needs, const std::vector<int>& minimum,
                       int available)
{
    // Fixed columns are pinned first at the larger of fixed and whole width.
    const size_t n = needs.size();
    std::vector<int> out(n, 0);
    std::vector<bool> pinned(n, false);
    long long space = available;
    for (size_t i = 0; i < n; ++i)
        if (needs[i].fixed > 0) {
            out[i] = std::max(needs[i].fixed, needs[i].whole);
            pinned[i] = true;
            space -= out[i];
        }
    // Each round shares the free space by `share` among unpinned columns; any column below its
    // minimum is pinned at it, and the round repeats with that minimum removed. Each repeat pins
    // one more column. With 300 free, shares 1 and 2 and minima 120 and 0, the first column is
    // pinned at 120, then the second gets 180.
    for (;;) {
        long long shares = 0, free = space;
        for (size_t i = 0; i < n; ++i) {
            if (pinned[i])
                continue;
            shares += std::max(0, needs[i].share);
        }
        for (size_t i = 0; i < n; ++i)
            if (pinned[i] && needs[i].fixed <= 0)
                free -= minimum[i];
        if (free < 0)
            return {};
        bool more = false;
        long long used = 0;
        int last = -1;
        for (size_t i = 0; i < n; ++i) {
            if (pinned[i])
                continue;
            const int w = shares > 0 ? int(free * std::max(0, needs[i].share) / shares) : 0;
            if (w < minimum[i]) {
                pinned[i] = true;
                out[i] = minimum[i];
                more = true;
            } else {
                out[i] = w;
                used += w;
                last = int(i);
            }
        }
        if (!more) {
            if (last >= 0)
                out[size_t(last)] += int(free - used); // the rounding remainder
            return out;
        }
    }
}

// Not every caption fits: every value whole, then as many whole captions as
// the rest allows, the cheapest first; what remains goes to the captions
// still cut. Empty when the values alone do not fit.
std::vector<int> captionsFirst(const std::vector<ColumnNeed>& needs, const std::vector<int>& hard,
                               const std::vector<int>& soft, int available)
{
    const size_t n = needs.size();
    std::vector<int> out(n);
    long long rest = available;
    std::vector<size_t> cut;
    for (size_t i = 0; i < n; ++i) {
        // Every column starts at its whole value width (or its fixed width), and only non-fixed
        // columns whose caption is wider can grow.
        out[i] = needs[i].fixed > 0 ? std::max(needs[i].fixed, hard[i]) : hard[i];
        rest -= out[i];
        if (needs[i].fixed <= 0 && soft[i] > hard[i])
            cut.push_back(i);
    }
    if (rest < 0)
        return {};
    // Cheapest extra width first; the stable sort keeps column order on ties.
    std::stable_sort(cut.begin(), cut.end(),
                     [&](size_t a, size_t b) { return soft[a] - hard[a] < soft[b] - hard[b]; });
    std::vector<size_t> still;
    for (size_t i : cut) {
        const int more = soft[i] - hard[i];
        if (more <= rest) {
            out[i] += more;
            rest -= more;
        } else {
            still.push_back(i);
        }
    }
    // The rest is split evenly among captions still cut, the later ones taking the rounding: 10
    // pixels over 3 columns give 3, 3, 4.
    for (size_t k = 0; k < still.size() && rest > 0; ++k) {
        const int more = int(rest / static_cast<long long>(still.size() - k));
        out[still[k]] += more;
        rest -= more;
    }
    return out;
}

} // namespace

std::vector<int> fitWidths(const std::vector<ColumnNeed>& needs, int available)
{
    const size_t n = needs.size();
    std::vector<int> soft(n), hard(n), out(n);
    long long wanted = 0;
    for (size_t i = 0; i < n; ++i) {
        // `hard` is the value's whole width, `soft` also fits the caption; negative widths count
        // as 0.
        hard[i] = std::max(0, needs[i].whole);
        soft[i] = std::max(hard[i], needs[i].caption);
        out[i] = needs[i].fixed > 0 ? std::max(needs[i].fixed, hard[i])
                                    : std::max(needs[i].wanted, soft[i]);
        wanted += out[i];
    }
    if (wanted <= available)
        return out;
    out.clear();
    out = share(needs, soft, available);
    if (out.empty())
        out = captionsFirst(needs, hard, soft, available);
    // Bare value widths are the last resort and may overflow `available`.
    if (out.empty())
        for (size_t i = 0; i < n; ++i)
            out.push_back(needs[i].fixed > 0 ? std::max(needs[i].fixed, hard[i]) : hard[i]);
    return out;
}

} // namespace pel
