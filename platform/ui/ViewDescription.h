#pragma once

#include <string>
#include <vector>

namespace parlivo::ui {

// What a view shows of itself beyond its kind and frame, for the text snapshot and for the
// driver's "find by text": the texts a person reads on it (a label's text, a button's
// current title, a field's text or its placeholder when empty) and short state words
// ("selected", "disabled", "on", "badge=3", "page=2/5").
struct ViewDescription {
    std::vector<std::string> texts;
    std::vector<std::string> states;
};

}  // namespace parlivo::ui
