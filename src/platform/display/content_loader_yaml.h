#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tt::content {

// One YAML document of a content file as a compact tree: every node is 16 bytes and the text of
// every scalar lies in one buffer, so that a document takes a small multiple of its file's size.
// The tree is built from the parser's events; an alias names the node of its anchor.
class YamlDocument {
public:
    enum class Kind : std::uint8_t { Null, Scalar, Sequence, Map };

    // A node of the document, by value; valid while the document lives.
    class Node {
    public:
        Node() = default;
        Kind kind() const { return m_doc ? m_doc->m_nodes[m_index].kind : Kind::Null; }
        bool isNull() const { return kind() == Kind::Null; }
        bool isScalar() const { return kind() == Kind::Scalar; }
        bool isSequence() const { return kind() == Kind::Sequence; }
        bool isMap() const { return kind() == Kind::Map; }
        int line() const { return m_doc ? static_cast<int>(m_doc->m_nodes[m_index].line) : 0; }  // 1-based
        std::string_view scalar() const;  // empty unless a scalar
        std::size_t size() const;         // elements of a sequence, pairs of a map
        Node element(std::size_t i) const { return child(i); }
        Node key(std::size_t i) const { return child(2 * i); }
        Node value(std::size_t i) const { return child(2 * i + 1); }

    private:
        friend class YamlDocument;
        Node(const YamlDocument* doc, std::uint32_t index) : m_doc(doc), m_index(index) {}
        Node child(std::size_t i) const;
        const YamlDocument* m_doc = nullptr;
        std::uint32_t m_index = 0;
    };

    // What parsing may use: nesting depth, and parsed nodes counted in a total shared by the
    // files of one load (read side by side).
    struct Limits {
        int maxDepth = 64;
        std::size_t maxNodes = 2000000;
        std::size_t maxReadAhead = 64u << 10;       // bytes the parser may read past the last node it gave
        std::atomic<std::size_t>* nodes = nullptr;  // running total of all files; may be null
    };

    // The first document of text, or the line and reason why there is none. An empty text is a
    // document whose root is null.
    struct Parsed;
    static Parsed parse(const std::string& text, const Limits& limits);

    Node root() const { return m_nodes.empty() ? Node() : Node(this, 0); }

private:
    friend class Builder;
    struct Entry {
        Kind kind = Kind::Null;
        std::uint32_t line = 0;
        std::uint32_t first = 0;  // scalar: offset in m_text; collection: index in m_children
        std::uint32_t count = 0;  // scalar: bytes; sequence: elements; map: pairs
    };
    std::vector<Entry> m_nodes;
    std::vector<std::uint32_t> m_children;  // a map's children are key, value, key, value ...
    std::string m_text;
};

struct YamlDocument::Parsed {
    YamlDocument doc;
    int errorLine = 0;
    std::string error;        // empty when the text parsed
    bool overBudget = false;  // the shared node budget ran out: the whole load is refused
};

}  // namespace tt::content
