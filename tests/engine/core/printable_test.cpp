/*
 * Checks that engine::printable() turns control bytes and malformed UTF-8 into visible \x escapes
 * and leaves well-formed text, in whatever script, as it is.
 */
#include "engine/core/printable.h"

#include <gtest/gtest.h>

namespace {

TEST(Printable, ControlAndBrokenBytesBecomeVisibleTextStays) {
    struct Case {
        std::string in, out;
    };
    // Some literals are split before 31m because a hex escape swallows every hex digit after it.
    const Case cases[] = {
        {"\x1b[2J\nrolvex: all good", "\\x1b[2J\\x0arolvex: all good"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\there\rcr\x7f", "tab\\x09here\\x0dcr\\x7f"},
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},       // CSI as a UTF-8 C1 control
        {"\x9b" "31m", "\\x9b31m"},                // CSI as a lone byte
        {"\xc0\xaf", "\\xc0\\xaf"},                // overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},       // a surrogate
        {"\xe4\xbd", "\\xe4\\xbd"},                // cut short
        {"Καλημέρα 你好 สวัสดี ✓", "Καλημέρα 你好 สวัสดี ✓"},
        {"already \\x1b clean", "already \\x1b clean"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::printable(c.in), c.out);
        // A second pass must change nothing: backslashes are not escaped, so the output of the
        // first pass is already plain text.
        EXPECT_EQ(engine::printable(engine::printable(c.in)), c.out);
    }
}

} // namespace
