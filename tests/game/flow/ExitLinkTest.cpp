// What the first line of "link.txt" may hand to the system's opener.
#include "game/main/qhApplication.h"

#include <gtest/gtest.h>

namespace {

TEST(ExitLink, OnlyWellFormedWebAddressesAreOpened)
{
    struct Case {
        const char* line;
        const char* opened;
    };
    const Case cases[] = {
        {"https://example.com/games?from=qh#end\r\n", "https://example.com/games?from=qh#end"},
        {"  http://example.com:8080\n", "http://example.com:8080"},
        {"HTTPS://Example.com/", "HTTPS://Example.com/"},
        {"file:///etc/passwd\n", ""},
        {"javascript:alert(1)", ""},
        {"--help", ""},
        {"http://", ""},
        {"http://-x.com", ""},
        {"http:// example.com", ""},
        {"https://example.com/a b", ""},
        {"https://example.com\"; rm -rf ~", ""},
        {"https://example.com:/", ""},
        {"https://exa_mple.com", ""},
        {"https://example.com/\x01", ""},
        {"\r\n", ""},
    };
    // The input line is printed with a failure because several cases expect the same result, and
    // the compared strings alone would not tell which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(LinkToOpen(c.line), c.opened) << c.line;
}

} // namespace
