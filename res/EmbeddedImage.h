#pragma once

#include <cstddef>

// The bytes of an image file compiled into the program.
struct EmbeddedImage {
    const unsigned char* data;
    std::size_t size;
};
