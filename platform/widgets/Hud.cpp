/*
 * Shows a centred panel whose contents depend on the mode. setUp builds the panel and labels once;
 * the setters change them and ask for a layout, and layoutSubviews measures the parts and stacks
 * them. updateIndicator alone chooses the view above the labels. Every hide, at once or by timer,
 * ends in hide, which first cancels a planned one.
 */
#include "platform/widgets/Hud.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Timer.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ProgressBar.h"

namespace parlivo {

namespace {

constexpr double kMargin = 20;
constexpr double kSpacing = 4;
// Includes the margins: with 20 on each side, the contents get at least 10 by 10.
constexpr double kMinimumPanelSide = 50;
constexpr double kBarWidth = 120;

}  // namespace

Hud::Hud(const ui::Rect& frame) : View(frame) {}

Hud::~Hud() {
    cancelPlannedHide();
}

void Hud::setUp() {
    View::setUp();
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    panel_ = ui::View::create();
    panel_->setBackgroundColor(ui::Color::colorWithWhite_alpha(0, 0.8));
    panel_->layer().setCornerRadius(10);
    addSubview(panel_);
    label_ = ui::Label::create();
    label_->setFont(ui::Font::boldSystemFontOfSize(16));
    label_->setTextColor(ui::Color::whiteColor());
    label_->setTextAlignment(ui::TextAlignment::Center);
    panel_->addSubview(label_);
    detailsLabel_ = ui::Label::create();
    detailsLabel_->setFont(ui::Font::boldSystemFontOfSize(12));
    detailsLabel_->setTextColor(ui::Color::whiteColor());
    detailsLabel_->setTextAlignment(ui::TextAlignment::Center);
    detailsLabel_->setNumberOfLines(0);
    panel_->addSubview(detailsLabel_);
    // Comes last because it adds the indicator to panel_; in the default mode that is a spinner.
    updateIndicator();
}

void Hud::describe(ui::ViewDescription& description) const {
    View::describe(description);
    for (const auto& text : {labelText(), detailsLabelText()}) {
        if (!text.empty()) {
            description.texts.push_back(text);
        }
    }
    description.states.push_back("hud");
}

std::shared_ptr<Hud> Hud::show(const std::shared_ptr<ui::View>& view, bool animated) {
    (void)animated;  // shows at once either way
    if (!view) {
        return nullptr;
    }
    auto hud = ui::make<Hud>(view->bounds());
    // The member starts as false, so only HUDs made here or passed to hideAll are removed on hide
    // without the caller asking for it.
    hud->setRemoveFromSuperViewOnHide(true);
    view->addSubview(hud);
    return hud;
}

std::vector<std::shared_ptr<Hud>> Hud::allForView(const std::shared_ptr<ui::View>& view) {
    std::vector<std::shared_ptr<Hud>> huds;
    if (!view) {
        return huds;
    }
    for (const auto& subview : view->subviews()) {
        if (auto hud = std::dynamic_pointer_cast<Hud>(subview)) {
            huds.push_back(std::move(hud));
        }
    }
    return huds;
}

int Hud::hideAll(const std::shared_ptr<ui::View>& view, bool animated) {
    // allForView returns a separate list, so removing HUDs from the view does not disturb the
    // loop.
    const auto huds = allForView(view);
    for (const auto& hud : huds) {
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hide(animated);
    }
    return static_cast<int>(huds.size());
}

void Hud::setMode(HudMode mode) {
    mode_ = mode;
    updateIndicator();
}

void Hud::setCustomView(std::shared_ptr<ui::View> view) {
    // In other modes the view is only stored; it enters the panel once the mode becomes
    // CustomView.
    customView_ = std::move(view);
    updateIndicator();
}

void Hud::setLabelText(std::string text) {
    label_->setText(std::move(text));
    setNeedsLayout();
}

void Hud::setDetailsLabelText(std::string text) {
    detailsLabel_->setText(std::move(text));
    setNeedsLayout();
}

void Hud::setProgress(float progress) {
    // NaN is tested first because clamp would let it through. Values outside the range are cut, so
    // 1.4 becomes 1. Without a bar the value is kept, and updateIndicator gives it to the next
    // one.
    progress_ = std::isnan(progress) ? 0.0F : std::clamp(progress, 0.0F, 1.0F);
    if (const auto bar = std::dynamic_pointer_cast<ui::ProgressBar>(indicator_)) {
        bar->setProgress(progress_);
    }
}

bool Hud::isDeterminate() const {
    return mode_ == HudMode::Determinate || mode_ == HudMode::DeterminateHorizontalBar ||
           mode_ == HudMode::AnnularDeterminate;
}

// Reuses the present indicator when it already has the right type, so a spinner keeps turning and
// a change between determinate modes keeps the same bar. A mode that matches no branch leaves
// wanted null, which empties the place above the labels.
void Hud::updateIndicator() {
    std::shared_ptr<ui::View> wanted;
    if (mode_ == HudMode::Indeterminate) {
        wanted = std::dynamic_pointer_cast<ui::ActivityIndicator>(indicator_);
        if (!wanted) {
            auto spinner = ui::ActivityIndicator::create(ui::ActivityIndicator::Style::WhiteLarge);
            spinner->startAnimating();
            wanted = std::move(spinner);
        }
    } else if (isDeterminate()) {
        auto bar = std::dynamic_pointer_cast<ui::ProgressBar>(indicator_);
        if (!bar) {
            bar = ui::ProgressBar::create({0, 0, kBarWidth, ui::ProgressBar::kHeight});
        }
        bar->setProgress(progress_);
        wanted = std::move(bar);
    } else if (mode_ == HudMode::CustomView) {
        wanted = customView_;
    }
    // Also true when both are null; nothing moves then, so no layout is asked for.
    if (wanted == indicator_) {
        return;
    }
    if (indicator_) {
        indicator_->removeFromSuperview();
    }
    indicator_ = std::move(wanted);
    if (indicator_) {
        panel_->addSubview(indicator_);
    }
    setNeedsLayout();
}

void Hud::layoutSubviews() {
    // Four margins are two inside the panel and two around it: a HUD 320 wide leaves 240 for text.
    // A HUD narrower than 80 gives 0 instead of a negative width.
    const double maxTextWidth = std::max(0.0, bounds().width() - 4 * kMargin);
    const ui::Size indicatorSize = indicator_ ? indicator_->frame().size : ui::Size{};
    const auto textSize = [maxTextWidth](const ui::Label& label) {
        return label.text().empty() ? ui::Size{} : label.sizeThatFits({maxTextWidth, 0});
    };
    ui::Size labelSize = textSize(*label_);
    labelSize.width = std::min(labelSize.width, maxTextWidth);
    const ui::Size detailsSize = textSize(*detailsLabel_);

    double contentHeight = 0;
    int parts = 0;
    // Only parts with a height count, and gaps lie between them. An indicator 37 high, a label 20
    // high and no details make 57 plus one gap of 4, so 61.
    for (const double height : {indicatorSize.height, labelSize.height, detailsSize.height}) {
        if (height > 0) {
            contentHeight += height;
            ++parts;
        }
    }
    contentHeight += kSpacing * std::max(0, parts - 1);
    const double width =
        std::max({indicatorSize.width, labelSize.width, detailsSize.width, kMinimumPanelSide - 2 * kMargin}) +
        2 * kMargin;
    // The 61 from above gives a panel 101 high; with no contents at all the minimum of 10 applies
    // and the panel is 50 high.
    const double height = std::max(contentHeight, kMinimumPanelSide - 2 * kMargin) + 2 * kMargin;
    panel_->setFrame({(bounds().width() - width) / 2, (bounds().height() - height) / 2, width, height});

    // The added half centres contents shorter than the minimum: 4 high in a panel of 50 starts at
    // 20 + 3 = 23. Taller contents start right at the margin.
    double y = kMargin + (height - 2 * kMargin - contentHeight) / 2;
    const auto place = [&](ui::View& view, ui::Size size) {
        // Skips the same parts that the count above left out, so y takes no gap for them. The
        // skipped view keeps its earlier frame.
        if (size.height <= 0) {
            return;
        }
        view.setFrame({(width - size.width) / 2, y, size.width, size.height});
        y += size.height + kSpacing;
    };
    if (indicator_) {
        place(*indicator_, indicatorSize);
    }
    place(*label_, labelSize);
    place(*detailsLabel_, detailsSize);
}

void Hud::hide(bool animated) {
    (void)animated;  // applies at once either way
    // Without this, an earlier planned hide could still fire on a HUD that has been put on show
    // again.
    cancelPlannedHide();
    if (removeFromSuperViewOnHide_) {
        removeFromSuperview();
    } else {
        setAlpha(0);
    }
}

void Hud::hideAfterDelay(bool animated, double delay) {
    cancelPlannedHide();
    hideTimer_ =
        Timer::scheduled(delay, false, [weakHud = std::weak_ptr<Hud>(sharedAs<Hud>()), animated](Timer&) {
            if (const auto hud = weakHud.lock()) {
                hud->hide(animated);
            }
        });
}

void Hud::cancelPlannedHide() {
    if (hideTimer_) {
        hideTimer_->invalidate();
        hideTimer_.reset();
    }
}

}  // namespace parlivo
