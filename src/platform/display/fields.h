#pragma once

#include <map>
#include <string>
#include <variant>

namespace tt {

// The named integer, real and boolean fields of a clip or of the root. Behaviours keep their
// state here so that it can be inspected by name; a missing field reads as 0 / false.
class Fields {
public:
    using Value = std::variant<int, double, bool>;

    int getInt(const std::string& name) const;
    double getReal(const std::string& name) const;
    bool getBool(const std::string& name) const;
    void setInt(const std::string& name, int v) { m_values[name] = v; }
    void setReal(const std::string& name, double v) { m_values[name] = v; }
    void setBool(const std::string& name, bool v) { m_values[name] = v; }
    bool has(const std::string& name) const { return m_values.count(name) != 0; }
    void clear() { m_values.clear(); }

    const std::map<std::string, Value>& all() const { return m_values; }

private:
    std::map<std::string, Value> m_values;
};

}  // namespace tt
