#pragma once

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"

// Fuzz input: a flags byte (bit 0: expect "KIV Data File" and version 1000,
// otherwise any header), a script length n, n script bytes (one reader
// operation each, FuzzOp modulo kFuzzOpCount), then the stream bytes. After
// the script every remaining record is skipped.
enum FuzzOp : uint8_t {
    kReadUint8,
    kReadUint16,
    kReadUint32,
    kReadUint64,
    kReadInt,
    kReadIntInt,
    kReadString,
    kReadArrayString,
    kReadBool,
    kReadDouble,
    kReadDateTime,
    kReadRecord,
    kEnterObject,
    kLeaveObject,
    kSkipRecord,
    kReadIntPair,
    kReadUintPair,
    kReadInt64,
    kLoadInt,
    kLoadIntInt,
    kLoadString,
    kLoadArrayString,
    kLoadDouble,
    kLoadDateTime,
    kLoadRecord,
    kLoadUint64,
    kWriteOnReader,
    kFuzzOpCount
};

constexpr uint8_t kFuzzExpectProjectHeader = 1;
