// The ALSA test devices come and go without hanging, whatever their
// pipe reader is doing at the time.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "AlsaTestDevices.h"

TEST(AlsaTestDevices, TeardownNeverWaitsForeverOnThePipeReader) {
    // Destroying the devices after delays of 0 to 99 microseconds meets the
    // reader at every point of its start, also just before it opens the pipe.
    // Each round must end; how long the rounds take together is up to the
    // machine's load, so the watch is on the round that does not end.
    constexpr int kRounds = 2000;
    struct Progress {
        std::mutex lock;
        std::condition_variable advanced;
        int rounds = 0;
    };
    auto progress = std::make_shared<Progress>();
    std::thread([progress] {
        for (int i = 0; i < kRounds; ++i) {
            {
                AlsaTestDevices devices;
                const auto until =
                    std::chrono::steady_clock::now() + std::chrono::microseconds(i % 100);
                while (std::chrono::steady_clock::now() < until) {
                }
            }
            std::lock_guard<std::mutex> guard(progress->lock);
            ++progress->rounds;
            progress->advanced.notify_all();
        }
    }).detach();
    std::unique_lock<std::mutex> guard(progress->lock);
    while (progress->rounds < kRounds) {
        const int done = progress->rounds;
        // A hang never ends; a round on a busy machine takes milliseconds.
        ASSERT_TRUE(progress->advanced.wait_for(guard, std::chrono::seconds(30),
                                                [&] { return progress->rounds > done; }))
            << "the devices' destructor hangs in round " << done;
    }
}
