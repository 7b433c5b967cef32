#pragma once

#include <string>

#include "platform/ui/Label.h"

namespace parlivo {

// The pop-ups' "render as HTML": the label's styled text becomes the HTML import of `html`
// in the label's font.
void renderHtml(ui::Label& label, const std::string& html);

}  // namespace parlivo
