// Element nesting depth through pugixml's tree walker, which iterates instead of recursing.
#include "platform/XmlNesting.h"

#include <algorithm>

namespace pb {

int xmlNestingDepth(const pugi::xml_node& node, int stopAbove) {
    struct Walker : pugi::xml_tree_walker {
        int stopAbove = 0, deepest = 0;
        bool for_each(pugi::xml_node& n) override {
            if (n.type() == pugi::node_element) deepest = std::max(deepest, depth() + 1);
            return deepest <= stopAbove;
        }
    } walker;
    walker.stopAbove = stopAbove;
    pugi::xml_node start = node;
    start.traverse(walker);
    return walker.deepest;
}

}  // namespace pb
