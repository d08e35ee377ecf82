/*
 * Feeds the reader inputs whose length or count fields announce close to 4G of data but have only
 * a few bytes behind them. Each read must fail with end of input (-1), finish within two seconds,
 * and make no single allocation of 1 MiB or more. Allocation sizes come from the sanitizer's
 * malloc hook: LargestAllocation installs it once and sets a shared flag only around the read
 * under test. Where the weak hook symbol is null, both tests skip.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>

#include "StreamBytes.h"

// The sanitizer runtime's allocation hook; absent from a plain build.
extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, size_t), void (*free_hook)(const volatile void*));

namespace {

// Shared with the allocation hook, which may run on any thread, so both values are atomic.
std::atomic<bool> tracking{false};
std::atomic<size_t> largest{0};

void OnMalloc(const volatile void*, size_t size) {
    // Allocations made while tracking is off are ignored, so setup done by the test itself is not
    // counted.
    if (tracking && size > largest) {
        largest = size;
    }
}

void OnFree(const volatile void*) {}

// Runs `read` and returns the largest single allocation it made.
size_t LargestAllocation(const std::function<void()>& read) {
    // The static local installs the hooks at most once per process. Install failure is remembered,
    // and every later call then returns 0.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks &&
                                  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    if (!installed) {
        return 0;
    }
    largest = 0;
    tracking = true;
    read();
    tracking = false;
    return largest;
}

struct HostileCase {
    const char* name;
    const char* body;
    // The case's read runs after EnterObject, so the skipping done by LeaveObject meets the
    // hostile length.
    bool enterFirst;  // read from inside an object
    std::function<void(wxSerialize&)> read;
};

// Lengths and counts near 4G with a few bytes behind them.
const HostileCase kHostile[] = {
    {"text", "73 FF FF FF FF 00 61 00 62", false,
     [](wxSerialize& s) {
         wxString t;
         s.ReadString(t);
     }},
    {"array count", "61 FF FF FF FF 00 00 00 00 00 00 00 01 00 61", false,
     [](wxSerialize& s) {
         wxArrayString a;
         s.ReadArrayString(a);
     }},
    {"array text", "61 00 00 00 01 FF FF FF FE 00 61", false,
     [](wxSerialize& s) {
         wxArrayString a;
         s.ReadArrayString(a);
     }},
    {"record", "72 FF FF FF FF 01 02 03", false,
     [](wxSerialize& s) {
         wxMemoryBuffer b;
         s.ReadRecord(b);
     }},
    {"skipped text", "3C 73 FF FF FF FF 00 61 3E", true, [](wxSerialize& s) { s.LeaveObject(); }},
    {"skipped array", "3C 61 FF FF FF FF 00 00 00 00 3E", true,
     [](wxSerialize& s) { s.LeaveObject(); }},
    {"skipped record", "3C 72 FF FF FF FF 3E", true, [](wxSerialize& s) { s.LeaveObject(); }},
    {"entered past a text", "73 FF FF FF FF 3C", false, [](wxSerialize& s) { s.EnterObject(); }},
};

// The reader and its input are built inside the measured lambda, so their own allocations count as
// well. The 1 << 20 bound allows working buffers but rules out trusting an announced size.
TEST(HostileInputTest, AnnouncedLengthsNeverOutgrowTheData) {
    if (!__sanitizer_install_malloc_and_free_hooks) {
        GTEST_SKIP() << "needs the sanitizer build";
    }
    for (const HostileCase& c : kHostile) {
        const auto start = std::chrono::steady_clock::now();
        int errorCode = 0;
        const size_t largestAllocation = LargestAllocation([&] {
            BodyReader r(Hex(c.body));
            if (c.enterFirst) {
                r.stream.EnterObject();
            }
            c.read(r.stream);
            errorCode = r.stream.errorCode;
        });
        EXPECT_EQ(errorCode, -1) << c.name;
        EXPECT_LT(largestAllocation, size_t(1) << 20) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.name;
    }
}

// The header's own length field is hostile here. The constructor alone must fail with -1 without
// allocating for the announced text.
TEST(HostileInputTest, AnyHeaderLengthIsReadBoundedly) {
    if (!__sanitizer_install_malloc_and_free_hooks) {
        GTEST_SKIP() << "needs the sanitizer build";
    }
    const Bytes bytes = Hex("FF FF FF FF 00 4B 00 49");
    int errorCode = 0;
    const size_t largestAllocation = LargestAllocation([&] {
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxSerialize stream(in);
        errorCode = stream.errorCode;
    });
    EXPECT_EQ(errorCode, -1);
    EXPECT_LT(largestAllocation, size_t(1) << 20);
}

}  // namespace
