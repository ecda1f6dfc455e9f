/*
 * Holds one data set's points in two shared float arrays and answers reads, writes and
 * nearest-point searches on them. Stored Y values are in the base unit: GetY and the searches that
 * compare Y multiply by YFactor on the way out, while writes store what they are given.
 * MissingValue marks a gap and is tested before any scaling. Links between data sets are raw
 * pointers with two ends, so AddDependent sets both, and the destructor and ForgetDataSet take
 * them apart again. RangeMinMax works on a plain span and needs no data set.
 */
#include "data/DataSet.h"

#include "data/DataSetTracker.h"
#include "format/MissingValue.h"
#include "format/Units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The distances of the searches are compared as doubles.
double Distance(double a, double b) {
    return std::fabs(a - b);
}

} // namespace

CDataSet::CDataSet() {
    (void)DateTimeSet(m_startTime, 2002, 6, 17, 17, 46, 0);
    // These fields come from the LineFields base, so a default initialiser in this class cannot
    // set them. m_visible starts at 1 to agree with m_bShown, which SetShown later changes
    // together with it.
    m_autoscale = 1;
    m_lineWord1 = 1;
    m_lineWidth = 1;
    m_visible = 1;
    m_decimals = 2;
}

CDataSet::~CDataSet() {
    // The source and the dependents are unlinked directly, so these links are cleared even when no
    // tracker was ever attached.
    if (m_pSource != nullptr) {
        m_pSource->ForgetDataSet(*this);
    }
    for (CDataSet* dependent : m_dependents) {
        dependent->m_pSource = nullptr;
        dependent->m_derived = 0;
    }
    m_dependents.clear();
    if (m_tracker != nullptr) {
        // Moving the pointer into a local keeps the tracker alive through the call, even if this
        // data set held the last reference, and leaves m_tracker null meanwhile.
        const std::shared_ptr<CDataSetTracker> tracker = std::move(m_tracker);
        tracker->Destroying(*this);
    }
}

// m_visible keeps the raw value and m_bShown only 0 or 1: a value of 2 gives 2 and 1.
void CDataSet::SetShown(std::int32_t value) {
    m_visible = value;
    m_bShown = value != 0 ? 1 : 0;
}

// The arrays are shared, not copied, so later writes through SetX, SetY or AppendPoint show up for
// every other holder. Their lengths are not compared.
void CDataSet::SetArrays(FloatArrayPtr x, FloatArrayPtr y) {
    m_pX = std::move(x);
    m_pY = std::move(y);
}

std::int32_t CDataSet::GetXCount() const {
    return m_pX == nullptr ? 0 : static_cast<std::int32_t>(m_pX->size());
}

std::int32_t CDataSet::GetYCount() const {
    return m_pY == nullptr ? 0 : static_cast<std::int32_t>(m_pY->size());
}

std::span<const float> CDataSet::XValues() const {
    return m_pX == nullptr ? std::span<const float>{} : std::span<const float>{*m_pX};
}

std::span<const float> CDataSet::YValues() const {
    return m_pY == nullptr ? std::span<const float>{} : std::span<const float>{*m_pY};
}

// The factor is worked out at each call, so changing m_unitPrefix rescales what GetY returns
// without touching the array. With a factor of 1000 a stored 1.5 reads as 1500.
float CDataSet::YFactor() const {
    return UnitFactor(kPrefixNone, m_unitPrefix);
}

float CDataSet::GetX(std::int32_t i) const {
    if (i < 0 || i >= GetXCount()) {
        return MissingValue;
    }
    return (*m_pX)[static_cast<std::size_t>(i)];
}

float CDataSet::GetY(std::int32_t i) const {
    if (i < 0 || i >= GetYCount()) {
        return MissingValue;
    }
    const float value = (*m_pY)[static_cast<std::size_t>(i)];
    // Scaling the mark would turn it into a plain number (-9999999000 in mV) that formatters and
    // autoscaling take for data.
    if (value == MissingValue) {
        return value;
    }
    return value * YFactor();
}

