#pragma once

// The plug-in libraries that the fake hosts load: in the 32-bit build the shipped ones, in
// the 64-bit build rFactor 2's and the test builds of the two 32-bit-only plug-ins.

namespace hostabi {

#if defined(_WIN64)
inline constexpr const char* rFactor2Library = "MorvaRFactor2Plugin64.dll";
inline constexpr const char* rFactorLibrary = "MorvaRFactorPlugin64Test.dll";
inline constexpr const char* kartRacingProLibrary = "MorvaKartRacingProPlugin64Test.dll";
#else
inline constexpr const char* rFactor2Library = "MorvaRFactor2Plugin32.dll";
inline constexpr const char* rFactorLibrary = "MorvaRFactorPlugin.dll";
inline constexpr const char* kartRacingProLibrary = "MorvaKartRacingProPlugin.dll";
#endif

}  // namespace hostabi
