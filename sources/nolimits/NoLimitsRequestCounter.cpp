#include "sources/nolimits/NoLimitsRequestCounter.h"

namespace Source::NoLimits {

namespace {

unsigned missCount = 0;

}  // namespace

bool NoLimitsRequestCounter::requestDue(bool replied) {
    if (!replied) {
        ++missCount;
    }
    if (replied || missCount == missesPerRequest) {
        missCount = 0;
        return true;
    }
    return false;
}

unsigned NoLimitsRequestCounter::misses() {
    return missCount;
}

void NoLimitsRequestCounter::reset() {
    missCount = 0;
}

}  // namespace Source::NoLimits
