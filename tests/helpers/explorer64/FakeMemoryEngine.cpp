// The fake memory game's "Engine.dll": zero-filled module data that spans the offsets from the
// module's base at which the games keep their chains.
extern "C" {
__declspec(dllexport) unsigned char engineMemory[6 << 20];
}
