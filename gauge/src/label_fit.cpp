// Fitting the tick labels (see label_fit.h).
#include "label_fit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace velmor {

namespace {

using vcl::TRect;

// One level of thinning: every step-th label of a grid.
struct Level {
    const std::vector<std::size_t>* grid;
    std::size_t step;
    bool decades;
};

class TFitter {
public:
    explicit TFitter(const TLabelFitInput& in) : in_(in), n_(in.labels.size()) {}

    // The labels that the level keeps at `height`, or none when it fails.
    // Only `lenient` leaves out the ends on the grid that do not fit.
    std::optional<std::vector<std::size_t>> Try(const Level& level, int height, bool lenient) {
        const std::vector<std::size_t>& grid = *level.grid;
        const std::size_t last = n_ - 1;
        std::vector<std::size_t> kept;
        for (std::size_t g = 0; g < grid.size(); g += level.step) {
            const std::size_t i = grid[g];
            const TRect& b = Box(i, height);
            if (MeetsCaption(i, height)) {
                if (lenient && (i == 0 || i == last)) continue;  // an end left out
                return std::nullopt;
            }
            if (Meets(b, height, kept)) {
                // Both ends at one place (a full circle): the last is left out.
                if (lenient && i == last && BoxesMeet(b, Box(kept.front(), height), in_.gap)) continue;
                return std::nullopt;
            }
            kept.push_back(i);
        }
        // The ends that the grid passes over, where they fit.
        if ((kept.empty() || kept.front() != 0) && Fits(0, height, kept)) kept.insert(kept.begin(), 0);
        if (n_ > 1 && (kept.empty() || kept.back() != last) && Fits(last, height, kept)) kept.push_back(last);
        return kept;
    }

    // The ends alone, each where it meets neither the caption nor the other.
    std::vector<std::size_t> Ends(int height) {
        std::vector<std::size_t> kept;
        if (Fits(0, height, kept)) kept.push_back(0);
        if (n_ > 1 && Fits(n_ - 1, height, kept)) kept.push_back(n_ - 1);
        return kept;
    }

    int measured() const { return measured_; }

    // The boxes tested against the caption, each once, and whether they met it.
    std::vector<std::pair<TRect, bool>> CaptionTests() const {
        std::vector<std::pair<TRect, bool>> tests;
        for (const auto& [key, box] : boxes_)
            if (box.caption >= 0) tests.emplace_back(box.box, box.caption == 1);
        return tests;
    }

private:
    // A measured box, and whether it meets the caption (-1: not asked yet).
    struct Measured {
        TRect box;
        int caption = -1;
    };

    Measured& Find(std::size_t index, int height) {
        const auto key = static_cast<unsigned long long>(height) * (n_ + 1) + index;
        auto it = boxes_.find(key);
        if (it == boxes_.end()) {
            ++measured_;
            it = boxes_.emplace(key, Measured{in_.box(index, height)}).first;
        }
        return it->second;
    }

    const TRect& Box(std::size_t index, int height) { return Find(index, height).box; }

    bool MeetsCaption(std::size_t index, int height) {
        Measured& m = Find(index, height);
        if (m.caption < 0) m.caption = BoxesMeet(m.box, in_.caption, in_.gap) ? 1 : 0;
        return m.caption == 1;
    }

    // Whether `b` meets one of the kept labels' boxes.
    bool Meets(const TRect& b, int height, const std::vector<std::size_t>& kept) {
        return std::any_of(kept.begin(), kept.end(),
                           [&](std::size_t k) { return BoxesMeet(b, Box(k, height), in_.gap); });
    }

    // Whether the label meets neither the caption nor a kept label.
    bool Fits(std::size_t index, int height, const std::vector<std::size_t>& kept) {
        if (MeetsCaption(index, height)) return false;
        const TRect b = Box(index, height);
        return !Meets(b, height, kept);
    }

    const TLabelFitInput& in_;
    const std::size_t n_;
    std::unordered_map<unsigned long long, Measured> boxes_;
    int measured_ = 0;
};

// Steps 1, 2, 5, 10, 20, 50, ... up to the first that keeps only the first
// of `size` labels.
std::vector<std::size_t> Steps(std::size_t size) {
    std::vector<std::size_t> steps;
    for (std::size_t decade = 1;; decade *= 10)
        for (const std::size_t m : {1, 2, 5}) {
            steps.push_back(decade * m);
            if (decade * m + 1 >= size) return steps;
        }
}

}  // namespace

