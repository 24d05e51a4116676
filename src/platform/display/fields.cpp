/*
 * Reads a field as the type the caller asks for, whatever type it was stored as. The three getters
 * look the name up, test the int and double alternatives in turn and leave bool for last.
 */
#include "fields.h"

#include <cmath>
#include <limits>

namespace tt {

namespace {

// Clamps first because casting an out-of-range double to int is undefined; NaN goes before that,
// since it fails both comparisons. So -2.9 gives -2 and 1e12 gives the largest int.
int truncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);  // toward zero
}

}  // namespace

int Fields::getInt(const std::string& name) const {
    auto it = m_values.find(name);
    if (it == m_values.end()) return 0;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    if (auto* d = std::get_if<double>(&it->second)) return truncateToInt(*d);
    return std::get<bool>(it->second) ? 1 : 0;
}

double Fields::getReal(const std::string& name) const {
    auto it = m_values.find(name);
    if (it == m_values.end()) return 0;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    if (auto* d = std::get_if<double>(&it->second)) return *d;
    return std::get<bool>(it->second) ? 1 : 0;
}

bool Fields::getBool(const std::string& name) const {
    auto it = m_values.find(name);
    if (it == m_values.end()) return false;
    if (auto* i = std::get_if<int>(&it->second)) return *i != 0;
    // NaN differs from 0, so it needs its own test to read as false.
    if (auto* d = std::get_if<double>(&it->second)) return *d != 0 && !std::isnan(*d);
    return std::get<bool>(it->second);
}

}  // namespace tt
