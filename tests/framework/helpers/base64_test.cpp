/*
 * Checks Helper::base64decode with two tables, one of inputs and their exact decoded bytes and one
 * of inputs that must throw std::invalid_argument.
 */
#include "framework/helpers/helper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(Base64Decode, DecodesStandardBase64AsUtf8Text) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg", "foob"},  // padding may be left out
        {"aHR0cHM6Ly9tYXJkdW5hcHBzLmNvbS8/cT0xJmI9Mg==", "https://mardunapps.com/?q=1&b=2"},
        {"zpXOu867zrfOvc65zrrOrA==", "Ελληνικά"},
        {"+/+/", "\xfb\xff\xbf"},
        {"Zm9v\nYmFy\r\n", "foobar"},
    };
    for (const auto& [encoded, text] : cases) EXPECT_EQ(Helper::base64decode(encoded), text) << encoded;
}

TEST(Base64Decode, RefusesWhatIsNotBase64) {
    // A lone "Z" carries six bits, too few for a byte, and "Zm9vY" leaves the same remainder after
    // a full group. Line breaks are accepted above, but a space is not, nor are the URL-safe
    // characters.
    for (const std::string bad : {"Zm9v!", "Zg=x", "Z", "Zm9vY", "Zg===", "Z===", "Zm 9v", "Zm-_"})
        EXPECT_THROW(Helper::base64decode(bad), std::invalid_argument) << bad;
}

} // namespace
