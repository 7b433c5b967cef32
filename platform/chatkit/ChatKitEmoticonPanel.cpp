/*
 * Shows one page of emoticons or stickers as a scrolling grid of buttons, with tabs below to
 * change the page. setUp builds the tabs and opens page 0; showPage swaps the buttons and asks for
 * a layout, and layoutSubviews gives them their places. A tap goes to the handler set for its
 * kind. Tab n belongs to catalogs_[n - 1], so the tabs and the catalogs must change together.
 */
#include "platform/chatkit/ChatKitEmoticonPanel.h"

#include <algorithm>

#include "platform/chatkit/ChatKitChartletCatalog.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace parlivo {

namespace {

constexpr double kEmoticonPanelTabHeight = 36;
constexpr double kEmoticonPanelTabWidth = 64;
// Serves both as the border of the grid and as the gap between its items.
constexpr double kEmoticonPanelMargin = 8;
constexpr double kEmoticonSide = 36;
constexpr double kEmoticonChartletSide = 64;

}  // namespace

// Built once, on the first call, and kept for the run, so references and pointers into the list
// stay valid. The panel shows the entries in this order.
const std::vector<ChatKitEmoticon>& ChatKitEmoticonPanel::defaultEmoticons() {
    static const std::vector<ChatKitEmoticon> emoticons{
        {"[微笑]", ui::bundleImageName("emoji_00")}, {"[大笑]", ui::bundleImageName("emoji_01")},
        {"[害羞]", ui::bundleImageName("emoji_02")}, {"[眨眼]", ui::bundleImageName("emoji_03")},
        {"[得意]", ui::bundleImageName("emoji_04")}, {"[流泪]", ui::bundleImageName("emoji_05")},
        {"[惊讶]", ui::bundleImageName("emoji_06")}, {"[生气]", ui::bundleImageName("emoji_07")},
        {"[疑问]", ui::bundleImageName("emoji_08")}, {"[再见]", ui::bundleImageName("emoji_09")},
        {"[强]", ui::bundleImageName("emoji_10")},   {"[弱]", ui::bundleImageName("emoji_11")},
        {"[握手]", ui::bundleImageName("emoji_12")}, {"[鼓掌]", ui::bundleImageName("emoji_13")},
        {"[爱心]", ui::bundleImageName("emoji_14")}, {"[玫瑰]", ui::bundleImageName("emoji_15")},
    };
    return emoticons;
}

void ChatKitEmoticonPanel::setUp() {
    View::setUp();
    setBackgroundColor(ui::Color::whiteColor());
    itemsView_ = ui::make<ui::ScrollView>();
    addSubview(itemsView_);
    catalogs_ = ChatKitChartletCatalog::catalogs();
    // Runs once more than there are catalogs, as page 0 is the default emoticons: two catalogs
    // make three tabs.
    for (std::size_t page = 0; page <= catalogs_.size(); ++page) {
        auto tab = ui::Button::create();
        tab->setTitle_forState(page == 0 ? kDefaultTabTitle : catalogs_[page - 1], ui::ControlStateNormal);
        tab->addTarget(weak_from_this(), ui::TouchUpInside, [this, page](ui::Control&) { showPage(page); });
        addSubview(tab);
        tabs_.push_back(std::move(tab));
    }
    showPage(0);
}

