// The band, the song pages and the instrument keyboards through `tunetoy --drive` on the real
// content, reached by touch as a child reaches them.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <string>
#include <vector>

#include "driver_session.h"

namespace tt::e2e {
namespace {

const char* languageButton(int language) {
    return language == 1 ? "@Symbol99_19/a" : language == 2 ? "@Symbol88_16/a" : "@Symbol11_22/a";
}

// Main menu entries of the play section (Scene 4) and the songs section (Scene 8), by language.
const char* const kPlayEntry[] = {"@actios2_90/a", "@actios22_96/a", "@actios222_102/a"};
const char* const kSongsEntry[] = {"@actios6_94/a", "@actios66_100/a", "@actios666_106/a"};

class Child {
public:
    // From start-up, by touch: the language, the section's card on the main menu, the page's card.
    bool open(int language, const char* entry, int page) {
        if (!m_driver.started()) return false;
        m_driver.send("tick 2");
        m_driver.send(std::string("tap ") + languageButton(language));
        m_driver.send("tick 4");
        m_driver.send(std::string("tap ") + entry);
        m_driver.send("tick 24");
        const QJsonObject tapped = m_driver.send("tap menu/page" + std::to_string(page) + "/a");
        m_driver.send("tick 2");
        return DriverSession::valueAt(tapped, "ok") == "true";
    }
    QJsonObject send(const std::string& command) { return m_driver.send(command); }
    std::string value(const std::string& command, const std::string& path) {
        return DriverSession::valueAt(m_driver.send(command), path);
    }
    int frameOf(const std::string& sel) { return std::stoi(value("get " + sel, "frame")); }
    bool playing(const std::string& sel) { return value("get " + sel, "playing") == "true"; }
    // The sounds started and the stops of all sounds since the last call: names, and "stopAll".
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& v : m_driver.send("events").value("events").toArray()) {
            const QJsonObject e = v.toObject();
            const QString t = e.value("t").toString();
            if (t == "sound") out.push_back(e.value("name").toString().toStdString());
            if (t == "stopAll") out.push_back("stopAll");
        }
        return out;
    }
    // The centre of a selector's visible bounds on the stage.
    std::pair<double, double> centre(const std::string& sel) {
        const QJsonArray b = m_driver.send("get " + sel).value("bounds").toArray();
        return {b[0].toDouble() + b[2].toDouble() / 2, b[1].toDouble() + b[3].toDouble() / 2};
    }

private:
    DriverSession m_driver;
};

const int kPlayBand = 12;

// The band: s3 taken while s7 plays cuts s7 off; the shh button silences and rewinds all twelve.
TEST(Band, APlayerTakesTheTuneFromAnotherAndTheShhButtonStopsThemAll) {
    Child c;
    ASSERT_TRUE(c.open(2, kPlayEntry[1], kPlayBand));
    c.sounds();
    c.send("tap s7/a");
    c.send("tick 2");
    EXPECT_EQ(c.frameOf("s7"), 3);
    EXPECT_EQ(c.sounds(), (std::vector<std::string>{"stopAll", "band_xylophone"}));
    c.send("tick 100");  // the tune is over; s7 stays on its frame 3 until something sends it back
    EXPECT_EQ(c.frameOf("s7"), 3);

    c.send("tap s3/a");
    EXPECT_EQ(c.frameOf("s3"), 2);
    EXPECT_EQ(c.frameOf("s7"), 1);
    c.send("tick 1");
    EXPECT_EQ(c.frameOf("s3"), 3);
    EXPECT_FALSE(c.playing("s3"));
    EXPECT_EQ(c.sounds(), (std::vector<std::string>{"stopAll", "band_trumpet"}));

    c.send("tap reset/a");
    EXPECT_TRUE(c.sounds().empty());  // silence comes on the control's frame 3
    c.send("tick 1");
    EXPECT_EQ(c.sounds(), std::vector<std::string>{"stopAll"});
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(c.frameOf("s" + std::to_string(k)), 1) << "s" << k;
    EXPECT_TRUE(c.playing("reset"));
    c.send("tick 40");  // it plays on to its last frame and comes back to rest on frame 1
    EXPECT_EQ(c.frameOf("reset"), 1);
    EXPECT_FALSE(c.playing("reset"));
}