void CDataSet::EnsureArrays() {
    if (m_pX == nullptr) {
        m_pX = MakeFloatArray();
    }
    if (m_pY == nullptr) {
        m_pY = MakeFloatArray();
    }
}

// Lengthens whichever array is shorter than count and never shortens one. With one point stored,
// SetY(3, v) appends X values 1, 2, 3 and three missing Y values, the last of which the caller
// then overwrites.
void CDataSet::GrowTo(std::int32_t count) {
    EnsureArrays();
    const auto wanted = static_cast<std::size_t>(count);
    // A new point's X is its own index, the sample number of time data; an X one below the index
    // would repeat the previous point's X.
    for (std::size_t k = m_pX->size(); k < wanted; ++k) {
        m_pX->push_back(static_cast<float>(k));
    }
    if (m_pY->size() < wanted) {
        m_pY->resize(wanted, MissingValue);
    }
}

void CDataSet::SetX(std::int32_t i, float value) {
    if (i < 0) {
        return;
    }
    if (i >= GetXCount()) {
        GrowTo(i + 1);
    }
    (*m_pX)[static_cast<std::size_t>(i)] = value;
}

// The value is taken in the base unit, whereas GetY returns it scaled. Writing a GetY result back
// therefore changes the data unless the factor is 1.
void CDataSet::SetY(std::int32_t i, float value) {
    if (i < 0) {
        return;
    }
    if (i >= GetYCount()) {
        GrowTo(i + 1);
    }
    (*m_pY)[static_cast<std::size_t>(i)] = value;
}

// Nothing is padded here, so x and y share an index only if both arrays were equally long before.
void CDataSet::AppendPoint(float x, float y) {
    EnsureArrays();
    m_pX->push_back(x);
    m_pY->push_back(y);
}

float CDataSet::FindNearestY(float target, std::int32_t& index) const {
    const std::span<const float> ys = YValues();
    const float factor = YFactor();
    float best = 9999999.0f;
    // The fallback also sets the bar: a Y wins only if it is nearer to target than 9999999 is. For
    // target 5 its distance must be below 9999994.
    double bestDistance = Distance(target, best);
    std::int32_t bestIndex = 0;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        if (ys[i] == MissingValue) {
            continue;
        }
        const float y = ys[i] * factor;
        const double d = Distance(target, y);
        if (d < bestDistance) {
            best = y;
            bestDistance = d;
            bestIndex = static_cast<std::int32_t>(i);
        }
    }
    index = bestIndex;
    return best;
}

float CDataSet::FindXOfNearestY(float target, std::int32_t start, std::int32_t& index) const {
    const std::span<const float> ys = YValues();
    const float factor = YFactor();
    float result = MissingValue;
    float bestDistance = 9999999.0f;
    for (std::size_t i = static_cast<std::size_t>(std::max(start, 0)); i < ys.size(); ++i) {
        if (ys[i] == MissingValue) {
            continue;
        }
        const double d = Distance(ys[i] * factor, target);
        // With <= a later point of equal distance replaces the earlier one: for target 5 and Y
        // values 4, 6 the second is taken.
        if (d <= bestDistance) {
            bestDistance = static_cast<float>(d);
            // GetX gives MissingValue if the X array is shorter than the Y array, though index is
            // still written.
            result = GetX(static_cast<std::int32_t>(i));
            index = static_cast<std::int32_t>(i);
        }
    }
    return result;
}

