// The driver's commands over small content: selectors, pointer commands and their targets, the
// answers of get, find, key and state, events, and what is refused after the app has quit.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sstream>

#include "app/app.h"
#include "app/driver.h"
#include "platform/display/behaviour.h"
#include "platform/display/clip.h"
#include "platform/display/root.h"
#include "platform/display/stage.h"
#include "platform/host_port.h"
#include "platform/services.h"

namespace tt {
namespace {

// Starts a drag of the box on a press and quits on a click of its inner piece.
class DragBox : public Behaviour {
public:
    explicit DragBox(Clip& self) : Behaviour(self) {
        // The counter lives in the clip's fields, not in the class, so the tests can read it from
        // a get answer; set here, it is 0 before the first press.
        self.fields().setInt("presses", 0);
        self.on(EventType::Press, "drag", [this](PointerEvent&) {
            this->self().fields().setInt("presses", this->self().fields().getInt("presses") + 1);
            stage().startDrag(this->self());
        });
        self.on(EventType::Release, "drop", [this](PointerEvent&) { stage().stopDrag(); });
    }
};

// Holds a real and a boolean field, which with the box's integer give get three kinds of value to
// write, and ends the app through the host port on a click.
class Quitter : public Behaviour {
public:
    explicit Quitter(Clip& self) : Behaviour(self) {
        self.fields().setReal("ratio", 0.5);
        self.fields().setBool("armed", true);
        self.on(EventType::Click, "quit", [this](PointerEvent&) { services().host->quit(); });
    }
};

// Loads the fixture content into a fresh App for each test. A constructor cannot use ASSERT, so a
// failed load is kept in loaded, which each test checks before it sends a command.
struct DriverFixture : ::testing::Test {
    DriverFixture() : app(options()) {
        app.registry().add({"Box", [](Clip& c) -> std::unique_ptr<Behaviour> { return std::make_unique<DragBox>(c); }, {}});
        app.registry().add({"Piece", [](Clip& c) -> std::unique_ptr<Behaviour> { return std::make_unique<Quitter>(c); }, {}});
        std::string errors;
        loaded = app.load(std::string(TT_TEST_FIXTURES) + "/driver", errors);
        EXPECT_TRUE(loaded) << errors;
        if (loaded) app.start();
        driver = std::make_unique<Driver>(app);
    }
    static AppOptions options() {
        std::string error;
        auto o = parseCommandLine({"--drive", "--ads=none"}, error);
        return *o;
    }
    // Serialises the driver's answer and parses it again with Qt, so the tests judge the JSON text
    // a client would read. Text that does not parse becomes an empty object, whose missing ok
    // reads as false.
    QJsonObject run(const std::string& line) {
        QJsonDocument d = QJsonDocument::fromJson(QByteArray::fromStdString(driver->handle(line).dump()));
        return d.object();
    }
    // For commands that must succeed: a refusal fails the test with the command and its error
    // text, but the answer is still returned and the test goes on.
    QJsonObject ok(const std::string& line) {
        QJsonObject a = run(line);
        EXPECT_TRUE(a["ok"].toBool()) << line << ": " << a["error"].toString().toStdString();
        return a;
    }

