#include "content_loader_yaml.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <istream>
#include <streambuf>

namespace tt::content {

std::string_view YamlDocument::Node::scalar() const {
    if (kind() != Kind::Scalar) return {};
    const Entry& e = m_doc->m_nodes[m_index];
    return std::string_view(m_doc->m_text).substr(e.first, e.count);
}

std::size_t YamlDocument::Node::size() const {
    const Kind k = kind();
    return k == Kind::Sequence || k == Kind::Map ? m_doc->m_nodes[m_index].count : 0;
}

YamlDocument::Node YamlDocument::Node::child(std::size_t i) const {
    const Entry& e = m_doc->m_nodes[m_index];
    return Node(m_doc, m_doc->m_children[e.first + i]);
}

namespace {

// The text as the parser's input, handed out no further than maxAhead bytes past the last node
// the parser produced. The parser's scanner holds every token it has read but not yet resolved
// (an opening bracket may start a key until its close is seen), so reading far ahead of the nodes
// costs far more memory than the text; cut off, the parse ends early and is refused. Blank lines
// and lines that start with # are not counted: they hold no token in any context (they are a
// comment, or part of a scalar's text).
class TextBuffer : public std::streambuf {
public:
    static constexpr std::size_t kChunk = 4096;

    TextBuffer(const std::string& text, std::size_t maxAhead) : m_text(text), m_maxAhead(maxAhead) {
        m_countedBefore.reserve(text.size() / kChunk + 2);
    }

    void nodeAt(std::size_t pos) { m_lastNode = std::max(m_lastNode, pos / kChunk); }
    bool cut() const { return m_cut; }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        const std::size_t from = m_countedBefore.size() * kChunk;
        if (from >= m_text.size()) return traits_type::eof();
        if (m_lastNode < m_countedBefore.size() && m_counted - m_countedBefore[m_lastNode] > m_maxAhead) {
            m_cut = true;
            return traits_type::eof();
        }
        const std::size_t n = std::min(kChunk, m_text.size() - from);
        m_countedBefore.push_back(m_counted);
        count(std::string_view(m_text).substr(from, n));
        char* at = const_cast<char*>(m_text.data()) + from;  // read only
        setg(at, at, at + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    void count(std::string_view chunk) {
        for (char c : chunk) {
            if (c == '\n' || c == '\r') {
                if (m_line == Line::Counted) ++m_counted;
                m_line = Line::Start;
                m_blanks = 0;
            } else if (m_line == Line::Start) {
                if (c == ' ' || c == '\t') {
                    ++m_blanks;
                } else if (c == '#') {
                    m_line = Line::Comment;
                } else {
                    m_line = Line::Counted;
                    m_counted += m_blanks + 1;
                }
            } else if (m_line == Line::Counted) {
                ++m_counted;
            }
        }
    }

    enum class Line { Start, Comment, Counted };
    const std::string& m_text;
    std::size_t m_maxAhead;
    std::vector<std::size_t> m_countedBefore;  // counted bytes before each chunk handed out
    std::size_t m_counted = 0;
    std::size_t m_lastNode = 0;  // chunk of the last node
    Line m_line = Line::Start;
    std::size_t m_blanks = 0;
    bool m_cut = false;
};

// Ends a parse from inside the parser's callbacks.
struct Refusal {
    int line;
    std::string what;
    bool overBudget;
};

}  // namespace

// Builds the compact tree from the parser's events. The depth of nesting is counted here, on the
// parsed nodes, so that no way of writing the text (flow or block, quoted or plain) gets past it.
class Builder : public YAML::EventHandler {
public:
    Builder(YamlDocument& doc, const YamlDocument::Limits& limits, TextBuffer& input)
        : m_doc(doc), m_limits(limits), m_input(input) {}

    std::uint32_t lastLine() const { return m_lastLine; }  // of the last node given

    void flush() {
        if (m_limits.nodes && m_unreported) m_limits.nodes->fetch_add(m_unreported);
        m_unreported = 0;
    }

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        // A missing value sits on its key's line, not on the line where the parser noticed it.
        std::uint32_t line = lineOf(mark);
        if (!m_open.empty() && m_open.back().isMap && pending().size() % 2 == 1)
            line = m_doc.m_nodes[pending().back()].line;
        add(YamlDocument::Kind::Null, line, anchor);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        if (anchor == 0 || anchor >= m_anchors.size() || m_anchors[anchor] == kUnfinished)
            throw Refusal{static_cast<int>(lineOf(mark)), "an alias names a list or map that holds it",
                          false};
        count(lineOf(mark));
        attach(m_anchors[anchor]);
    }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                  const std::string& value) override {
        const std::uint32_t index = add(YamlDocument::Kind::Scalar, lineOf(mark), anchor);
        auto& e = m_doc.m_nodes[index];
        e.first = static_cast<std::uint32_t>(m_doc.m_text.size());
        e.count = static_cast<std::uint32_t>(value.size());
        m_doc.m_text += value;
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        open(YamlDocument::Kind::Sequence, mark, anchor);
    }
    void OnSequenceEnd() override { close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        open(YamlDocument::Kind::Map, mark, anchor);
    }
    void OnMapEnd() override { close(); }

private:
    static constexpr std::uint32_t kUnfinished = 0xFFFFFFFFu;
    struct Open {
        std::uint32_t node;
        bool isMap;
        YAML::anchor_t anchor;
    };

