/*
 * Looks up children and attributes in parsed markup dictionaries. The lookups go through one
 * helper that turns a null node, a node that is no dictionary and a missing name into null, so
 * calls can be chained without checks in between. The element functions return pointers into the
 * caller's tree, which must outlive them unchanged; the text functions return strings of their
 * own.
 */
#include "foundation/text/MarkupNodes.h"

#include "foundation/text/NSDictionarysafeObjectForKeyValue.h"

namespace parlivo::markup {
namespace {

const Value* entry(const Value* node, std::string_view name) {
    if (node == nullptr || !node->is_object()) {
        return nullptr;
    }
    const auto found = node->find(name);
    return found == node->end() ? nullptr : &*found;
}

}  // namespace

std::vector<const Value*> elements(const Value* node, std::string_view name) {
    std::vector<const Value*> result;
    const Value* value = entry(node, name);
    if (value == nullptr) {
        return result;
    }
    if (value->is_object()) {
        result.push_back(value);
    } else if (value->is_array()) {
        for (const auto& item : *value) {
            if (item.is_object()) {
                result.push_back(&item);
            }
        }
    }
    return result;
}

const Value* element(const Value* node, std::string_view name) {
    const Value* value = entry(node, name);
    if (value == nullptr) {
        return nullptr;
    }
    if (value->is_object()) {
        return value;
    }
    if (value->is_array()) {
        for (const auto& item : *value) {
            if (item.is_object()) {
                return &item;
            }
        }
    }
    return nullptr;
}

// Takes the first match at every level and does not go back to try a later sibling. Once a level
// is missing, null carries through the remaining names; an empty list returns the node itself.
const Value* elementPath(const Value* node, std::initializer_list<std::string_view> names) {
    for (const auto name : names) {
        node = element(node, name);
    }
    return node;
}

std::optional<std::string> attribute(const Value* node, std::string_view name) {
    const Value* value = entry(node, name);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::string safeText(const Value* node, std::string_view name) {
    return node == nullptr ? std::string()
                           : NSDictionarysafeObjectForKeyValue::safeObjectForKey(*node, std::string(name));
}

// A missing child gives a null node, which safeText turns into the empty text.
std::string childText(const Value* node, std::string_view name) {
    return safeText(element(node, name), "text");
}

}  // namespace parlivo::markup
