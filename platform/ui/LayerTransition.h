#pragma once

#include <string>
#include <vector>

namespace parlivo::ui {

class Layer;

// A transition the platform animates a layer's next change with: a push, a fade or a flip,
// from a side, over a duration. Changes are at once here; the transitions added to a layer are
// kept for tests to read. Main thread only.
struct LayerTransition {
    std::string type;     // "push", "fade", "flip"
    std::string subtype;  // "fromTop", "fromBottom", "fromLeft", "fromRight"; empty for none
    double duration = 0.25;
    std::string timingFunction = "default";  // or "easeInEaseOut", "linear"

    bool operator==(const LayerTransition&) const = default;
};

void addLayerTransition(Layer& layer, LayerTransition transition);
// What was added to the layer, oldest first.
std::vector<LayerTransition> layerTransitions(const Layer& layer);

}  // namespace parlivo::ui
