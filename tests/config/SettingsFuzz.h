#pragma once

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"

// Fuzz input: a flags byte, then the body. The low two bits say how the
// store reads it: the body as plain text, the body compressed with zlib or
// with gzip before reading, or the body as a compressed file as it is.
enum SettingsFuzzWrap : uint8_t {
    kSettingsFuzzPlain,
    kSettingsFuzzZlib,
    kSettingsFuzzGzip,
    kSettingsFuzzCompressedFile,
};
constexpr uint8_t kSettingsFuzzWrapBits = 3;
