#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/json.h"
#include "platform/display/geometry.h"

namespace tt {

class App;
class DisplayObject;

// A command's failure: answered as {"ok":false,"error":message}, and the run goes on. The message
// is kept whole: what() ends at a NUL byte that a command line may hold.
struct DriverError : std::runtime_error {
    explicit DriverError(const std::string& what) : std::runtime_error(what), message(what) {}
    std::string message;
};

// The automation driver: one command per input line, one JSON answer per command on the output.
// Commands live in a table; a subsystem adds its own with addCommand.
class Driver {
public:
    using Args = std::vector<std::string>;
    // Fills answer (which already holds "ok":true) or throws DriverError.
    using Command = std::function<void(const Args& args, Json& answer)>;

    explicit Driver(App& app);

    void addCommand(const std::string& name, Command command);
    // Runs until the end of input; returns the exit code.
    int run(std::istream& in, std::ostream& out);
    // One command line, its answer.
    Json handle(const std::string& line);

    App& app() const { return m_app; }
    // Selectors: steps separated by '/', each an instance name, "@Class" or ".".
    DisplayObject* select(const std::string& selector) const;  // throws DriverError if nothing
    std::string pathOf(const DisplayObject* o) const;           // selector path from the root
    Json target(const DisplayObject* o) const;                  // its path, or null
    // Delivers the notifications that are waiting (downloads, timers).
    void deliverPending();

    static Point parsePoint(const Args& args, std::size_t at);
    static int parseInt(const std::string& s, const char* what, int min, int max);

private:
    void addCoreCommands();
    Point centreOf(const std::string& selector) const;
    Json describe(const DisplayObject& o) const;
    Json state() const;
    DisplayObject* press(Point p);
    DisplayObject* release(Point p);

    App& m_app;
    std::map<std::string, Command> m_commands;
    bool m_overlayHasPress = false;  // the current press was taken by the overlay
};

}  // namespace tt
