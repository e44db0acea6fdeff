#pragma once

// Linking this replaces the program's global allocation functions with ones that count
// every allocation, for tests that show a path allocates nothing.
namespace testsupport {

long allocationCount();

}  // namespace testsupport
