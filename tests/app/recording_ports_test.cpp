// The recording ports of a driven run report what the app asked of the device, and pass every
// call on.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonParseError>

#include "app/event_log.h"
#include "app/recording_ads.h"
#include "app/recording_downloader.h"
#include "support/fake_downloader.h"
#include "support/unsupported_ads.h"

namespace tt {
namespace {

std::string dumpEvents(EventLog& log) {
    return log.take().dump();
}

TEST(RecordingAds, ReportsTheFiveOperationsAndPassesFailuresOn) {
    EventLog log;
    test::UnsupportedAds inner;
    RecordingAds ads(log, inner);
    EXPECT_FALSE(ads.isSupported());
    EXPECT_THROW(ads.initialise(), AdError);
    EXPECT_THROW(ads.showBanner(1), AdError);
    EXPECT_THROW(ads.hideBanner(1), AdError);
    EXPECT_THROW(ads.loadInterstitial(2), AdError);
    EXPECT_THROW(ads.showInterstitial(2), AdError);
    EXPECT_THROW(ads.createBanner("x"), AdError);
    EXPECT_EQ(dumpEvents(log), R"([{"t":"ad","op":"setup"},{"t":"ad","op":"bannerShow"},{"t":"ad","op":"bannerHide"},)"
                               R"({"t":"ad","op":"interstitialLoad"},{"t":"ad","op":"interstitialShow"}])");
    EXPECT_EQ(inner.calls.size(), 7u);
}

TEST(RecordingDownloader, ReportsStartAndEndOfEachDownload) {
    EventLog log;
    test::FakeDownloader inner;  // answered by hand below
    RecordingDownloader net(log, inner);
    std::string text;
    std::string error;
    auto a = net.getText("http://a/4.txt", {{}, [&](const std::string& t) { text = t; }, {}, {}});
    auto b = net.getImage("http://a/4.jpg", {}, {{}, {}, {}, [&](const std::string& e) { error = e; }});
    auto c = net.getText("http://a/5.txt", {});  // no handlers at all
    ASSERT_EQ(inner.pending.size(), 3u);
    EXPECT_EQ(net.inFlight(), 3);
    inner.pending[0].handlers.text("link");
    inner.pending[1].handlers.error("timed out");
    inner.pending[2].handlers.text("ignored");
    EXPECT_EQ(text, "link");
    EXPECT_EQ(error, "timed out");
    EXPECT_EQ(net.inFlight(), 0);
    EXPECT_EQ(dumpEvents(log),
              R"([{"t":"download","url":"http://a/4.txt","status":"start"},)"
              R"({"t":"download","url":"http://a/4.jpg","status":"start"},)"
              R"({"t":"download","url":"http://a/5.txt","status":"start"},)"
              R"({"t":"download","url":"http://a/4.txt","status":"done"},)"
              R"({"t":"download","url":"http://a/4.jpg","status":"error"},)"
              R"({"t":"download","url":"http://a/5.txt","status":"done"}])");
}

TEST(Json, WritesOneLineWithEscapes) {
    Json j = Json::object({{"s", "a\"b\\c\nd\x01"}, {"n", 2.5}, {"i", 3}, {"b", false}, {"z", Json()}});
    j.set("list", Json(Json::Array{1, "x"}));
    j.set("i", 4);  // replaces, keeps the place
    EXPECT_EQ(j.dump(), R"({"s":"a\"b\\c\nd\u0001","n":2.5,"i":4,"b":false,"z":null,"list":[1,"x"]})");
}

// The log is bounded: a run that never asks for its events (a window, or a driver client that
// does not read them) does not gather them for ever.
TEST(EventLog, KeepsTheNewestUpToItsCapacityAndCountsTheRest) {
    EventLog log(3);
    for (int i = 1; i <= 5; ++i) log.add(Json::object({{"n", i}}));
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log.dropped(), 2u);
    EXPECT_EQ(log.take().dump(), R"([{"n":3},{"n":4},{"n":5}])");
    EXPECT_EQ(log.dropped(), 0u);

    EventLog none(0);
    for (int i = 0; i < 1000; ++i) none.add(Json::object({{"n", i}}));
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.take().dump(), "[]");

    EventLog drive;
    for (std::size_t i = 0; i < EventLog::DriveCapacity + 10; ++i) drive.add(Json::object({{"t", "log"}}));
    EXPECT_EQ(drive.size(), EventLog::DriveCapacity);
    EXPECT_EQ(drive.dropped(), 10u);
}

// Text from outside (a link text in a log line) may hold any bytes; the answer stays UTF-8 JSON.
TEST(Json, WritesBytesThatAreNoCharacterAsReplacementCharacters) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5\""},
        {"a\xFF"
         "b",
         "\"a\\ufffdb\""},
        {"\x93\x93", "\"\\ufffd\\ufffd\""},
        {"\xC3", "\"\\ufffd\""},                                   // cut short
        {"\xC0\xAF", "\"\\ufffd\\ufffd\""},                        // overlong '/'
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},             // a surrogate
        {"\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // past U+10FFFF
    };
    for (const auto& c : cases) {
        const std::string dumped = Json(c.in).dump();
        EXPECT_EQ(dumped, c.out) << c.out;
        QJsonParseError error;
        QJsonDocument::fromJson(QByteArray::fromStdString("[" + dumped + "]"), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << c.out;
    }
}

}  // namespace
}  // namespace tt
