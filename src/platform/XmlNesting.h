// How deeply the elements of an XML tree nest, measured without recursion.
#pragma once
#include <pugixml.hpp>

#include "platform/Limits.h"

namespace pb {

/// Levels of elements below `node` (a document's root element is level 1, its children level 2).
/// Counting stops at the first element deeper than `stopAbove`, so the answer is then stopAbove + 1.
int xmlNestingDepth(const pugi::xml_node& node, int stopAbove = kMaxNestingDepth);

/// Whether the elements below `node` nest no deeper than kMaxNestingDepth.
inline bool xmlNestingAllowed(const pugi::xml_node& node) {
    return xmlNestingDepth(node) <= kMaxNestingDepth;
}

}  // namespace pb
