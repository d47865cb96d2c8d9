#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drev {

// An element of a parsed document; empty when a lookup found nothing. Valid while its document lives.
class XmlNode {
public:
    XmlNode() = default;
    explicit operator bool() const { return raw_ != nullptr; }
    std::string name() const;
    // The attribute's value, or nothing when the element has no such attribute.
    std::optional<std::string> Attribute(std::string_view name) const;
    // The first child element of that name.
    XmlNode Child(std::string_view name) const;
    // All text inside the element, at any depth, in document order.
    std::string InnerText() const;

private:
    friend class XmlDocument;
    explicit XmlNode(void* raw) : raw_(raw) {}
    void* raw_ = nullptr;
};

// An XML document read whole. Entities beyond XML's own five are not expanded, and no outside resource is
// ever fetched.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // False, with the reason in error(), when the text is not one well-formed document: a partial tree that
    // the reader could still build counts as a failure.
    bool Parse(std::string_view text);
    const std::string& error() const { return error_; }

    // The elements a path of child names selects from the document ("games/game"), in document order.
    std::vector<XmlNode> Select(std::string_view path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace drev