float CDataSet::FindNearestXYPoint(float x, float y, const CDataSet& other, std::int32_t& index) const {
    const std::span<const float> as = YValues();
    const std::span<const float> bs = other.YValues();
    const float aFactor = YFactor();
    const float bFactor = other.YFactor();
    // The scan is limited by this set's X count as well as its Y count, although its X values are
    // not read.
    const std::size_t count = std::min(static_cast<std::size_t>(GetXCount()), as.size());
    float bestDistance = 1e8f;
    std::int32_t bestIndex = 0;
    float result = other.GetY(0);
    for (std::size_t i = 0; i < count; ++i) {
        if (as[i] == MissingValue) {
            break;
        }
        if (i >= bs.size() || bs[i] == MissingValue) {
            continue;
        }
        const float a = as[i] * aFactor;
        const float b = bs[i] * bFactor;
        // The distance stays squared, so the starting limit of 1e8 admits points less than 10000
        // away. Offsets of 3 and 4 give 25.
        const float d = (b - y) * (b - y) + (a - x) * (a - x);
        if (d < bestDistance) {
            bestDistance = d;
            bestIndex = static_cast<std::int32_t>(i);
            result = b;
        }
    }
    index = bestIndex;
    return result;
}

float CDataSet::FindFirstYNearX(float x, float tolerance, float scale, std::int32_t start,
                                std::int32_t& index) const {
    const std::span<const float> xs = XValues();
    if (xs.empty()) {
        index = 0;
        return 0.0f;
    }
    const float scaledX = x * scale;
    for (std::size_t i = static_cast<std::size_t>(std::max(start, 0)); i < xs.size(); ++i) {
        const float scaled = xs[i] * scale;
        // Both sides are scaled, so tolerance is in scaled units: x = 2, scale 60 and tolerance 30
        // accept X from 1.5 to 2.5.
        if (Distance(scaled, scaledX) <= tolerance) {
            // One past the hit, so a caller can pass it back as start and continue behind this
            // point.
            index = static_cast<std::int32_t>(i) + 1;
            return GetY(static_cast<std::int32_t>(i));
        }
    }
    return MissingValue;
}

float CDataSet::GetYAtX(float x, std::int32_t hint, std::int32_t& index) const {
    const std::span<const float> xs = XValues();
    if (xs.empty()) {
        index = 0;
        return 0.0f;
    }
    // For X values that rise by one per sample this turns a sample number into its index: X[0] =
    // 100 and hint 103 start at 3. The hint must not lie beyond x, because earlier points, except
    // the one just before the start, are not looked at.
    const double offset = static_cast<double>(hint) - static_cast<double>(xs[0]);
    std::size_t first = 0;
    // The upper bound is tested before the cast, since converting a double too large for the
    // integer type is undefined.
    if (offset >= static_cast<double>(xs.size())) {
        first = xs.size();
    } else if (offset > 0.0) {
        first = static_cast<std::size_t>(offset);
    }
    for (std::size_t i = first; i < xs.size(); ++i) {
        if (x > xs[i]) {
            continue;
        }
        std::size_t answer = i;
        // The first sample has no neighbour before it; a stand-in far below would send x there and
        // answer index -1.
        if (i > 0 && Distance(x, xs[i]) > Distance(x, xs[i - 1])) {
            answer = i - 1;
        }
        index = static_cast<std::int32_t>(answer);
        return GetY(index);
    }
    return MissingValue;
}

bool CDataSet::AddDependent(CDataSet& derived) {
    if (&derived == this) {
        return false;
    }
    // This comes before the limit check, so linking an existing dependent again succeeds even when
    // the list is full.
    if (std::find(m_dependents.begin(), m_dependents.end(), &derived) != m_dependents.end()) {
        return true;
    }
    // Refusing before the old source is touched leaves a refused series with the link it had.
    if (GetDependentCount() >= kMaxDependents) {
        return false;
    }
    // One source per derived series: left in the old source's list, the pointer would dangle once
    // the series goes, since only its current source is told.
    if (derived.m_pSource != nullptr) {
        derived.m_pSource->ForgetDataSet(derived);
    }
    m_dependents.push_back(&derived);
    derived.m_pSource = this;
    derived.m_derived = 1;
    return true;
}

