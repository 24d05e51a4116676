/*
 * Passes the gate the way a reader would: the instruction's text is turned into digits, and the
 * keys named after those digits are tapped in that order. Every step goes through the shared
 * DriverSession, whose event list is emptied by each "events" command. That lets pass() separate
 * what the last tap caused from what came before.
 */
#include "gate_reading.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <map>

namespace tt::e2e {

namespace {

// The numbers 1 to 9 as each language writes them in the instruction (Arabic after "on").
const std::map<int, std::vector<std::string>> NumberWords = {
    {1, {"واحد", "اثنين", "ثلاثة", "أربعة", "خمسة", "ستة", "سبعة", "ثمانية", "تسعة"}},
    {2, {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"}},
    {3, {"un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"}},
};

}  // namespace

// The words are split at spaces and commas (Latin or Arabic); each is looked up.
Digits readInstruction(const std::string& text, int language) {
    Digits out;
    std::string word;
    // Words not in the table are dropped silently, as is the empty word between a comma and the
    // space after it. A language outside 1 to 3 makes at() throw.
    auto flush = [&] {
        const auto& words = NumberWords.at(language);
        for (std::size_t i = 0; i < words.size(); ++i)
            if (word == words[i]) out.push_back(static_cast<int>(i) + 1);
        word.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool arabicComma = text.compare(i, 2, "\xD8\x8C") == 0;  // U+060C
        if (text[i] == ' ' || text[i] == ',' || arabicComma) {
            flush();
            // The Arabic comma is two bytes in UTF-8; its second must be skipped or it would begin
            // the next word and spoil the match.
            if (arabicComma) ++i;
        } else {
            word += text[i];
        }
    }
    // The last word has no separator after it.
    flush();
    return out;
}

std::vector<QJsonObject> eventsOfType(const QJsonObject& answer, const char* type) {
    std::vector<QJsonObject> out;
    for (const QJsonValue& e : answer["events"].toArray())
        if (e.toObject()["t"].toString() == type) out.push_back(e.toObject());
    return out;
}

bool Gate::open() { return app.send("get grownUpGate")["visible"].toBool(); }

Digits Gate::asked() {
    return readInstruction(
        app.send("get grownUpGate/say" + std::to_string(lang))["text"].toString().toStdString(), lang);
}

void Gate::tap(int digit) {
    const QJsonObject a = app.send("tap grownUpGate/key" + std::to_string(digit));
    EXPECT_EQ(DriverSession::valueAt(a, "target"), "grownUpGate/key" + std::to_string(digit));
}

QJsonObject Gate::pass() {
    const Digits digits = asked();
    EXPECT_EQ(digits.size(), 3u) << "the instruction names three numbers";
    // The expectation above doesn't stop the function, so this return guards the indexing below.
    if (digits.size() != 3) return {};
    // Discards earlier events, so that the check before the third tap sees only the first two.
    app.send("events");
    tap(digits[0]);
    tap(digits[1]);
    const QJsonObject before = app.send("events");
    EXPECT_TRUE(eventsOfType(before, "openUrl").empty());
    EXPECT_TRUE(eventsOfType(before, "quit").empty());
    tap(digits[2]);
    EXPECT_FALSE(open());
    return app.send("events");
}

}  // namespace tt::e2e