// A song page opens playing m1; m2 tapped while m1 runs silences it at once and rewinds it; m2's
// music lasts as long as its timeline, which ends on frame 1; no other player starts.
TEST(SongPage, APlayerTappedWhileAnotherRunsCutsItOffAndRunsToItsEnd) {
    Child c;
    ASSERT_TRUE(c.open(3, kSongsEntry[2], 3));
    const auto opening = c.sounds();
    EXPECT_NE(std::find(opening.begin(), opening.end(), "piece_twinkle_band"), opening.end());
    EXPECT_TRUE(c.playing("m1"));
    c.send("tick 20");
    c.send("tap m2/a");
    EXPECT_EQ(c.frameOf("m1"), 1);
    EXPECT_FALSE(c.playing("m1"));
    EXPECT_EQ(c.frameOf("m2"), 2);
    EXPECT_EQ(c.sounds(), (std::vector<std::string>{"stopAll", "piece_twinkle_piano"}));
    const int end = std::stoi(c.value("get m2", "frames"));
    c.send("tick " + std::to_string(end - 3));
    EXPECT_EQ(c.frameOf("m2"), end - 1);
    c.send("tick 1");
    EXPECT_EQ(c.frameOf("m2"), 1);
    EXPECT_FALSE(c.playing("m2"));
    for (const char* other : {"m1", "m3", "m4", "m5"}) EXPECT_FALSE(c.playing(other)) << other;
}

// The rows of assets/tables/keyboards.txt: key k sounds INSTRUMENT_NOTE of the k-th note.
struct Keyboard {
    const char* className;
    int page;                        // of Scene 4
    const char* name;                // instance name on the page
    std::vector<const char*> notes;  // of the keys, aaa01 first
};
const Keyboard kKeyboards[] = {
#include "tests/e2e_shell/keyboard_members.inc"
};

std::string keyName(std::size_t k) { return std::string("aaa") + (k < 9 ? "0" : "") + std::to_string(k + 1); }

// Every key of every keyboard sounds its own note, stops nothing, and plays the notes animation n
// from frame 2, again at each tap.
TEST(Keyboards, EveryKeySoundsItsOwnNoteAndPlaysTheNotes) {
    for (const Keyboard& kb : kKeyboards) {
        SCOPED_TRACE(kb.name);
        Child c;
        ASSERT_TRUE(c.open(2, kPlayEntry[1], kb.page));
        EXPECT_EQ(c.frameOf("n"), 1);
        c.sounds();
        for (std::size_t k = 0; k < kb.notes.size(); ++k) {
            const std::string key = std::string(kb.name) + "/" + keyName(k);
            EXPECT_EQ(c.value("tap " + key, "target"), key);
            EXPECT_EQ(c.sounds(), std::vector<std::string>{std::string(kb.name) + "_" + kb.notes[k]}) << key;
            EXPECT_EQ(c.frameOf("n"), 2) << key;
            EXPECT_TRUE(c.playing("n")) << key;
            c.send("tick 3");
        }
    }
}

// A press on a key released away from it sounds the note but is no tap: n stays at rest; the key is
// drawn pressed while held.
TEST(Keyboards, AKeyReleasedOffTheKeyIsNoTap) {
    Child c;
    ASSERT_TRUE(c.open(1, kPlayEntry[0], 3));
    c.sounds();
    const auto [x, y] = c.centre("piano/aaa05");
    c.send("press " + std::to_string(x) + " " + std::to_string(y));
    EXPECT_EQ(c.sounds(), std::vector<std::string>{"piano_g4"});
    c.send("move 400 460");
    c.send("release 400 460");
    c.send("tick 2");
    EXPECT_EQ(c.frameOf("n"), 1);
    EXPECT_FALSE(c.playing("n"));
    EXPECT_TRUE(c.sounds().empty());
}

// Record and play back through the driver: twelve notes tapped at known ticks (two of them by a second
// finger) are played back in the same voices, each `sound` event's sample the same distance from the
// first as when it was recorded.
struct Timed {
    std::string name;
    long long sample;
};
std::vector<Timed> timedSounds(const QJsonObject& events) {
    std::vector<Timed> out;
    for (const auto& v : events.value("events").toArray()) {
        const QJsonObject e = v.toObject();
        if (e.value("t").toString() == "sound")
            out.push_back({e.value("name").toString().toStdString(),
                           static_cast<long long>(e.value("sample").toDouble())});
    }
    return out;
}

