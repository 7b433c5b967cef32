#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace parlivo {

// A round head picture in a grey ring, loaded from an address; the default head stays while it
// loads, and for good when the address is missing or no picture comes.
class ClassUserPor : public ui::View {
  public:
    using View::View;
    std::string kindName() const override { return "ClassUserPor"; }

    static std::shared_ptr<ClassUserPor> initWithFrame_withPorUrl(const ui::Rect& frame,
                                                                  const std::string& url);

    const std::string& userPorUrl() const { return userPorUrl_; }
    // Starts a new load into the same image view.
    void setUserPorUrl(const std::string& url);
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    void setImageView(std::shared_ptr<ui::ImageView> view) { imageView_ = std::move(view); }

  private:
    std::string userPorUrl_;
    std::shared_ptr<ui::ImageView> imageView_;
};

}  // namespace parlivo
