#pragma once

#include "core/util/Clock.h"

namespace core::filter {

// The counter the time-measuring filters read: the program's one clock.
using PerformanceCounter = core::util::Clock;

}  // namespace core::filter
