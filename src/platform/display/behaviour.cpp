#include "behaviour.h"

#include "clip.h"
#include "platform/host/host_port.h"
#include "platform/services.h"
#include "platform/sound/sound_port.h"
#include "root.h"
#include "stage.h"

namespace tt {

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
    services().sound->play(name);
}

void Behaviour::stopAllSounds() const {
    services().sound->stopAll();
}

void Behaviour::log(const std::string& line) const {
    services().host->log(line);
}

void BehaviourRegistry::add(BehaviourEntry entry) {
    auto it = m_index.find(entry.className);
    if (it != m_index.end()) {
        m_entries[it->second] = std::move(entry);
        return;
    }
    m_index.emplace(entry.className, m_entries.size());
    m_entries.push_back(std::move(entry));
}

const BehaviourEntry* BehaviourRegistry::find(const std::string& className) const {
    auto it = m_index.find(className);
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

}  // namespace tt
