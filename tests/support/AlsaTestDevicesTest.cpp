// The ALSA test devices come and go without hanging, whatever their
// pipe reader is doing at the time.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "AlsaTestDevices.h"

TEST(AlsaTestDevices, TeardownNeverWaitsForeverOnThePipeReader) {
    // Destroying the devices after delays of 0 to 99 microseconds meets the
    // reader at every point of its start, also just before it opens the pipe.
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    std::thread([finished] {
        for (int i = 0; i < 2000; ++i) {
            AlsaTestDevices devices;
            const auto until =
                std::chrono::steady_clock::now() + std::chrono::microseconds(i % 100);
            while (std::chrono::steady_clock::now() < until) {
            }
        }
        finished->set_value();
    }).detach();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "the devices' destructor hangs";
}
