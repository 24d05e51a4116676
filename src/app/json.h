#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tt {

// A JSON value that keeps the order of object members, written on one line.
class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;

    Json() = default;  // null
    Json(std::nullptr_t) {}
    Json(bool b) : m_value(b) {}
    Json(int i) : m_value(static_cast<double>(i)) {}
    Json(long long i) : m_value(static_cast<double>(i)) {}
    Json(std::size_t i) : m_value(static_cast<double>(i)) {}
    Json(double d) : m_value(d) {}
    Json(const char* s) : m_value(std::string(s)) {}
    Json(std::string s) : m_value(std::move(s)) {}
    Json(Array a) : m_value(std::move(a)) {}
    Json(Object o) : m_value(std::move(o)) {}

    static Json object(std::initializer_list<std::pair<std::string, Json>> members = {}) { return Json(Object(members)); }
    static Json array() { return Json(Array{}); }

    // Object: sets a member (replacing one of the same key). Array: appends.
    Json& set(const std::string& key, Json value);
    Json& push(Json value);
    // Object: appends every member of other (an object), replacing those of the same key.
    Json& merge(const Json& other);

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    std::string dump() const;

private:
    void write(std::string& out) const;
    std::variant<std::monostate, bool, double, std::string, Array, Object> m_value;
};

}  // namespace tt