class RecordAndPlayBack : public ::testing::TestWithParam<int> {};

TEST_P(RecordAndPlayBack, TwelveNotesComeBackAtTheirTimes) {
    const int language = GetParam();
    Child c;
    ASSERT_TRUE(c.open(language, kPlayEntry[language - 1], 3));
    EXPECT_EQ(c.value("tap tape/rec", "target"), "tape/rec");
    EXPECT_EQ(c.value("get tape", "fields.recording"), "1");
    c.send("tick 3");
    c.send("events");
    const int keys[12] = {1, 3, 5, 8, 5, 3, 1, 10, 12, 8, 17, 15};
    const int gaps[12] = {1, 2, 1, 3, 1, 5, 2, 1, 4, 2, 1, 6};  // ticks after each note
    for (int i = 0; i < 12; ++i) {
        const std::string key = "piano/" + keyName(static_cast<std::size_t>(keys[i] - 1));
        if (i == 4 || i == 9) {  // a second finger
            const auto [x, y] = c.centre(key);
            c.send("touch 2 press " + std::to_string(x) + " " + std::to_string(y));
            c.send("touch 2 release " + std::to_string(x) + " " + std::to_string(y));
        } else {
            c.send("tap " + key);
        }
        c.send("tick " + std::to_string(gaps[i]));
    }
    const std::vector<Timed> played = timedSounds(c.send("events"));
    c.send("tap tape/rec");
    EXPECT_EQ(c.value("get tape", "fields.notes"), "12");
    ASSERT_EQ(played.size(), 12u);

    EXPECT_EQ(c.value("tap tape/play", "target"), "tape/play");
    EXPECT_EQ(c.value("get tape", "fields.playing"), "1");
    std::vector<Timed> back;
    int seenDown = 0;  // ticks on which the first note's key was drawn pressed
    for (int t = 0; t < 120 && c.value("get tape", "fields.playing") == "1"; ++t) {
        c.send("tick");
        for (const Timed& s : timedSounds(c.send("events"))) back.push_back(s);
        if (c.value("get piano/aaa01", "state") == "down") ++seenDown;
    }
    EXPECT_GT(seenDown, 0) << "the keys go down on their notes";
    EXPECT_EQ(c.value("get tape", "fields.playing"), "0");
    ASSERT_EQ(back.size(), played.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(back[i].name, played[i].name) << i;
        EXPECT_EQ(back[i].sample - back[0].sample, played[i].sample - played[0].sample) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, RecordAndPlayBack, ::testing::Values(1, 2, 3), [](const auto& info) {
    return std::string(info.param == 1 ? "Arabic" : info.param == 2 ? "English" : "French");
});

// On the drum kit page the pads are recorded and played back too, the pad playing on its note.
TEST(RecordAndPlayBackPads, ThePadsComeBackAtTheirTimes) {
    Child c;
    ASSERT_TRUE(c.open(2, kPlayEntry[1], 11));
    c.send("tap tape/rec");
    c.send("events");
    for (const char* pad : {"snare/a", "cymbal/a", "kit/a", "snare/a"}) {
        c.send(std::string("tap ") + pad);
        c.send("tick 5");
    }
    const std::vector<Timed> played = timedSounds(c.send("events"));
    c.send("tap tape/rec");
    ASSERT_EQ(played.size(), 4u);
    c.send("tick 40");  // the pads at rest again
    c.send("tap tape/play");
    std::vector<Timed> back;
    bool snarePlayed = false;
    for (int t = 0; t < 60 && c.value("get tape", "fields.playing") == "1"; ++t) {
        c.send("tick");
        snarePlayed = snarePlayed || c.frameOf("snare") > 1;
        for (const Timed& s : timedSounds(c.send("events"))) back.push_back(s);
    }
    EXPECT_TRUE(snarePlayed);
    ASSERT_EQ(back.size(), played.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(back[i].name, played[i].name) << i;
        EXPECT_EQ(back[i].sample - back[0].sample, played[i].sample - played[0].sample) << i;
    }
}

// Follow the lights on the piano: the book opens the shelf, Mary's lamb is chosen, and the child
// plays the lit key each time (one wrong key on the way, which only pulses the lamp) to the end; the
// success show plays, then the tune sounds back in its rhythm and the page rests.
class FollowTheLights : public ::testing::TestWithParam<int> {};

TEST_P(FollowTheLights, AWholeSongOnThePiano) {
    const int language = GetParam();
    Child c;
    ASSERT_TRUE(c.open(language, kPlayEntry[language - 1], 3));
    EXPECT_EQ(c.value("tap book", "target"), "book");
    EXPECT_EQ(c.value("get shelf", "visible"), "true");
    EXPECT_EQ(c.value("tap shelf/song_mary_lamb", "target"), "shelf/song_mary_lamb");
    EXPECT_EQ(c.value("get shelf", "visible"), "false");
    const int steps = std::stoi(c.value("get lamp", "fields.steps"));
    EXPECT_EQ(steps, 26);
    c.send("tap piano/aaa01");  // not the lit key (e5)
    EXPECT_EQ(c.value("get lamp", "label"), "pulse");
    c.sounds();
    std::vector<std::string> played;
    for (int i = 0; i < steps; ++i) {
        const int lit = std::stoi(c.value("get lamp", "fields.lit"));
        ASSERT_GT(lit, 0) << "step " << i;
        c.send("tap piano/" + keyName(static_cast<std::size_t>(lit - 1)));
        c.send("tick 2");
    }
    for (const std::string& s : c.sounds()) played.push_back(s);
    EXPECT_EQ(c.value("get lamp", "fields.lit"), "0");
    EXPECT_GE(c.frameOf("hooray"), 2);
    EXPECT_EQ(played.size(), static_cast<std::size_t>(steps) + 1);  // each key's note, and the show's
    // The show, then the tune played back: the same notes in the song's rhythm.
    std::vector<Timed> back;
    for (int t = 0; t < 600 && c.frameOf("lamp") != 1; ++t) {
        c.send("tick");
        for (const Timed& s : timedSounds(c.send("events"))) back.push_back(s);
    }
    EXPECT_EQ(c.frameOf("lamp"), 1);
    ASSERT_EQ(back.size(), static_cast<std::size_t>(steps));
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i].name, played[i]) << i;
    // Mary's lamb at 120 beats a minute: the third note starts two beats (48,000 samples) after the first
    EXPECT_EQ(back[2].sample - back[0].sample, 48000);
}

