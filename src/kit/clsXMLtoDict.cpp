// Strings file to nested dictionaries, with the leaf rules for numbers, hex values and arrays.
#include "kit/clsXMLtoDict.h"

#include "core/App.h"
#include "kit/NumberText.h"
#include "platform/XmlNesting.h"

namespace {
// Walks an XML tree depth first and builds a JSON object from it. Convert checks the input,
// convertElement calls itself for each child element, and a node without child elements goes
// through leafText to convertLeaf, which picks the value's type from its first characters. No
// state is kept between calls, so one converter can serve several trees.
bool hasChildElement(const pugi::xml_node& e) {
    for (auto c : e.children())
        if (c.type() == pugi::node_element) return true;
    return false;
}

// Cuts at the first colon only: "a:b" gives "b", and "a:b:c" gives "b:c".
std::string localName(const char* name) {
    std::string s(name);
    size_t colon = s.find(':');
    return colon == std::string::npos ? s : s.substr(colon + 1);
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // Stepping past the inserted text keeps a replacement from being searched again.
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
}

// The element's text as the app-wide reader gives it: comments and instructions left out, blanks
// at both ends dropped.
std::string leafText(const pugi::xml_node& e) {
    std::string s;
    // Pieces split by a comment are joined with nothing between them: "a", comment, "b" gives
    // "ab".
    for (auto c : e.children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t end = s.find_last_not_of(" \t\r\n");
    return s.substr(b, end - b + 1);
}
}  // namespace

std::string clsXMLtoDict::f_trim(const std::string& text) { return std::string(NumberText::trim(text)); }

std::optional<nlohmann::json> clsXMLtoDict::Convert(const pugi::xml_node& xml) const {
    // A null node is tested first, and the log line falls back to an empty name for it.
    if (!xml || !hasChildElement(xml)) {
        App::Log(std::string("clsXMLtoDict: element '") + (xml ? xml.name() : "") +
                 "' has no child elements, nothing converted");
        return std::nullopt;
    }
    // The conversion recurses once per level: a deeper tree would run it out of stack.
    if (pb::xmlNestingDepth(xml) > pb::kMaxNestingDepth) {
        App::Log(std::string("clsXMLtoDict: element '") + xml.name() + "' nests deeper than " +
                 std::to_string(pb::kMaxNestingDepth) + " levels, nothing converted");
        return std::nullopt;
    }
    return convertElement(xml);
}

nlohmann::json clsXMLtoDict::convertElement(const pugi::xml_node& e) const {
    if (!hasChildElement(e)) return convertLeaf(leafText(e));
    nlohmann::json dict = nlohmann::json::object();
    int appendCount = 0;  // shared by every "_append" child of this element
    static const std::string kAppend = "_append";
    // Text standing beside child elements is dropped, since only element nodes are converted.
    for (auto child : e.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string key = localName(child.name());
        if (key.size() >= kAppend.size() && key.compare(key.size() - kAppend.size(), kAppend.size(), kAppend) == 0) {
            // The count runs across different names: A_append followed by B_append gives A1 and
            // B2, not A1 and B1.
            ++appendCount;
            key.replace(key.find(kAppend), kAppend.size(), std::to_string(appendCount));
        }
        dict[key] = convertElement(child);
    }
    return dict;
}

nlohmann::json clsXMLtoDict::convertLeaf(const std::string& text) const {
    std::string t = text;
    bool number = false, hex = false;
    // The marks are read in this order, one of each at most. With "*#5" both are removed and the
    // number rule wins, because it is tested first below.
    if (!t.empty() && t[0] == '*') {
        number = true;
        t.erase(0, 1);
    }
    if (!t.empty() && t[0] == '#') {
        hex = true;
        t.erase(0, 1);
    }
    auto numberOf = [](const std::string& s) { return NumberText::toNumber(s); };
    auto hexOf = [](const std::string& s) { return NumberText::hexToUint(NumberText::trim(s)); };

    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
        std::string rest = t.substr(1, t.size() - 2);
        nlohmann::json array = nlohmann::json::array();
        size_t start = 0;
        // Runs once more than there are commas, so "[]" gives one empty string and "[a,]" gives
        // "a" and an empty string. "#[ff,10]" gives 255 and 16.
        while (true) {
            size_t comma = rest.find(',', start);
            std::string part = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (number) array.push_back(numberOf(part));
            else if (hex) array.push_back(hexOf(part));
            else array.push_back(part);  // kept exactly as written
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return array;
    }
    if (number) return numberOf(t);
    if (hex) return hexOf(t);
    // Only plain text reaches this point, so array parts keep their escapes unreplaced.
    replaceAll(t, "\\n", "\n");
    replaceAll(t, "\\s", " ");
    return t;
}
