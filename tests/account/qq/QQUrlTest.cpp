/*
 * Tests the pure URL helpers in qq. It covers percent escaping and unescaping, building a GET
 * address from QQParams, and reading values from a redirect's fragment or query. It also covers
 * turning an expires_in text into an expiry Date and deciding whether an address is the registered
 * redirect. Every test calls the functions directly on literal inputs, with no shared state.
 */
#include "account/qq/QQUrl.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

using platform::Date;

// Escaping keeps ASCII letters, digits and -._~ as they are, and writes every other byte as %XX in
// upper-case hex. A multibyte UTF-8 character therefore gives one escape per byte, three for each
// 宝.
TEST(QQUrlTest, EscapingLeavesOnlyLettersDigitsAndFourMarks) {
    EXPECT_EQ(qq::escape("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(qq::escape("!*'();:@&=+$,/?%#[]"), "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
    EXPECT_EQ(qq::escape("宝 宝"), "%E5%AE%9D%20%E5%AE%9D");
    // Texts holding percent signs, including a broken escape and a trailing one, must come back
    // unchanged after escape and then unescape.
    for (std::string text : {"宝 宝", "a+b=c&d", "%zz%", "100%"})
        EXPECT_EQ(qq::unescape(qq::escape(text)), text);
    // A broken escape stays as it is; "+" is no space here.
    EXPECT_EQ(qq::unescape("a%2x%4"), "a%2x%4");
    EXPECT_EQ(qq::unescape("a+b%20c"), "a+b c");
}

// Only std::string values go into a GET query; the ImageRef and QQData entries are dropped. Keys
// are sorted, so a comes before b.
TEST(QQUrlTest, AGetCarriesTheTextParametersInKeyOrder) {
    QQParams params{{"b", std::string("2 3")},
                    {"a", std::string("x&y")},
                    {"pic", platform::ImageRef{}},
                    {"raw", QQData{"bytes"}}};
    // An existing query is extended with an ampersand. A POST keeps the address bare, and empty
    // params add no question mark.
    EXPECT_EQ(qq::serializeURL("http://g/api", params, "GET"), "http://g/api?a=x%26y&b=2%203");
    EXPECT_EQ(qq::serializeURL("http://g/api?v=1", params, "GET"), "http://g/api?v=1&a=x%26y&b=2%203");
    EXPECT_EQ(qq::serializeURL("http://g/api", params, "POST"), "http://g/api");
    EXPECT_EQ(qq::serializeURL("http://g/api", {}, "GET"), "http://g/api");
}

// Here valueForKey reads from the fragment and unescapes the value, so %2B becomes a plus. A
// missing key gives nullopt, while a key with nothing after its equals sign gives the empty
// string.
TEST(QQUrlTest, RedirectValuesAreReadAndDecoded) {
    const std::string url = "http://www.qarto.com#access_token=ab%2Bc&expires_in=7776000&state=x";
    EXPECT_EQ(qq::valueForKey(url, "access_token"), "ab+c");
    EXPECT_EQ(qq::valueForKey(url, "state"), "x");
    EXPECT_EQ(qq::valueForKey(url, "error"), std::nullopt);
    EXPECT_EQ(qq::valueForKey("http://x/#access_token=", "access_token"), "");

    // parseURLParams keeps a key that has no equals sign, as the count of 1 shows. The empty pair
    // and the pair with an empty key leave the other values intact.
    auto pairs = qq::parseURLParams("access_token=a%20b&error&=z&&expires_in=0");
    EXPECT_EQ(pairs["access_token"], "a b");
    EXPECT_EQ(pairs.count("error"), 1u);
    EXPECT_EQ(pairs["expires_in"], "0");
}

// With now at 1000, an expires_in of 3600 gives Date 4600. An absent value gives no expiry, while
// 0 and text that is not a number both give distantFuture, which must lie after the real present
// time.
TEST(QQUrlTest, ExpiresInGivesNoneNeverOrALaterMoment) {
    Date now{1000};
    EXPECT_EQ(qq::expiryFrom(std::nullopt, now), std::nullopt);
    EXPECT_EQ(qq::expiryFrom("0", now), qq::distantFuture());
    EXPECT_EQ(qq::expiryFrom("3600", now), Date{4600});
    EXPECT_EQ(qq::expiryFrom("later", now), qq::distantFuture());
    EXPECT_GT(qq::distantFuture(), Date::now());
}

// The registered redirect is a bare host. So http and https with exactly that host count, in any
// letter case, with or without a slash, and with a fragment, a query or nothing after it. The own
// scheme address given as the third argument counts as well.
TEST(QQUrlTest, OnlyTheRegisteredAddressIsTheRedirect) {
    const std::string own = "qqlogin100289184://www.qarto.com";
    struct Case {
        const char* url;
        bool isRedirect;
    } cases[] = {
        {"http://www.qarto.com#access_token=t", true},
        {"https://www.qarto.com/#access_token=t", true},
        {"HTTP://WWW.QARTO.COM?access_token=t", true},
        {"http://www.qarto.com", true},
        {"qqlogin100289184://www.qarto.com#access_token=t", true},
        {"http://www.qarto.com.evil.example/#access_token=t", false},
        {"http://evil.example/?to=http://www.qarto.com#access_token=t", false},
        {"http://evil.example/www.qarto.com#access_token=t", false},
        {"ftp://www.qarto.com#access_token=t", false},
        {"qqlogin1://www.qarto.com#access_token=t", false},
        {"qqlogin100289184://www.qarto.company", false},
        {"www.qarto.com#access_token=t", false},
    };
    // A longer host, the host appearing only in a path or query, another scheme, a different own
    // scheme, a host with extra letters and an address without a scheme are all refused.
    for (const Case& c : cases)
        EXPECT_EQ(qq::isRedirectAddress(c.url, "www.qarto.com", own), c.isRedirect) << c.url;
    // A redirect address given with its scheme is compared as it stands.
    EXPECT_TRUE(qq::isRedirectAddress("qqlogin1://back#x", "qqlogin1://back", ""));
    EXPECT_FALSE(qq::isRedirectAddress("http://back#x", "qqlogin1://back", ""));
    // An empty redirect and an empty own address match nothing.
    EXPECT_FALSE(qq::isRedirectAddress("http://anything", "", ""));
}

} // namespace
} // namespace tendril