    // The driver is built on this app, and members are destroyed in reverse order, so app must
    // stay declared ahead of driver.
    App app;
    bool loaded = false;
    std::unique_ptr<Driver> driver;
};

TEST_F(DriverFixture, SelectorsFindNamesClassesAndTheRoot) {
    ASSERT_TRUE(loaded);
    struct {
        const char* selector;
        const char* path;  // of the object found; null: an error
    } cases[] = {
        {".", "."},
        {"box", "box"},
        {"box/inner", "box/inner"},
        {"@Piece", "box/inner"},  // depth first in drawing order
        {"box/@Piece", "box/inner"},
        {"nothing", nullptr},
        {"box/nothing", nullptr},
        {"@NoSuchClass", nullptr},
    };
    for (const auto& c : cases) {
        QJsonObject a = run(std::string("get ") + c.selector);
        if (!c.path) {
            EXPECT_FALSE(a["ok"].toBool()) << c.selector;
            EXPECT_FALSE(a["error"].toString().isEmpty());
            continue;
        }
        ASSERT_TRUE(a["ok"].toBool()) << c.selector << ": " << a["error"].toString().toStdString();
        EXPECT_EQ(a["path"].toString().toStdString(), c.path) << c.selector;
    }
}

TEST_F(DriverFixture, ClassSelectorPrefersVisibleInstances) {
    ASSERT_TRUE(loaded);
    // Only the box is told to hide, yet its inner piece drops out of the choice too. Without this
    // line the selector would answer box/inner, the first in drawing order.
    app.stage().root()->child("box")->setVisible(false);
    QJsonObject a = ok("get @Piece");
    EXPECT_EQ(a["bounds"].toArray()[0].toDouble(), 400);  // the visible one at x 400, not the hidden one at 300
    QJsonArray all = ok("find @Piece")["paths"].toArray();
    EXPECT_EQ(all.size(), 4);  // box/inner, the two unnamed ones (hidden too), tinted/inner
}

TEST_F(DriverFixture, GetDescribesTheObject) {
    ASSERT_TRUE(loaded);
    QJsonObject box = ok("get box");
    EXPECT_EQ(box["class"].toString(), "Box");
    EXPECT_EQ(box["frames"].toInt(), 2);
    EXPECT_EQ(box["x"].toDouble(), 100);
    EXPECT_EQ(box["width"].toDouble(), 100);
    EXPECT_EQ(box["bounds"].toArray()[1].toDouble(), 100);
    EXPECT_EQ(box["children"].toArray()[0].toString(), "inner");
    EXPECT_EQ(box["fields"].toObject()["presses"].toInt(), 0);
    EXPECT_TRUE(box["colorTransform"].isNull());
    EXPECT_TRUE(box["text"].isNull());
    QJsonObject inner = ok("get box/inner");
    EXPECT_EQ(inner["fields"].toObject()["ratio"].toDouble(), 0.5);
    EXPECT_EQ(inner["fields"].toObject()["armed"].toBool(), true);
    EXPECT_EQ(ok("get caption")["text"].toString(), "Hello");
    QJsonObject tint = ok("get tinted")["colorTransform"].toObject();
    EXPECT_EQ(tint["rm"].toDouble(), 0);
    EXPECT_EQ(tint["ro"].toDouble(), 255);
    EXPECT_EQ(ok("get .")["label"].toString(), "");
    // The root starts on a frame without a label, and one tick brings it to frame 2, which is
    // labelled two.
    ok("tick");
    EXPECT_EQ(ok("state")["label"].toString(), "two");
}

TEST_F(DriverFixture, TapAnswersThePressedObjectAndRecordsTheButtonSound) {
    ASSERT_TRUE(loaded);
    // Takes out whatever loading and starting recorded, so the count below covers the four taps
    // alone.
    ok("events");
    EXPECT_EQ(ok("tap 150 150")["target"].toString(), "box");
    EXPECT_EQ(ok("tap key")["target"].toString(), "key");
    EXPECT_TRUE(ok("tap 900 900")["target"].isNull());
    EXPECT_EQ(ok("tap 20 20")["target"].toString(), ".");
    QJsonArray events = ok("events")["events"].toArray();
    // Of the four taps only the one on key sounds. Taking the events empties the log, which is why
    // the next request finds none.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].toObject()["t"].toString(), "sound");
    EXPECT_EQ(events[0].toObject()["name"].toString(), "note_c4");
    EXPECT_TRUE(ok("events")["events"].toArray().isEmpty());
    EXPECT_FALSE(run("tap").value("ok").toBool());
    EXPECT_FALSE(run("tap 1 2 3").value("ok").toBool());
    EXPECT_FALSE(run("tap nothing").value("ok").toBool());
}

TEST_F(DriverFixture, DragMovesWhatTheBehaviourDragsAndStateShowsIt) {
    ASSERT_TRUE(loaded);
    ok("press 150 150");
    EXPECT_EQ(ok("state")["dragging"].toString(), "box");
    ok("move 250 170");
    // The press at x 150 took the box, then at x 100, 50 units from its origin, and the drag keeps
    // that distance: 250 - 50 = 200. Likewise y becomes 170 - 50 = 120.
    EXPECT_EQ(ok("get box")["x"].toDouble(), 200);
    ok("release 250 170");
    EXPECT_TRUE(ok("state")["dragging"].isNull());
    QJsonObject d = ok("drag box 500 400 4");  // from the box's centre (250, 170)
    EXPECT_EQ(d["target"].toString(), "box");
    QJsonObject box = ok("get box");
    // The pointer goes from (250, 170) to (500, 400), so the box moves by 250 and 230: 200 + 250 =
    // 450 and 120 + 230 = 350.
    EXPECT_EQ(box["x"].toDouble(), 450);
    EXPECT_EQ(box["y"].toDouble(), 350);
    EXPECT_EQ(box["fields"].toObject()["presses"].toInt(), 2);
}

TEST_F(DriverFixture, KeysTicksAndArguments) {
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(ok("key a")["handled"].toBool());
    // handled tells whether a listener called preventDefault: nobody did for the a key above, and
    // this one does for menu.
    app.stage().onKey("test", [](KeyEvent& e) {
        if (e.key == Key::Menu) e.preventDefault();
    });
    EXPECT_TRUE(ok("key menu")["handled"].toBool());
    EXPECT_FALSE(ok("state")["keyHandler"].toBool()) << "keyHandler is the Back key handler of the main menu";
    // The listener's name decides here: this one does nothing at all, yet it sets keyHandler,
    // which the listener named test left false.
    app.stage().onKey("onKeyDown1", [](KeyEvent&) {});
    EXPECT_TRUE(ok("state")["keyHandler"].toBool());
    EXPECT_EQ(ok("tick")["frame"].toInt(), 2);
    EXPECT_EQ(ok("tick 4")["frame"].toInt(), 3);  // 3, 1, 2, 3
    // Each of these has a missing, surplus or malformed argument: a tick count must be a positive
    // number, for example, and find needs a class selector with its @.
    for (const char* bad : {"tick 0", "tick -1", "tick many", "key", "move 1", "drag box 1", "shot", "ads",
                            "net", "net wait soon", "play", "get", "find Box", "state now"})
        EXPECT_FALSE(run(bad).value("ok").toBool()) << bad;
    EXPECT_FALSE(run("").value("ok").toBool());
    EXPECT_EQ(run("frobnicate").value("error").toString(), "unknown command 'frobnicate'");
}

// Every input line gets exactly one answer, whatever it holds: a line of white space alone (a tab,
// a carriage return, a vertical tab) is an empty command, and a NUL byte in a selector stays in
// the error text with everything after it.
TEST_F(DriverFixture, EveryLineGetsExactlyOneAnswer) {
    ASSERT_TRUE(loaded);
    using namespace std::string_literals;
    struct Case {
        std::string line;
        bool ok;
        std::string error;  // the whole error text, when not ok
    };
    // The s suffix keeps the bytes after a NUL. Without it the string would end there, and the get
    // of box\0/tail would be sent as get box, which succeeds. The error for a path names the step
    // that failed, then the whole selector.
    const std::vector<Case> cases = {
        {"", false, "empty command"},
        {" ", false, "empty command"},
        {"\t", false, "empty command"},
        {"\r", false, "empty command"},
        {" \t \r", false, "empty command"},
        {"\v", false, "empty command"},
        {"\f\t", false, "empty command"},
        {"tick\r", true, ""},
        {"\ttick 1\t", true, ""},
        {"get box\0/tail"s, false, "nothing matches 'box\0' in 'box\0/tail'"s},
        {"get \0"s, false, "nothing matches '\0' in '\0'"s},
        {"frob\0nicate"s, false, "unknown command 'frob\0nicate'"s},
        {"state", true, ""},
    };
    std::string input;
    // Lines are parted by \n alone, so the carriage returns, vertical tabs and form feeds of the
    // cases stay inside their lines.
    for (const Case& c : cases) input += c.line + "\n";
    std::istringstream in(input);
    std::ostringstream out;
    // run reads to the end of the input and returns 0 even though some of the commands were
    // refused.
    EXPECT_EQ(driver->run(in, out), 0);
    std::vector<std::string> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) answers.push_back(line);
    // The counts must agree before answers are paired with cases by index: a missing answer would
    // send the index past the end, and a second one would shift all that follow.
    ASSERT_EQ(answers.size(), cases.size()) << out.str();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const QJsonObject a = QJsonDocument::fromJson(QByteArray::fromStdString(answers[i])).object();
        EXPECT_EQ(a["ok"].toBool(), cases[i].ok) << i << ": " << answers[i];
        if (!cases[i].ok) {
            EXPECT_EQ(a["error"].toString().toStdString(), cases[i].error) << i << ": " << answers[i];
        }
    }
}

