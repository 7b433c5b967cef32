/*
 * Checks that transitions added to a layer are kept for that layer alone, in the order they were
 * added, and end with it.
 */
#include "platform/ui/LayerTransition.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Layer.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

class LayerTransitionTest : public parlivo::testing::SandboxTest {};

TEST_F(LayerTransitionTest, EachLayerKeepsItsOwnTransitionsInOrderWhileItLives) {
    const auto navigation = Layer::layer();
    const auto other = Layer::layer();
    const LayerTransition pushFromTop{"push", "fromTop", 0.25, "default"};
    const LayerTransition flip{"flip", "fromRight", 0.75, "easeInEaseOut"};
    addLayerTransition(*navigation, pushFromTop);
    addLayerTransition(*navigation, flip);
    EXPECT_EQ(layerTransitions(*navigation), (std::vector<LayerTransition>{pushFromTop, flip}));
    EXPECT_TRUE(layerTransitions(*other).empty());

    // Many short-lived layers: none inherits a dead one's record, whatever its address.
    for (int i = 0; i < 50; ++i) {
        // Each layer dies at the end of its turn, so a later one may get the same address. The
        // check for an empty record has to come before the add, or it would find this turn's own
        // entry.
        auto passing = Layer::layer();
        EXPECT_TRUE(layerTransitions(*passing).empty());
        addLayerTransition(*passing, pushFromTop);
    }
    EXPECT_EQ(layerTransitions(*navigation).size(), 2u);
}

}  // namespace
}  // namespace parlivo::ui
