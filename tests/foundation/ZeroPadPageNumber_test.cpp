/*
 * Checks that page numbers below 100 gain leading zeros up to three digits, while longer ones such
 * as 1024 keep all their digits.
 */
#include "foundation/text/ZeroPadPageNumber.h"

#include <gtest/gtest.h>

namespace parlivo {
namespace {

TEST(ZeroPadPageNumberTest, PadsToThreeDigits) {
    const std::pair<std::int32_t, std::string> cases[] = {
        {0, "000"}, {7, "007"}, {9, "009"}, {10, "010"}, {99, "099"}, {100, "100"}, {1024, "1024"},
    };
    for (const auto& [page, expected] : cases) {
        EXPECT_EQ(zeroPadPageNumber(page), expected) << page;
    }
}

}  // namespace
}  // namespace parlivo
