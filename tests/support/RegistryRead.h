#pragma once
// The registry reads' tests: whether a value was read, apart from whether the read failed.

#include <gtest/gtest.h>

#include "app/Failure.h"

namespace kivo::testing_support {

// Whether the value was read; a read that failed fails the test.
inline bool WasRead(const Result<bool>& read) {
    EXPECT_TRUE(read.Ok()) << read.Error().reason;
    return read.Ok() && read.Value();
}

}  // namespace kivo::testing_support
