#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "study/HotSpotLayers.h"
#include "study/MenuLayer.h"

namespace parlivo {

class BookStudyViewModel;

// One page picture of the study screen, zoomable from 1 to 2 by pinching and by a double tap,
// carrying the page's layers on its image view (so their buttons zoom with the picture). The
// page browser gives it its picture, the page factor and, for the centre page, the lists.
//
// Every time a layer is shown it gets the factor and the fit rectangle of the picture shown
// now, so a page whose picture could not be read misplaces nothing on later pages. A page
// without a picture (or with an empty one) has an empty fit rectangle, and its layers add no
// buttons.
class ImageShowView : public ui::ScrollView, public ui::ScrollViewDelegate {
  public:
    explicit ImageShowView(const ui::Rect& frame);
    std::string kindName() const override { return "ImageShowView"; }

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const ui::Rect& imageFitRect() const { return imageFitRect_; }
    void setImage(ui::ImagePtr image);
    // Where aspect fit draws the picture in the image view; empty without a picture.
    ui::Rect rectThatFits() const;

    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    std::shared_ptr<BookStudyViewModel> modelBookStudy() const { return modelBookStudy_.lock(); }
    void setModelBookStudy(std::weak_ptr<BookStudyViewModel> model) { modelBookStudy_ = std::move(model); }

    std::optional<std::vector<std::shared_ptr<ModelClickRead>>> arrListenBlocks;
    MenuLayer::Menus arrMenus;
    std::optional<std::vector<std::shared_ptr<ModelTranslate>>> arrTranslates;
    std::optional<std::vector<std::shared_ptr<ModelTranslate>>> arrLanguage;
    std::optional<std::vector<std::shared_ptr<ModelWord>>> arrWords;
    // Clears the five lists (none).
    void clearLists();

    void addListenLayer();
    void addMenuLayer();
    void addTranslateLayer();
    void addLanguageLayer();
    void addWordLayer();
    void dismissListenLayer();
    void dismissMenuLayer();
    void dismissTranslateLayer();
    void dismissLanguageLayer();
    void dismissWordLayer();

    const std::shared_ptr<ListenLayer>& listenLayer() const { return listenLayer_; }
    const std::shared_ptr<MenuLayer>& menuLayer() const { return menuLayer_; }
    const std::shared_ptr<TranslateLayer>& translateLayer() const { return translateLayer_; }
    const std::shared_ptr<LanguageLayer>& languageLayer() const { return languageLayer_; }
    const std::shared_ptr<WordLayer>& wordLayer() const { return wordLayer_; }

    // The image view; posts "notif_hide_popView" every time it is asked (whenever a zoom happens).
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;

  protected:
    void setUp() override;

  private:
    void doubleTapClick(const ui::GestureRecognizer& recognizer);
    // Creates the layer on first need (a list to show), then rebuilds its buttons for the
    // current picture and list; `handOver` gives it the list.
    template <class Layer, class List, class HandOver>
    void showLayer(std::shared_ptr<Layer>& layer, const List& list, HandOver handOver);
    static void dismiss(const std::shared_ptr<PageLayer>& layer);

    std::shared_ptr<ui::ImageView> imageView_;
    ui::Rect imageFitRect_;
    std::weak_ptr<BookStudyViewModel> modelBookStudy_;
    std::shared_ptr<ListenLayer> listenLayer_;
    std::shared_ptr<MenuLayer> menuLayer_;
    std::shared_ptr<TranslateLayer> translateLayer_;
    std::shared_ptr<LanguageLayer> languageLayer_;
    std::shared_ptr<WordLayer> wordLayer_;
    double scale_ = 0;
};

}  // namespace parlivo