    std::uint32_t lineOf(const YAML::Mark& mark) {
        if (mark.pos >= 0) m_input.nodeAt(static_cast<std::size_t>(mark.pos));
        if (mark.line >= 0) m_lastLine = static_cast<std::uint32_t>(mark.line) + 1;
        return mark.line >= 0 ? static_cast<std::uint32_t>(mark.line) + 1 : 1;
    }

    std::vector<std::uint32_t>& pending() { return m_pending[m_open.size() - 1]; }

    void count(std::uint32_t line) {
        ++m_seen;
        ++m_unreported;
        std::size_t total = m_seen;
        if (m_limits.nodes) {
            if (m_unreported >= 1024) flush();
            total = m_limits.nodes->load(std::memory_order_relaxed) + m_unreported;
        }
        if (total > m_limits.maxNodes)
            throw Refusal{static_cast<int>(line),
                          "the content holds more than " + std::to_string(m_limits.maxNodes) +
                              " lists, maps and values in all",
                          true};
    }

    void attach(std::uint32_t index) {
        if (!m_open.empty()) pending().push_back(index);
    }

    std::uint32_t add(YamlDocument::Kind kind, std::uint32_t line, YAML::anchor_t anchor) {
        count(line);
        const auto index = static_cast<std::uint32_t>(m_doc.m_nodes.size());
        m_doc.m_nodes.push_back({kind, line, 0, 0});
        if (anchor != 0) setAnchor(anchor, index);
        attach(index);
        return index;
    }

    void setAnchor(YAML::anchor_t anchor, std::uint32_t index) {
        if (anchor >= m_anchors.size()) m_anchors.resize(anchor + 1, kUnfinished);
        m_anchors[anchor] = index;
    }

    void open(YamlDocument::Kind kind, const YAML::Mark& mark, YAML::anchor_t anchor) {
        if (static_cast<int>(m_open.size()) >= m_limits.maxDepth)
            throw Refusal{static_cast<int>(lineOf(mark)),
                          "lists or maps nested deeper than " + std::to_string(m_limits.maxDepth) + " levels",
                          false};
        const std::uint32_t index = add(kind, lineOf(mark), 0);
        if (anchor != 0 && anchor >= m_anchors.size()) m_anchors.resize(anchor + 1, kUnfinished);
        m_open.push_back({index, kind == YamlDocument::Kind::Map, anchor});
        if (m_pending.size() < m_open.size()) m_pending.emplace_back();
        pending().clear();
    }

    void close() {
        const Open o = m_open.back();
        auto& kids = pending();
        auto& e = m_doc.m_nodes[o.node];
        e.first = static_cast<std::uint32_t>(m_doc.m_children.size());
        e.count = static_cast<std::uint32_t>(o.isMap ? kids.size() / 2 : kids.size());
        m_doc.m_children.insert(m_doc.m_children.end(), kids.begin(), kids.end());
        kids.clear();
        m_open.pop_back();
        if (o.anchor != 0) setAnchor(o.anchor, o.node);
    }

    YamlDocument& m_doc;
    const YamlDocument::Limits& m_limits;
    TextBuffer& m_input;
    std::vector<Open> m_open;
    std::vector<std::vector<std::uint32_t>> m_pending;  // children of each open collection, by depth
    std::vector<std::uint32_t> m_anchors;               // anchor -> node, kUnfinished while open
    std::uint32_t m_lastLine = 1;
    std::size_t m_seen = 0;        // nodes of this file
    std::size_t m_unreported = 0;  // nodes of this file not yet added to the shared total
};

YamlDocument::Parsed YamlDocument::parse(const std::string& text, const Limits& limits) {
    Parsed r;
    TextBuffer buffer(text, limits.maxReadAhead);
    Builder builder(r.doc, limits, buffer);
    try {
        std::istream in(&buffer);
        YAML::Parser parser(in);
        parser.HandleNextDocument(builder);
    } catch (const Refusal& e) {
        r.errorLine = e.line;
        r.error = e.what;
        r.overBudget = e.overBudget;
    } catch (const YAML::DeepRecursion& e) {
        r.errorLine = e.mark.line >= 0 ? e.mark.line + 1 : 1;
        r.error = "lists or maps nested too deeply";
    } catch (const YAML::Exception& e) {
        r.errorLine = e.mark.line >= 0 ? e.mark.line + 1 : 1;
        r.error = "malformed YAML: " + e.msg;
    }
    builder.flush();
    if (buffer.cut() && !r.overBudget) {
        r.errorLine = static_cast<int>(builder.lastLine());
        r.error = "lists or maps nested too deeply, or one value longer than " +
                  std::to_string(limits.maxReadAhead) + " bytes";
    }
    if (!r.error.empty()) r.doc = YamlDocument();
    return r;
}

}  // namespace tt::content