void CDataSet::ForgetDataSet(const CDataSet& gone) {
    // Only addresses are compared here, because the object behind gone is already being destroyed.
    if (GetParent() == static_cast<const CDataNode*>(&gone)) {
        SetParent(nullptr);
    }
    if (m_pSource == &gone) {
        m_pSource = nullptr;
        m_derived = 0;
    }
    std::erase(m_dependents, &gone);
    if (m_smoothSource == &gone) {
        m_smoothSource = nullptr;
    }
    // The loop runs over the addresses of the three slots and does not stop at a match, as one
    // series may fill several of them.
    for (CDataSet** input : {&m_onlineFunction.g1, &m_onlineFunction.pairedX, &m_onlineFunction.g2}) {
        if (*input == &gone) {
            *input = nullptr;
        }
    }
}

void CDataSet::AttachTracker(std::shared_ptr<CDataSetTracker> tracker) {
    // Attaching the same tracker again does nothing, and a null tracker only detaches the current
    // one.
    if (tracker == m_tracker) {
        return;
    }
    if (m_tracker != nullptr) {
        m_tracker->Untrack(*this);
    }
    m_tracker = std::move(tracker);
    if (m_tracker != nullptr) {
        m_tracker->Track(*this);
    }
}

namespace {

// The plain loop's answer when the widened extreme is a zero: +0 and -0 compare equal, so the plain
// loop keeps the first zero it met, and the lanes may hold the other one.
float FirstZero(const float* first, const float* last, float fallback) {
    for (const float* p = first; p != last; ++p) {
        if (*p == 0.0f) {
            return *p;
        }
    }
    return fallback;
}

} // namespace

// min and max come in as starting values in stored units, and they are scaled too: starting at 5
// and 5, a value of 7 with factor 1000 gives 5000 and 7000.
void RangeMinMax(std::span<const float> values, std::int32_t from, std::int32_t to, float& min, float& max,
                 float factor) {
    const auto begin = static_cast<std::size_t>(std::max(from, 0));
    const std::size_t end = std::min(static_cast<std::size_t>(std::max(to, 0)), values.size());
    if (begin < end) {
        constexpr float kInf = std::numeric_limits<float>::infinity();
        const float* first = values.data() + begin;
        const float* last = values.data() + end;
        const float startMin = min;
        const float startMax = max;
        // Eight independent lanes let the compiler keep the scan in vector registers; a missing
        // value enters a lane as an infinity that changes nothing.
        float hi[8] = {-kInf, -kInf, -kInf, -kInf, -kInf, -kInf, -kInf, -kInf};
        float lo[8] = {kInf, kInf, kInf, kInf, kInf, kInf, kInf, kInf};
        const float* p = first;
        for (; last - p >= 8; p += 8) {
            for (int j = 0; j < 8; ++j) {
                const float v = p[j];
                const bool missing = v == MissingValue;
                const float forMax = missing ? -kInf : v;
                const float forMin = missing ? kInf : v;
                hi[j] = forMax > hi[j] ? forMax : hi[j];
                lo[j] = forMin < lo[j] ? forMin : lo[j];
            }
        }
        // The remainder goes into lane 0: of 19 values, 16 pass through the blocks and 3 through
        // here.
        for (; p != last; ++p) {
            if (*p == MissingValue) {
                continue;
            }
            hi[0] = *p > hi[0] ? *p : hi[0];
            lo[0] = *p < lo[0] ? *p : lo[0];
        }
        // A lane that met no value still holds its infinity and fails both tests, so an
        // all-missing range leaves min and max as they were.
        for (int j = 0; j < 8; ++j) {
            if (hi[j] > max) {
                max = hi[j];
            }
            if (lo[j] < min) {
                min = lo[j];
            }
        }
        // The rescan is needed only if the zero came from the values. Among negative values, +0 at
        // index 1 and -0 at index 8 would give -0, because lane 0 is merged first, while the plain
        // loop keeps +0.
        if (max == 0.0f && startMax < 0.0f) {
            max = FirstZero(first, last, max);
        }
        if (min == 0.0f && startMin > 0.0f) {
            min = FirstZero(first, last, min);
        }
    }
    min *= factor;
    max *= factor;
}