// The page must not exceed the number of catalogs; it is not checked here.
void ChatKitEmoticonPanel::showPage(std::size_t page) {
    page_ = page;
    for (std::size_t each = 0; each < tabs_.size(); ++each) {
        tabs_[each]->setSelected(each == page);
    }
    // The list is read afresh each round because every removal shortens it.
    while (!itemsView_->subviews().empty()) {
        itemsView_->subviews().back()->removeFromSuperview();
    }
    if (page == 0) {
        for (const auto& emoticon : defaultEmoticons()) {
            itemsView_->addSubview(makeItem(emoticon.text, ui::Image::imageNamed(emoticon.imageName),
                                            [this, text = emoticon.text] {
                                                // The handler is looked up at the tap, so one set
                                                // after the page was built is still used.
                                                if (onSelectEmoticon_) {
                                                    onSelectEmoticon_(text);
                                                }
                                            }));
        }
    } else {
        // A copy, which the buttons' actions copy again, so they do not depend on catalogs_ once
        // hideChartlets clears it.
        const auto catalog = catalogs_[page - 1];
        for (const auto& chartletId : ChatKitChartletCatalog::chartletIds(catalog)) {
            itemsView_->addSubview(makeItem(chartletId, ChatKitChartletCatalog::image(chartletId, catalog),
                                            [this, chartletId, catalog] {
                                                if (onSelectChartlet_) {
                                                    onSelectChartlet_(chartletId, catalog);
                                                }
                                            }));
        }
    }
    // The new buttons have no frames yet, and the item size may differ from the last page's.
    setNeedsLayout();
}

// Must follow setUp, which makes the items view and is the one place the catalogs are read, so the
// tabs do not come back afterwards. Showing page 0 also drops any sticker buttons on display.
void ChatKitEmoticonPanel::hideChartlets() {
    while (tabs_.size() > 1) {
        tabs_.back()->removeFromSuperview();
        tabs_.pop_back();
    }
    catalogs_.clear();
    showPage(0);
}

// Only builds the button; the caller adds it to the grid. The identifier is the emoticon's text or
// the sticker's id.
std::shared_ptr<ui::Button> ChatKitEmoticonPanel::makeItem(const std::string& identifier, ui::ImagePtr image,
                                                           std::function<void()> action) {
    auto item = ui::Button::create();
    item->setImage_forState(std::move(image), ui::ControlStateNormal);
    item->setAccessibilityIdentifier(identifier);
    item->addTarget(weak_from_this(), ui::TouchUpInside,
                    [action = std::move(action)](ui::Control&) { action(); });
    return item;
}

void ChatKitEmoticonPanel::layoutSubviews() {
    View::layoutSubviews();
    const auto size = bounds().size;
    const double itemsHeight = std::max(0.0, size.height - kEmoticonPanelTabHeight);
    itemsView_->setFrame({0, 0, size.width, itemsHeight});
    for (std::size_t each = 0; each < tabs_.size(); ++each) {
        tabs_[each]->setFrame({static_cast<double>(each) * kEmoticonPanelTabWidth, itemsHeight,
                               kEmoticonPanelTabWidth, kEmoticonPanelTabHeight});
    }
    // A grid of as many columns as fit, scrolling down when the page has more rows.
    const double side = page_ == 0 ? kEmoticonSide : kEmoticonChartletSide;
    const double cell = side + kEmoticonPanelMargin;
    // At a width of 320 emoticons get 312 / 44 = 7 columns and stickers 312 / 72 = 4. The minimum
    // of one keeps the divisions below from dividing by zero when the panel is narrow or has no
    // width yet.
    const auto columns =
        std::max<std::size_t>(1, static_cast<std::size_t>((size.width - kEmoticonPanelMargin) / cell));
    const auto& items = itemsView_->subviews();
    for (std::size_t index = 0; index < items.size(); ++index) {
        // With 7 columns, index 9 falls in column 2 of row 1, at x = 8 + 2 * 44 = 96 and y = 8 +
        // 44 = 52.
        items[index]->setFrame({kEmoticonPanelMargin + static_cast<double>(index % columns) * cell,
                                kEmoticonPanelMargin + static_cast<double>(index / columns) * cell, side,
                                side});
    }
    // Rounded up so a part-filled row counts: 16 emoticons in 7 columns take 22 / 7 = 3 rows, a
    // content height of 8 + 3 * 44 = 140.
    const auto rows = (items.size() + columns - 1) / columns;
    itemsView_->setContentSize({size.width, kEmoticonPanelMargin + static_cast<double>(rows) * cell});
}

}  // namespace parlivo
