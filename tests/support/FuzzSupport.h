#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>

// The libFuzzer entry points; the replay program calls them too. Each target
// defines its input entry; the start is this library's (FuzzSupport.cpp).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Aborts when a checked invariant does not hold.
void FuzzCheck(bool condition);

// The main of a target's seed writer (name_seeds <folder>): starts the base
// library and writes the seeds into the folder. 2 for a wrong call, 1 when a
// seed could not be written.
int WriteFuzzSeeds(int argc, char** argv, const std::function<bool(const wxString& folder)>& write);

// Writes one seed, the file seed-<name> of the folder.
bool WriteFuzzSeed(const wxString& folder, const wxString& name, const void* data, size_t size);
