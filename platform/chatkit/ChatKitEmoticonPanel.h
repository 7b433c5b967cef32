#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace parlivo {

// One of the kit's default emoticons: the text it puts into the input and its picture.
struct ChatKitEmoticon {
    std::string text;
    std::string imageName;
};

// The input bar's emoticon panel: a page of the default emoticons, then a page per sticker
// catalog of the kit's resource bundle, chosen by the tabs along its bottom ("默认", then each
// catalog's name). An emoticon goes to `onSelectEmoticon` (its text), a sticker to
// `onSelectChartlet` (its id and catalog).
class ChatKitEmoticonPanel : public ui::View {
  public:
    static constexpr double kPanelHeight = 216;
    static constexpr const char* kDefaultTabTitle = "默认";

    using View::View;
    std::string kindName() const override { return "ChatKitEmoticonPanel"; }

    static const std::vector<ChatKitEmoticon>& defaultEmoticons();

    void setOnSelectEmoticon(std::function<void(const std::string& text)> action) {
        onSelectEmoticon_ = std::move(action);
    }
    void setOnSelectChartlet(
        std::function<void(const std::string& chartletId, const std::string& catalog)> action) {
        onSelectChartlet_ = std::move(action);
    }
    // The catalogs offered beside the default emoticons.
    const std::vector<std::string>& catalogs() const { return catalogs_; }
    // Offers the default emoticons only, without the catalogs' tabs.
    void hideChartlets();

  protected:
    void setUp() override;
    void layoutSubviews() override;

  private:
    // 0: the default emoticons; n: the n-th catalog.
    void showPage(std::size_t page);
    std::shared_ptr<ui::Button> makeItem(const std::string& identifier, ui::ImagePtr image,
                                         std::function<void()> action);

    std::vector<std::string> catalogs_;
    std::shared_ptr<ui::ScrollView> itemsView_;
    std::vector<std::shared_ptr<ui::Button>> tabs_;
    std::size_t page_ = 0;
    std::function<void(const std::string&)> onSelectEmoticon_;
    std::function<void(const std::string&, const std::string&)> onSelectChartlet_;
};

}  // namespace parlivo