TEST_F(DriverFixture, AfterQuitOnlyQuestionsAreAnswered) {
    ASSERT_TRUE(loaded);
    ok("events");
    ok("tap 115 115");  // the inner piece quits on a click
    QJsonObject s = ok("state");
    EXPECT_TRUE(s["quit"].toBool());
    QJsonArray events = ok("events")["events"].toArray();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().toObject()["t"].toString(), "quit");
    // get and find still answer, as state and events did above, since they leave the app as it is;
    // tick and tap would drive it on and are refused.
    ok("get box");
    ok("find @Box");
    EXPECT_FALSE(run("tick").value("ok").toBool());
    EXPECT_FALSE(run("tap 1 1").value("ok").toBool());
}

TEST_F(DriverFixture, BackThatNothingHandlesQuitsAsInTheWindow) {
    ASSERT_TRUE(loaded);
    // Prevents the default only for a Back key that carries text, so the answer handled false
    // below also shows that the driver sends Back with an empty text.
    app.stage().onKey("test", [](KeyEvent& e) {
        if (e.key == Key::Back && !e.text.empty()) e.preventDefault();
    });
    ok("events");
    EXPECT_FALSE(ok("key back")["handled"].toBool());
    EXPECT_TRUE(ok("state")["quit"].toBool());
    QJsonArray events = ok("events")["events"].toArray();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].toObject()["t"].toString(), "quit");
}

