#include "platform/ui/LayerTransition.h"

#include <map>
#include <memory>

#include "platform/core/SingleInstance.h"
#include "platform/ui/Layer.h"

namespace parlivo::ui {

namespace {

// Held by the layers' weak references, so a layer that dies takes its record with it (a new
// layer at the same address starts with none).
struct Transitions {
    std::map<std::weak_ptr<const Layer>, std::vector<LayerTransition>, std::owner_less<>> byLayer;

    void forgetDeadLayers() {
        std::erase_if(byLayer, [](const auto& entry) { return entry.first.expired(); });
    }
};

Transitions& transitions() {
    return *SingleInstance<Transitions>::get([] { return std::make_shared<Transitions>(); });
}

}  // namespace

void addLayerTransition(Layer& layer, LayerTransition transition) {
    auto& all = transitions();
    all.forgetDeadLayers();
    all.byLayer[layer.weak_from_this()].push_back(std::move(transition));
}

std::vector<LayerTransition> layerTransitions(const Layer& layer) {
    auto& all = transitions();
    const auto found = all.byLayer.find(layer.weak_from_this());
    return found == all.byLayer.end() ? std::vector<LayerTransition>{} : found->second;
}

}  // namespace parlivo::ui