INSTANTIATE_TEST_SUITE_P(Languages, FollowTheLights, ::testing::Values(1, 2, 3), [](const auto& info) {
    return std::string(info.param == 1 ? "Arabic" : info.param == 2 ? "English" : "French");
});

// Every song on every shelf fits its keyboard: choosing it lights a key.
TEST(FollowTheLightsShelves, EverySongOfEveryShelfLightsAKey) {
    for (const int page : {3, 4, 5}) {
        Child c;
        ASSERT_TRUE(c.open(2, kPlayEntry[1], page));
        const QJsonArray cards = c.send("get shelf").value("children").toArray();
        int songs = 0;
        for (const auto& v : cards) {
            const std::string card = v.toString().toStdString();
            if (card.rfind("song_", 0) != 0) continue;
            ++songs;
            c.send("tap book");
            EXPECT_EQ(c.value("tap shelf/" + card, "target"), "shelf/" + card) << page;
            EXPECT_GT(std::stoi(c.value("get lamp", "fields.lit")), 0) << card << " on page " << page;
            c.send("tap book");  // leaves the song
            EXPECT_EQ(c.value("get lamp", "fields.lit"), "0");
        }
        EXPECT_GE(songs, page == 3 ? 4 : page == 4 ? 3 : 2) << "page " << page;
    }
}

