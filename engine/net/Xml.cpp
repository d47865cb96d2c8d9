/*
 * Parses XML text with pugixml and gives out light node handles for reading it. Parse fills the
 * tree and accepts it only with one root element, Select finds the starting nodes, and Child,
 * Attribute and InnerText read on from there. A handle is a bare pointer into the tree, so a new
 * Parse on the same document ends its validity too. Lookups on an empty handle give empty results,
 * so they can be chained and checked once at the end.
 */
#include "engine/net/Xml.h"

#include <pugixml.hpp>

namespace drev {

namespace {
pugi::xml_node Node(void* raw) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(raw)); }
}  // namespace

struct XmlDocument::Impl {
    pugi::xml_document doc;
    bool parsed = false;
};

std::string XmlNode::name() const { return raw_ ? Node(raw_).name() : ""; }

std::optional<std::string> XmlNode::Attribute(std::string_view name) const {
    if (!raw_) return std::nullopt;
    for (pugi::xml_attribute a : Node(raw_).attributes())
        if (name == a.name()) return std::string(a.value());
    return std::nullopt;
}

XmlNode XmlNode::Child(std::string_view name) const {
    if (!raw_) return {};
    for (pugi::xml_node c : Node(raw_).children())
        if (c.type() == pugi::node_element && name == c.name()) return XmlNode(c.internal_object());
    return {};
}

std::string XmlNode::InnerText() const {
    std::string out;
    if (!raw_) return out;
    // Walked without recursion: a feed may nest deeply.
    pugi::xml_node root = Node(raw_);
    pugi::xml_node n = root.first_child();
    // Goes down first, then to the next sibling, else climbs until an ancestor has one. For
    // <a>x<b>y</b>z</a> it visits x, b, y and z, and gives "xyz". Comparing with root stops the
    // climb there, before it could stray into the root's own siblings.
    while (n && n != root) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != root && !n.next_sibling()) n = n.parent();
        if (n != root) n = n.next_sibling();
    }
    return out;
}

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;
// The tree sits behind impl_ and keeps its address, so nodes taken before a move stay valid under
// the new owner. The moved-from document has no Impl and must be assigned to before it is used
// again.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::Parse(std::string_view text) {
    // Cleared first, so that after a failed Parse Select returns nothing.
    impl_->parsed = false;
    error_.clear();
    pugi::xml_parse_result r = impl_->doc.load_buffer(text.data(), text.size(),
                                                      pugi::parse_default | pugi::parse_fragment, pugi::encoding_auto);
    if (r.status != pugi::status_ok) {
        error_ = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        impl_->doc.reset();
        return false;
    }
    // Read as a fragment so that stray text at the top stays visible; a document has exactly one root element
    // and nothing but markup around it.
    int elements = 0;
    for (pugi::xml_node c : impl_->doc.children()) {
        if (c.type() == pugi::node_element) ++elements;
        else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            error_ = "text outside the root element";
            impl_->doc.reset();
            return false;
        }
    }
    if (elements != 1) {
        error_ = elements == 0 ? "no root element" : "more than one root element";
        impl_->doc.reset();
        return false;
    }
    impl_->parsed = true;
    return true;
}

std::vector<XmlNode> XmlDocument::Select(std::string_view path) const {
    std::vector<XmlNode> out;
    if (!impl_->parsed) return out;
    // pugixml wants a null-terminated query, which a string_view does not promise.
    std::string query(path);
    pugi::xpath_node_set set = impl_->doc.select_nodes(query.c_str());
    set.sort();  // document order
    out.reserve(set.size());
    // An XPath query may also select attributes; their node() is empty and they are left out.
    for (const pugi::xpath_node& n : set)
        if (n.node()) out.push_back(XmlNode(n.node().internal_object()));
    return out;
}

}  // namespace drev
