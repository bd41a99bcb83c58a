#include "game/online/score_request.h"

#include <gtest/gtest.h>

#include <string>

TEST(ScoringRequestTest, CheckValueIsMd5OfTheKeyAndTheTextsLowBytes)
{
    struct Case
    {
        std::string key;
        std::u16string text;
        const char16_t* digits;
    };
    // RFC 1321 test vectors, split between key and text.
    const Case cases[] = {
        {"", u"", u"d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", u"", u"900150983cd24fb0d6963f7d28e17f72"},
        {"mes", u"sage digest", u"f96b697d7cb7938d525a2f31aaf161d0"},
        {"", u"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         u"57edf4a22be3c955ac49da2e2107b67a"},
        // Only the low byte of a character counts: U+0161 and U+0261 weigh as 'a'.
        {"", u"\u0161b\u0263", u"900150983cd24fb0d6963f7d28e17f72"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeCheckValue(c.key, c.text), c.digits) << c.key;

    // A character whose low byte is zero does not end the text early.
    EXPECT_NE(ComputeCheckValue("", u"a\u0100b"), ComputeCheckValue("", u"a"));
    EXPECT_NE(ComputeCheckValue("KEY", u"x"), ComputeCheckValue("KEZ", u"x"));
}

TEST(ScoringRequestTest, ValuesAreEncodedInTheAddressAndPlainInTheCheckedText)
{
    CScoreRequestText text(u"http://127.0.0.1:8080/score");
    text.AppendLiteral(u"?action=set_user&login=");
    text.AppendValue(u"a&b+c=d e/%\u00e9\u20ac\U0001F600~-._Z9");
    text.AppendLiteral(u"&n=");
    text.AppendNumber(-42);
    text.AppendLiteral(u"&empty=");
    text.AppendValue(u"");
    EXPECT_EQ(text.Address(), u"http://127.0.0.1:8080/score?action=set_user&login="
                              u"a%26b%2Bc%3Dd%20e%2F%25%C3%A9%E2%82%AC%F0%9F%98%80~-._Z9&n=-42&empty=");
    EXPECT_EQ(text.Plain(), u"http://127.0.0.1:8080/score?action=set_user&login="
                            u"a&b+c=d e/%\u00e9\u20ac\U0001F600~-._Z9&n=-42&empty=");
}
