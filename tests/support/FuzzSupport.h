#pragma once

#include <cstddef>
#include <cstdint>

// The libFuzzer entry points; the replay program calls them too.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Starts the base library and makes every toolkit assertion abort, so the
// fuzzer reports it.
void StartFuzzToolkit();

// Aborts when a checked invariant does not hold.
void FuzzCheck(bool condition);
