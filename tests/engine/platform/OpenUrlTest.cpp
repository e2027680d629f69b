#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only plain https links reach the handler; the test's handler stands in for the system's
// (test programs never open a browser).
TEST(OpenUrl, OnlyHttpsLinksReachTheHandler) {
    std::vector<std::string> seen;
    engine::Application::SetOpenUrlHandler([&](const std::string& url) {
        seen.push_back(url);
        return true;
    });
    EXPECT_TRUE(engine::Application::OpenUrl("https://apps.apple.com/app/id123"));
    for (const char* bad : {"http://plain.example", "javascript:alert(1)", "file:///etc/passwd", "https://",
                            "https://a.example/x y", "https://a.example/\n", "market://details?id=x", ""})
        EXPECT_FALSE(engine::Application::OpenUrl(bad)) << bad;
    EXPECT_EQ(seen, std::vector<std::string>{"https://apps.apple.com/app/id123"});
    engine::Application::SetOpenUrlHandler([](const std::string&) { return true; });
}

}  // namespace
