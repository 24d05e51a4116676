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

// What a required child must be: any placed object, a clip, or a plain button.
enum class ChildKind { Any, Clip, Button };

struct RequiredChild {
    RequiredChild(std::string n, ChildKind k = ChildKind::Any) : name(std::move(n)), kind(k) {}
    RequiredChild(const char* n, ChildKind k = ChildKind::Any) : name(n), kind(k) {}
    std::string name;  // instance name the symbol must place
    ChildKind kind;
};

struct BehaviourEntry {
    std::string className;  // symbol name that binds to the behaviour; with prefix, the name's start
    BehaviourFactory make;
    std::vector<RequiredChild> requiredChildren;
    bool prefix = false;                      // binds every symbol whose name starts with className
    std::vector<std::string> requiredLabels;  // frame labels the symbol must have
};

// An activity whose state and handlers belong to the root (the scratch-off book): it fills one
// scene of the root, whose behaviour hands it each of the scene's pages after the page frame's own
// action has run. The stage makes one for each root that has the scene, after the root's
// behaviour; it lives as long as the root.
class RootActivity : public Behaviour {
public:
    using Behaviour::Behaviour;
    virtual void setUpPage(int page) = 0;  // page 1 .. n, as the root's behaviour numbers them
};

struct RootActivityEntry {
    std::string scene;  // the scene of the root that the activity fills
    std::function<std::unique_ptr<RootActivity>(Clip& root)> make;
    std::vector<RequiredChild> requiredChildren;  // what the root symbol must place for it
};

// Class name -> behaviour, and the activities attached to the root. Content loading checks that
// every required child exists and has the kind the behaviour needs, that every required frame
// label exists, and that a root symbol with an attached activity's scene holds its children.
class BehaviourRegistry {
public:
    void add(BehaviourEntry entry);  // a second entry for one class name replaces the first
    // A second activity for one scene replaces the first.
    void attachToRoot(RootActivityEntry entry);
    const std::vector<RootActivityEntry>& rootActivities() const { return m_rootActivities; }
    // The entry of an exact class name, else of the longest prefix entry that the name starts with.
    const BehaviourEntry* find(const std::string& className) const;
    const std::vector<BehaviourEntry>& entries() const { return m_entries; }

private:
    std::vector<BehaviourEntry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;  // exact class name -> entry
    std::vector<std::size_t> m_prefixes;                   // entries that bind by prefix
    std::vector<RootActivityEntry> m_rootActivities;
};

}  // namespace tt
