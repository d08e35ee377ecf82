#pragma once

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"

// Fuzz input: a flags byte, then the body. Bit 0: the body is the file as it
// is; otherwise it is the decompressed project, compressed before reading
// (bit 1: as gzip).
constexpr uint8_t kProjectFuzzRaw = 1;
constexpr uint8_t kProjectFuzzGzip = 2;
