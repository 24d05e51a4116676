#pragma once

#include <QJsonObject>
#include <string>
#include <vector>

#include "driver_session.h"

namespace tt::e2e {

using Digits = std::vector<int>;

// The digits a gate's instruction names, in the order it names them, read with the number words
// of its language (1 Arabic, 2 English, 3 French) as a grown-up reads them.
Digits readInstruction(const std::string& text, int language);

// The events of one type in an `events` answer.
std::vector<QJsonObject> eventsOfType(const QJsonObject& answer, const char* type);

// The grown-up's gate of a driven app, read and tapped through the driver.
struct Gate {
    DriverSession& app;
    int lang;  // the instruction field read: say1, say2 or say3

    bool open();
    Digits asked();
    // Taps the key that shows a digit (found by its name, as the driver reads every button).
    void tap(int digit);
    // Taps the right digits, checking that nothing leaves before the last one; returns the
    // events that the last one brought.
    QJsonObject pass();
};

}  // namespace tt::e2e