// A finger held down and drawn across five keys of each keyboard sounds five notes, each key drawn
// pressed while the finger is on it and let up as it leaves; lifted on the fifth key it is no tap
// (n stays at rest), and a tap on a key afterwards is a tap as always.
TEST(Keyboards, AFingerSlidAcrossFiveKeysSoundsFiveNotes) {
    for (const Keyboard& kb : kKeyboards) {
        if (kb.notes.size() < 5) continue;
        SCOPED_TRACE(kb.name);
        Child c;
        ASSERT_TRUE(c.open(3, kPlayEntry[2], kb.page));
        c.sounds();
        const std::string first = std::string(kb.name) + "/" + keyName(0);
        const auto [x0, y0] = c.centre(first);
        c.send("press " + std::to_string(x0) + " " + std::to_string(y0));
        std::vector<std::string> heard = c.sounds(), expected = {std::string(kb.name) + "_" + kb.notes[0]};
        for (std::size_t k = 1; k < 5; ++k) {
            const std::string key = std::string(kb.name) + "/" + keyName(k);
            const auto [x, y] = c.centre(key);
            c.send("move " + std::to_string(x) + " " + std::to_string(y));
            EXPECT_EQ(c.value("get " + key, "state"), "down") << key;
            EXPECT_EQ(c.value("get " + std::string(kb.name) + "/" + keyName(k - 1), "state"), "up") << key;
            for (const std::string& s : c.sounds()) heard.push_back(s);
            expected.push_back(std::string(kb.name) + "_" + kb.notes[k]);
        }
        EXPECT_EQ(heard, expected);
        const auto [x4, y4] = c.centre(std::string(kb.name) + "/" + keyName(4));
        c.send("release " + std::to_string(x4) + " " + std::to_string(y4));
        c.send("tick 2");
        EXPECT_EQ(c.frameOf("n"), 1);
        EXPECT_TRUE(c.sounds().empty());
        c.send("tap " + first);
        EXPECT_EQ(c.sounds(), std::vector<std::string>{std::string(kb.name) + "_" + kb.notes[0]});
        EXPECT_EQ(c.frameOf("n"), 2);
    }
}

// Every member of the exclusive players and the keyboards stands on a screen reached by touch, in
// each language.
class EveryMemberByTouch : public ::testing::TestWithParam<int> {};

struct Screen {
    bool songs;
    int page;
    std::vector<const char*> classes;
};

// The rows of assets/tables/exclusive_players.txt and scenes.txt.
struct Player {
    std::string kind;
    int group;  // 0 for the band
    const char* className;
};
const Player kPlayers[] = {
#include "tests/e2e_shell/exclusive_player_members.inc"
};
struct SceneRow {
    std::string layout;
    struct {
        int first = 0, last = 0;
    } players;  // the pages that start their first player
};
const SceneRow kScenes[] = {
#include "tests/e2e_shell/scene_members.inc"
};

constexpr int kBandPage = 12;  // of Scene 4

// Each keyboard on its page of Scene 4, the band on its page, each m group on its song page.
std::vector<Screen> screens() {
    std::vector<Screen> out;
    for (const Keyboard& k : kKeyboards) out.push_back({false, k.page, {k.className}});
    out.push_back({false, kBandPage, {}});
    int firstPage = 0;
    for (const SceneRow& row : kScenes)
        if (row.layout == "Songs") firstPage = row.players.first;
    for (const Player& p : kPlayers) {
        if (p.group == 0) {
            out[std::size(kKeyboards)].classes.push_back(p.className);
            continue;
        }
        const int page = firstPage + p.group - 1;
        if (out.back().songs && out.back().page == page)
            out.back().classes.push_back(p.className);
        else
            out.push_back({true, page, {p.className}});
    }
    return out;
}

TEST_P(EveryMemberByTouch, OnItsScreen) {
    const int language = GetParam();
    const std::vector<Screen> all = screens();
    ASSERT_GT(all.size(), std::size(kKeyboards) + 1) << "no song page";
    for (const Screen& s : all) {
        Child c;
        const char* entry = s.songs ? kSongsEntry[language - 1] : kPlayEntry[language - 1];
        ASSERT_TRUE(c.open(language, entry, s.page)) << entry << " page " << s.page;
        const std::string where =
            std::string(s.songs ? "Scene 8" : "Scene 4") + " page " + std::to_string(s.page);
        EXPECT_EQ(c.value("state", "frame"), std::to_string(s.page)) << where;
        for (const char* cls : s.classes) {
            const QJsonArray paths = c.send(std::string("find @") + cls).value("paths").toArray();
            ASSERT_EQ(paths.size(), 1) << cls << " on " << where;
            EXPECT_EQ(c.value("get " + paths[0].toString().toStdString(), "visible"), "true") << cls;
            const QJsonArray b = c.send("get " + paths[0].toString().toStdString()).value("bounds").toArray();
            EXPECT_GE(b[2].toDouble(), 60) << cls << " on " << where;
            EXPECT_GE(b[3].toDouble(), 60) << cls << " on " << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryMemberByTouch, ::testing::Values(1, 2, 3), [](const auto& info) {
    return std::string(info.param == 1 ? "Arabic" : info.param == 2 ? "English" : "French");
});

}  // namespace
}  // namespace tt::e2e
