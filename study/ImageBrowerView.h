#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/ScrollView.h"
#include "study/ImageShowView.h"
#include "study/PagePictures.h"

namespace parlivo {

class BookStudyViewModel;

// Told about every page change of the page browser.
class ImageBrowerViewDelegate {
  public:
    virtual ~ImageBrowerViewDelegate() = default;
    virtual void browerViewSelectedAtIndex(std::int32_t position) = 0;
};

// The horizontally paging browser of the study screen: three page views (previous, current,
// next) side by side; after every swipe the pictures move along and the browser scrolls back to
// the middle, so any number of pages is browsed with three views. The ends wrap around. For
// the page in the centre it sets the view model's page state, hands the page's lists to the
// centre view and shows the menu layer and the layer of the current mode.
class ImageBrowerView : public ui::ScrollView, public ui::ScrollViewDelegate {
  public:
    ImageBrowerView(const ui::Rect& frame, std::shared_ptr<BookStudyViewModel> model, std::int64_t index);
    // initWithFrame:withSourceData:withIndex:
    static std::shared_ptr<ImageBrowerView> create(const ui::Rect& frame,
                                                   std::shared_ptr<BookStudyViewModel> model,
                                                   std::int64_t index) {
        return ui::make<ImageBrowerView>(frame, std::move(model), index);
    }
    std::string kindName() const override { return "ImageBrowerView"; }

    // Shows the position and resets the centre page's zoom to 1; −1 and the page count wrap
    // around, any other position outside the pages changes nothing.
    void displayPageCurIndex(std::int64_t position);
    // Shows the position: −1 and the page count wrap around, any other position outside the
    // pages keeps the current one; the delegate is told the position shown.
    void setCurIndex(std::int64_t position);
    std::int64_t curIndex() const { return curIndex_; }
    std::shared_ptr<ImageShowView> getDisplayCenterView() const { return center_; }
    double scale() const { return scale_; }
    int type() const { return type_; }
    // The layer mode of the centre page (0 click-read, 1 translation, 2 words, 3 grammar); the
    // layers change with the next page or through the calls below.
    void selectLayerType(int type) { type_ = type; }

    std::shared_ptr<ImageBrowerViewDelegate> imageBrowerViewDelegate() const { return delegate_.lock(); }
    void setImageBrowerViewDelegate(std::weak_ptr<ImageBrowerViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void showReadLayer();
    void showMenusLayer();
    void showTranslateLayer();
    void showWordLayer();
    void showLanguageLayer();
    void dismissReadLayer();
    void dismissMenusLayer();
    void dismissTranslateLayer();
    void dismissWordLayer();
    void dismissLanguageLayer();

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  protected:
    void setUp() override;

  private:
    // The picture of an entry of the page list; "login_password" when it cannot be read.
    static ui::ImagePtr pictureAt(const std::string& path);
    void fill(std::int64_t position);

    std::shared_ptr<ImageShowView> left_;
    std::shared_ptr<ImageShowView> center_;
    std::shared_ptr<ImageShowView> right_;
    double scale_ = 0;
    std::weak_ptr<ImageBrowerViewDelegate> delegate_;
    int type_ = 0;
    std::int64_t curIndex_ = 0;
    std::int64_t initialIndex_;
    std::shared_ptr<const PagePictures> imgSource_;
    std::weak_ptr<BookStudyViewModel> modelBookStudy_;
};

}  // namespace parlivo
