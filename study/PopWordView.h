#pragma once

#include <memory>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "study/ModelWordNode.h"

namespace parlivo {

// The card of one new word over the study screen: headword and pronunciation button, entry
// and frequency, definitions, picture and examples, as tall as its content up to a cap and
// centred in the region it was given. While it is on screen, time of the kind "word" counts.
// It holds its word weakly: the page's hot spot owns the node.
class PopWordView : public ui::View {
  public:
    using ui::View::View;
    std::string kindName() const override { return "PopWordView"; }

    std::shared_ptr<ModelWordNode> model() const { return model_.lock(); }
    void setModel(std::weak_ptr<ModelWordNode> model) { model_ = std::move(model); }
    const std::shared_ptr<ui::ScrollView>& scrollContent() const { return scrollContent_; }

    // Builds the card from the word, once, before it is added.
    void layoutView();
    // Posts the word's recording for the study screen to play; nothing once the word has gone.
    void btnVoiceAction();
    void didMoveToSuperview() override;

  private:
    // Adds the definitions from `y` on and returns the position below them.
    double layoutDefinitions(const ModelWordNode& node, double y, double width);

    std::weak_ptr<ModelWordNode> model_;
    std::shared_ptr<ui::ScrollView> scrollContent_;
};

}  // namespace parlivo
