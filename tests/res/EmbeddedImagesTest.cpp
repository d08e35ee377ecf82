// Every compiled-in PNG decodes to a non-empty image.
#include <gtest/gtest.h>

#include "ImageLoader.h"
#include "Images.h"

TEST(EmbeddedImages, EveryImageDecodes) {
    for (std::size_t i = 0; i < kAllImageCount; ++i) {
        wxImage image = LoadEmbeddedImage(*kAllImages[i]);
        ASSERT_TRUE(image.IsOk()) << "image " << i;
        EXPECT_GT(image.GetWidth(), 0);
    }
}
