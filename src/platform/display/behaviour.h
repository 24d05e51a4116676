#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tt {

class Clip;
class Root;
class Stage;
struct PlatformServices;

// The code of one symbol family, attached to each instance of its symbols. The constructor
// registers frame actions (the clip has not entered its frame 1 yet); state lives in the clip's
// fields; other clips are reached by instance name only, never kept.
class Behaviour {
public:
    explicit Behaviour(Clip& self) : m_self(self) {}
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    Clip& self() const { return m_self; }
    Stage& stage() const;  // valid once the clip is on the display (from its frame 1 on)
    Root& root() const;
    PlatformServices& services() const;

    void playSound(const std::string& name) const;
    void stopAllSounds() const;
    void log(const std::string& line) const;

private:
    Clip& m_self;
};

using BehaviourFactory = std::function<std::unique_ptr<Behaviour>(Clip&)>;

struct BehaviourEntry {
    std::string className;                   // symbol name that binds to the behaviour
    BehaviourFactory make;
    std::vector<std::string> requiredChildren;  // instance names the symbol must place
};

// Class name -> behaviour. Content loading checks that every required child exists.
class BehaviourRegistry {
public:
    void add(BehaviourEntry entry);  // a second entry for one class name replaces the first
    const BehaviourEntry* find(const std::string& className) const;
    const std::vector<BehaviourEntry>& entries() const { return m_entries; }

private:
    std::vector<BehaviourEntry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;  // class name -> entry
};

}  // namespace tt
