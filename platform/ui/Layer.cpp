/*
 * Maintains a tree of layers in which a parent owns its sublayers and each child points back
 * weakly, so ownership forms no cycle. Adding is inserting at the end, and insertion first
 * detaches the layer from its old parent.
 */
#include "platform/ui/Layer.h"

#include <algorithm>

namespace parlivo::ui {

std::shared_ptr<Layer> Layer::layer() {
    return std::shared_ptr<Layer>(new Layer());
}

Layer::~Layer() = default;

bool Layer::isAncestorOrSelf(const Layer* layer) const {
    for (auto current = shared_from_this(); current; current = current->superlayer()) {
        if (current.get() == layer) {
            return true;
        }
    }
    return false;
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) {
    insertSublayer_atIndex(layer, sublayers_.size());
}

void Layer::insertSublayer_atIndex(const std::shared_ptr<Layer>& layer, std::size_t index) {
    // Inserting the layer itself or one of its ancestors would close a loop in the tree, so it is
    // ignored.
    if (!layer || isAncestorOrSelf(layer.get())) {
        return;
    }
    const auto keepAlive = layer;
    layer->removeFromSuperlayer();
    // Clamped after the removal, because moving a layer within one parent shortens the list: with
    // three sublayers, index 3 becomes 2.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
    layer->superlayer_ = weak_from_this();
}

void Layer::removeFromSuperlayer() {
    const auto parent = superlayer_.lock();
    superlayer_.reset();
    if (!parent) {
        return;
    }
    std::erase_if(parent->sublayers_,
                  [this](const std::shared_ptr<Layer>& layer) { return layer.get() == this; });
}

}  // namespace parlivo::ui
