/*
 * Checks how Settings reads a JSON file and answers with the caller's fallback for whatever the
 * file does not give. Each test writes a file, loads it into the one shared object and reads
 * values back, so a value set or loaded earlier in a test is still there for later steps. The
 * failure tests rely on this: they put a known value in place first, then check both the error
 * text and that the refused load left the value alone.
 */
#include "platform/core/Settings.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class SettingsTest : public testing::SandboxTest {
  protected:
    // The temporary stream is closed at the end of the statement, so a load that follows sees the
    // whole text. Opening it empties the file, so each call replaces the earlier contents.
    void writeSettings(const std::string& contents) { std::ofstream(Settings::defaultPath()) << contents; }
};

TEST_F(SettingsTest, MissingFileGivesBuiltIns) {
    EXPECT_EQ(Settings::defaultPath(), home() + "/settings.json");
    auto& settings = Settings::shared();
    settings.load(Settings::defaultPath());
    // By default a missing file is no error: the load succeeds and each read gives its own
    // fallback.
    EXPECT_FALSE(settings.fileExists());
    EXPECT_EQ(settings.text("apiServer", "https://built.in"), "https://built.in");
    EXPECT_EQ(settings.value("timeout", 10), Value(10));

    // Unless the file was asked for by name.
    const std::string named = home() + "/named.json";
    EXPECT_THAT([&] { settings.load(named, Settings::IfMissing::Fail); },
                ::testing::ThrowsMessage<std::runtime_error>("settings file " + named + " does not exist"));
}

TEST_F(SettingsTest, FileOverridesOnlyWhatItNames) {
    writeSettings(R"({"apiServer": "http://127.0.0.1:8080", "nothing": null})");
    auto& settings = Settings::shared();
    settings.load(Settings::defaultPath());
    EXPECT_TRUE(settings.fileExists());
    EXPECT_EQ(settings.path(), Settings::defaultPath());
    EXPECT_EQ(settings.text("apiServer", "https://built.in"), "http://127.0.0.1:8080");
    // A key whose value is null reads as if the file had not named it.
    EXPECT_EQ(settings.text("nothing", "fallback"), "fallback");
    EXPECT_EQ(settings.text("imServer", "im.built.in"), "im.built.in");

    settings.set("imServer", "127.0.0.1");
    EXPECT_EQ(settings.text("imServer", "im.built.in"), "127.0.0.1");
}

TEST_F(SettingsTest, MalformedFileIsAnErrorNamingTheFile) {
    auto& settings = Settings::shared();
    settings.set("apiServer", "http://127.0.0.1:1");
    // Only the first and last are broken JSON. The array and the bare text parse well, but
    // settings need an object at the top.
    for (const std::string contents : {"{\"apiServer\": ", "[1, 2]", "\"text\"", ""}) {
        SCOPED_TRACE(contents);
        writeSettings(contents);
        try {
            settings.load(Settings::defaultPath());
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(Settings::defaultPath()));
        }
        // A failed load leaves what was there.
        EXPECT_EQ(settings.text("apiServer", ""), "http://127.0.0.1:1");
    }
}

// Every setting is a text; any other kind of value would be read as a different text (42 as the
// address "42"), so the file is refused, naming the key and the kind it needs.
TEST_F(SettingsTest, AValueThatIsNotATextIsAnErrorNamingTheKey) {
    auto& settings = Settings::shared();
    settings.set("apiServerBaseUrl", "http://127.0.0.1:1");
    // The second case has a good key beside the bad one: the error must name port, not qqAppId.
    // The third shows that the offending value is quoted as JSON in the message.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"apiServerBaseUrl": 42})", "apiServerBaseUrl must be a text in double quotes, not 42"},
        {R"({"qqAppId": "1", "port": true})", "port must be a text in double quotes, not true"},
        {R"({"messagingApiUrl": ["http://a"]})",
         R"(messagingApiUrl must be a text in double quotes, not ["http://a"])"},
    };
    for (const auto& [contents, message] : cases) {
        writeSettings(contents);
        EXPECT_THAT([&] { settings.load(Settings::defaultPath()); },
                    ::testing::ThrowsMessage<std::runtime_error>("settings file " + Settings::defaultPath() +
                                                                 ": " + message));
        EXPECT_EQ(settings.text("apiServerBaseUrl", ""), "http://127.0.0.1:1") << contents;
    }
}

// An address that is not one would fail only at the first request, far from the file: the file
// is refused, naming the key, as for a value of the wrong kind. Other keys may hold any text.
TEST_F(SettingsTest, AnAddressThatIsNotAWebAddressWithAHostIsAnErrorNamingTheKey) {
    auto& settings = Settings::shared();
    // Only keys in this list are checked as addresses. That is why qqAppId can hold "not a url at
    // all" below.
    const std::vector<std::string> addressKeys{"apiServerBaseUrl", "shareLinkUrl"};
    for (const std::string address : {"http://127.0.0.1:8080/api/v3/", "HTTPS://example.com",
                                      "https://user@[::1]:443/x?y#z", "http://host"}) {
        writeSettings(Value{{"apiServerBaseUrl", address}, {"qqAppId", "not a url at all"}}.dump());
        EXPECT_NO_THROW(settings.load(Settings::defaultPath(), Settings::IfMissing::UseBuiltIns, addressKeys))
            << address;
        EXPECT_EQ(settings.text("apiServerBaseUrl", ""), address);
    }
    const std::string refused[] = {"not a url at all",
                                   "",
                                   "ftp://example.com/",
                                   "http://",
                                   "https:///path",
                                   "http://user@:80/",
                                   "example.com",
                                   "http://exa mple.com",
                                   std::string("http://example.com\0.evil", 24),
                                   "http://example.com/\x1b[2J"};
    for (const auto& address : refused) {
        // The file names only shareLinkUrl, so if a refused load replaced the old values,
        // apiServerBaseUrl would fall back to the empty text below.
        writeSettings(Value{{"shareLinkUrl", address}}.dump());
        EXPECT_THAT(
            [&] { settings.load(Settings::defaultPath(), Settings::IfMissing::UseBuiltIns, addressKeys); },
            ::testing::ThrowsMessage<std::runtime_error>(
                "settings file " + Settings::defaultPath() +
                ": shareLinkUrl must be an http or https address with a host, not " + Value(address).dump()));
        // The file before stays loaded.
        EXPECT_EQ(settings.text("apiServerBaseUrl", ""), "http://host") << Value(address).dump();
    }
}

}  // namespace
}  // namespace parlivo
