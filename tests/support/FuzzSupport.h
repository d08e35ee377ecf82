#pragma once

#include <cstddef>
#include <cstdint>

// The libFuzzer entry points; the replay program calls them too. Each target
// defines its input entry; the start is this library's (FuzzSupport.cpp).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Aborts when a checked invariant does not hold.
void FuzzCheck(bool condition);
