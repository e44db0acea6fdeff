// The fake game's engine DLL: a float pair and one link that points at it, in module data.
#include "tests/helpers/explorer64/FakeGameData.h"

extern "C" {
__declspec(dllexport) float engineValues[2] = {42.0f, -7.5f};
__declspec(dllexport) FakeGameNode engineNode = {0, engineValues};
}
