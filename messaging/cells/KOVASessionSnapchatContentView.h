#pragma once

#include <memory>
#include <string>

#include "platform/chatkit/ChatKitMessageContentView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"

namespace parlivo {

// The events of a burn-after-reading picture: held down (open it) and let go (close it). The
// event's data is the content view, as a std::shared_ptr<ui::View>.
inline constexpr const char* ZYNDemoEventNameOpenSnapPicture = "ZYNDemoEventNameOpenSnapPicture";
inline constexpr const char* ZYNDemoEventNameCloseSnapPicture = "ZYNDemoEventNameCloseSnapPicture";

// A burn-after-reading picture: its cover with "按住查看" beside it until it is viewed. A long
// press opens it (a received one, or an outgoing one the service holds); lifting the finger,
// inside or outside, closes what the press opened.
class KOVASessionSnapchatContentView : public ChatKitMessageContentView {
  public:
    using ChatKitMessageContentView::ChatKitMessageContentView;
    std::string kindName() const override { return "KOVASessionSnapchatContentView"; }

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::LongPressGestureRecognizer>& longpressGesture() const {
        return longpressGesture_;
    }

    void initSessionMessageContentView() override;
    void refresh(const std::shared_ptr<ChatKitMessageModel>& model) override;
    void onTouchUpInside() override;
    void onTouchUpOutside() override;

    void onLongPressDown(ui::GestureRecognizer& recognizer);
    void goOpen();
    void goClose();

  protected:
    void layoutSubviews() override;

  private:
    // Closes the picture when one is open from here.
    void closeIfOpen();

    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longpressGesture_;
};

}  // namespace parlivo
