// Turns an XML tree (the language's strings file) into nested dictionaries keyed by element name.
#pragma once
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <optional>
#include <string>

class clsXMLtoDict {
public:
    /// The conversion of `xml`, whose own name is not part of the result: an object with one
    /// entry per child element, keyed by its local name ("Line_append" children are numbered
    /// Line1, Line2, ... per parent; a later equal key replaces an earlier one). A child with
    /// element children is an object again; a leaf gives:
    ///   "*<n>" a number (NaN when not one, 0 when empty), "#<hex>" an unsigned 32-bit value,
    ///   "[a,b]" an array of strings (or of numbers or hex values with "*" or "#" in front),
    ///   otherwise the text with "\n" turned into a line break and then "\s" into a space.
    /// Nothing (logged) when `xml` has no child element or its elements nest deeper than
    /// kMaxNestingDepth (platform/Limits.h) levels below it.
    std::optional<nlohmann::json> Convert(const pugi::xml_node& xml) const;

    /// `text` without white space at its start and end.
    static std::string f_trim(const std::string& text);

private:
    nlohmann::json convertElement(const pugi::xml_node& e) const;
    nlohmann::json convertLeaf(const std::string& text) const;
};
