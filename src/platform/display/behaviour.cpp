/*
 * Gives behaviours their way to the stage, root and services, and keeps the registry that matches
 * class names to behaviour entries. Entries sit in one list; exact names are found through an
 * index and prefixes by a scan of their positions.
 */
#include "behaviour.h"

#include "clip.h"
#include "platform/host_port.h"
#include "platform/services.h"
#include "platform/sound_port.h"
#include "root.h"
#include "stage.h"

namespace tt {

// The clip must be on a stage when this is called, since the pointer is dereferenced unchecked;
// services() and the sound and log helpers depend on it too.
Stage& Behaviour::stage() const {
    return *m_self.stage();
}

Root& Behaviour::root() const {
    return *m_self.root();
}

PlatformServices& Behaviour::services() const {
    return stage().services();
}

void Behaviour::playSound(const std::string& name) const {
    if (SoundPort* sound = services().sound) sound->play(name);
}

void Behaviour::stopAllSounds() const {
    if (SoundPort* sound = services().sound) sound->stopAll();
}

void Behaviour::log(const std::string& line) const {
    if (HostPort* host = services().host) host->log(line);
}

void BehaviourRegistry::add(BehaviourEntry entry) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].className == entry.className && m_entries[i].prefix == entry.prefix) {
            // Replaced in place, so the positions held in m_index and m_prefixes stay right.
            m_entries[i] = std::move(entry);
            return;
        }
    }
    // The size before the push is the position the new entry will take.
    if (entry.prefix) {
        m_prefixes.push_back(m_entries.size());
    } else {
        m_index.emplace(entry.className, m_entries.size());
    }
    m_entries.push_back(std::move(entry));
}

void BehaviourRegistry::attachToRoot(RootActivityEntry entry) {
    for (auto& e : m_rootActivities) {
        if (e.scene == entry.scene) {
            e = std::move(entry);
            return;
        }
    }
    m_rootActivities.push_back(std::move(entry));
}

const BehaviourEntry* BehaviourRegistry::find(const std::string& className) const {
    // An exact name beats any prefix; among prefixes the longest match wins, whatever the order of
    // registration.
    if (auto it = m_index.find(className); it != m_index.end()) return &m_entries[it->second];
    const BehaviourEntry* best = nullptr;
    for (std::size_t i : m_prefixes) {
        const BehaviourEntry& e = m_entries[i];
        if (className.compare(0, e.className.size(), e.className) == 0 &&
            (!best || e.className.size() > best->className.size()))
            best = &e;
    }
    return best;
}

}  // namespace tt
