#pragma once

namespace parlivo {

// What a HUD's panel shows above its texts.
enum class HudMode {
    Indeterminate = 0,             // a spinner
    Determinate = 1,               // the progress (headless: a bar)
    DeterminateHorizontalBar = 2,  // the progress in a bar
    AnnularDeterminate = 3,        // the progress (headless: a bar)
    CustomView = 4,                // the custom view
    Text = 5,                      // only the texts
};

}  // namespace parlivo