TEST_F(DriverFixture, BackThatTheAppHandlesDoesNotQuit) {
    ASSERT_TRUE(loaded);
    app.stage().onKey("test", [](KeyEvent& e) {
        if (e.key == Key::Back) e.preventDefault();
    });
    EXPECT_TRUE(ok("key back")["handled"].toBool());
    EXPECT_FALSE(ok("state")["quit"].toBool());
    EXPECT_TRUE(ok("tick")["ok"].toBool());
}

TEST_F(DriverFixture, PlayOfAnUnknownSoundIsRefusedAndStartsNothing) {
    ASSERT_TRUE(loaded);
    ok("events");
    QJsonObject a = run("play no_such_sound");
    EXPECT_FALSE(a["ok"].toBool());
    EXPECT_NE(a["error"].toString().indexOf("no_such_sound"), -1) << a["error"].toString().toStdString();
    // Other events are allowed here; only a sound event would mean that the refused play had
    // started something.
    for (const QJsonValue& e : ok("events")["events"].toArray())
        EXPECT_NE(e.toObject()["t"].toString(), "sound") << "an unknown sound was recorded as started";
    EXPECT_FALSE(ok("state")["quit"].toBool());
}

TEST_F(DriverFixture, PlayAndStopAllAreRecorded) {
    ASSERT_TRUE(loaded);
    ok("events");
    ok("play good1");
    ok("stopall");
    QJsonArray events = ok("events")["events"].toArray();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].toObject()["name"].toString(), "good1");
    EXPECT_EQ(events[1].toObject()["t"].toString(), "stopAll");
}

}  // namespace
}  // namespace tt