bool BoxesMeet(const TRect& a, const TRect& b, int gap) {
    if (a.IsEmpty() || b.IsEmpty()) return false;
    const long long g = std::max(gap, 0);
    return static_cast<long long>(a.Left) < b.Right + g && static_cast<long long>(b.Left) < a.Right + g &&
           static_cast<long long>(a.Top) < b.Bottom + g && static_cast<long long>(b.Top) < a.Bottom + g;
}

TLabelFit FitLabels(const TLabelFitInput& in) {
    TLabelFit fit;
    const int hi = in.preferredHeight;
    const int lo = std::min(in.minHeight, hi);
    fit.height = hi;
    if (in.labels.empty() || !in.box) return fit;

    std::vector<std::size_t> all(in.labels.size()), decades;
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = i;
        if (in.logarithmic && in.labels[i].decade) decades.push_back(i);
    }
    std::vector<Level> levels;
    if (decades.empty() || decades.size() < all.size()) {
        // On a logarithmic scale with decades, all labels make one level before them.
        for (const std::size_t s : Steps(all.size())) {
            levels.push_back({&all, s, false});
            if (!decades.empty()) break;
        }
    }
    if (!decades.empty())
        for (const std::size_t s : Steps(decades.size())) levels.push_back({&decades, s, true});

    TFitter fitter(in);
    // The largest height at which the level fits. Required to keep every
    // label of its grid: the preferred height, else the largest between the
    // minimum and it. Allowed to leave out ends: only when it fits at the
    // minimum, then the largest up to the preferred height.
    const auto search = [&](const Level& level, bool lenient) {
        int height = hi, bad = hi;
        auto kept = lenient ? std::nullopt : fitter.Try(level, hi, false);
        if (!kept && (lo < hi || lenient)) {
            height = lo;
            kept = fitter.Try(level, lo, lenient);
            if (lenient) bad = hi + 1;
            while (kept && bad - height > 1) {
                const int mid = height + (bad - height) / 2;
                if (auto k = fitter.Try(level, mid, lenient)) {
                    kept = std::move(k);
                    height = mid;
                } else {
                    bad = mid;
                }
            }
        }
        fit.height = height;
        return kept;
    };
    for (const Level& level : levels) {
        auto kept = search(level, false);
        if (!kept) kept = search(level, true);
        if (kept) {
            fit.shown = std::move(*kept);
            fit.step = static_cast<int>(level.step);
            fit.decades = level.decades;
            fit.measured = fitter.measured();
            fit.captionTests = fitter.CaptionTests();
            return fit;
        }
    }
    fit.shown = fitter.Ends(lo);
    fit.height = lo;
    fit.measured = fitter.measured();
    fit.captionTests = fitter.CaptionTests();
    return fit;
}

int FollowedFontHeight(int height, double radius, double scale) {
    if (!(radius > 0) || !std::isfinite(radius) || !(scale > 0) || !std::isfinite(scale)) return height;
    const double followed = std::round(static_cast<double>(height) * radius / (kFontReferenceRadius * scale));
    const double low = std::min(7.0 * scale, static_cast<double>(height));
    const double high = 4.0 * static_cast<double>(height);
    return static_cast<int>(std::clamp(followed, std::min(low, high), high));
}

int LabelInset(int pointSize, int width, int height, double angle, double clearance) {
    const int inset = pointSize + 3;
    if (!(clearance > 0)) return inset;
    const double reach = std::abs(std::cos(angle)) * width / 2.0 + std::abs(std::sin(angle)) * height / 2.0;
    const double beyond = reach - pointSize;
    if (!(beyond > 0) || !(beyond < INT_MAX / 4)) return inset;  // within, NaN, or beyond any dial
    return inset + static_cast<int>(std::ceil(std::min(clearance, 1.0) * beyond));
}

double LabelClearance(int height, int setHeight) {
    if (setHeight <= 0 || height <= setHeight) return 0.0;
    return std::min(1.0, static_cast<double>(height - setHeight) / setHeight);
}

}  // namespace velmor
