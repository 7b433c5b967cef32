#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

// Reading the dictionaries that MarkupDictParser makes. Under a child's name a node holds one
// dictionary, a list of them once the name repeats, or the text of an attribute of the same
// name (first in the list when a child shares it): every helper here takes all three forms.
namespace parlivo::markup {

// The child elements under `name` in document order: the one dictionary, or the dictionaries
// of the list; texts are skipped. Empty when `node` is null or not a dictionary.
std::vector<const Value*> elements(const Value* node, std::string_view name);
// The first child element under `name`, or null.
const Value* element(const Value* node, std::string_view name);
// Follows first child elements from `node` by name ("page" > "background"), or null.
const Value* elementPath(const Value* node, std::initializer_list<std::string_view> names);

// The attribute as it is: none when the node has no text under the name.
std::optional<std::string> attribute(const Value* node, std::string_view name);
// The value read safely: a missing or null value is the empty text (null node included).
std::string safeText(const Value* node, std::string_view name);
// The "text" of the child element under `name`, read safely (the value of elements such as
// <totalpages>12</totalpages>).
std::string childText(const Value* node, std::string_view name);

}  // namespace parlivo::markup
