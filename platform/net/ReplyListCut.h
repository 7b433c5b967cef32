#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace parlivo {

// A reply whose reader needs only the head of one of its lists (a chart that shows the first
// row of a page): the list's elements after the one that is enough are skipped as the text is
// parsed, never built, so the decoded reply costs the memory of that head, however long the
// list the server sent.
struct ReplyListCut {
    // The keys from the top object down to the list ({"data", "records"}).
    std::vector<std::string> path;
    // Asked of each element of the list in order until it answers true; that element is the
    // last one kept. None: the reply is kept whole.
    std::function<bool(const Value& element)> enough;
};

// Parses the JSON text as Value::parse does without exceptions (a discarded value when it is
// not JSON), the list `cut` names cut after its enough element. Everything else of the text,
// keys after the list included, is kept.
Value parseReplyCuttingList(std::string_view text, const ReplyListCut& cut);

}  // namespace parlivo
