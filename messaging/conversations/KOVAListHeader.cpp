/*
 * Keeps a stack of rows in which each row's tag is its type, so the subviews themselves are the
 * only record of what is shown. A refresh turns its value into a text, and
 * addRow_content_viewClassName then makes, refills or removes the row. Height comes from asking
 * the rows, both when the header sizes itself and when it lays them out. A tap travels back to the
 * delegate as the row's tag.
 */
#include "messaging/conversations/KOVAListHeader.h"

#include <functional>
#include <map>

#include "messaging/conversations/KOVATextHeaderView.h"
#include "messaging/conversations/devices/KOVAMutiClientsHeaderView.h"
#include "messaging/util/KOVAClientUtil.h"
#include "platform/core/Text.h"
#include "platform/net/ReachabilityMonitor.h"

namespace parlivo {

namespace {

using RowMaker = std::function<std::shared_ptr<ui::Button>(const ui::Rect& frame)>;

template <class Row>
RowMaker rowMaker() {
    return [](const ui::Rect& frame) { return ui::make<Row>(ui::Button::Type::Custom, frame); };
}

// The row classes a header makes by name.
std::shared_ptr<ui::Button> makeRow(const std::string& className, const ui::Rect& frame) {
    // A class name must be listed here before addRow_content_viewClassName can make its row; an
    // unknown name gives null and no row is added.
    static const std::map<std::string, RowMaker> makers{
        {"KOVATextHeaderView", rowMaker<KOVATextHeaderView>()},
        {"KOVAMutiClientsHeaderView", rowMaker<KOVAMutiClientsHeaderView>()},
    };
    const auto found = makers.find(className);
    return found == makers.end() ? nullptr : found->second(frame);
}

ui::Color headerGrey() {
    return ui::Color::colorWithRed_green_blue_alpha(239 / 255.0, 239 / 255.0, 239 / 255.0, 1);
}

}  // namespace

// The value must hold the alternative that belongs to the type. A mismatch, such as a string with
// kClientsRow, leaves the rows alone, and so does an unknown type.
void KOVAListHeader::refreshWithType_value(int rowType, const RowValue& value) {
    switch (rowType) {
        case kTextRow:
            if (const auto* text = std::get_if<std::string>(&value)) {
                refreshWithCommonText(*text);
            }
            break;
        case kNetStatusRow:
            if (const auto* step = std::get_if<int>(&value)) {
                refreshWithNetStatus(*step);
            }
            break;
        case kClientsRow:
            if (const auto* clients = std::get_if<std::vector<ImLoginClient>>(&value)) {
                refreshWithClients(*clients);
            }
            break;
        default:
            break;
    }
    // The height is updated only here, so code that calls the other refresh methods directly has
    // to size the header itself.
    sizeToFit();
}

void KOVAListHeader::refreshWithCommonText(const std::string& text) {
    addRow_content_viewClassName(kTextRow, text, "KOVATextHeaderView");
}

void KOVAListHeader::refreshWithNetStatus(int loginStep) {
    std::string text;
    switch (loginStep) {
        case kImLoginStepNetChanged:
            text = ReachabilityMonitor::shared().isReachable() ? "网络正在切换,识别中...." : "当前网络不可用";
            break;
        case kImLoginStepLoginFailed:
            text = "登录失败";
            break;
        case kImLoginStepLinkFailed:
            text = "当前网络不可用，请检查网络设置";
            break;
        default:
            // Any other step leaves the text empty, which removes the row, so a notice about a
            // failed link goes away once a later step reports success.
            break;
    }
    // The network state is shown in the kTextRow row, so it and a common text replace each other.
    refreshWithCommonText(text);
}

void KOVAListHeader::refreshWithClients(const std::vector<ImLoginClient>& clients) {
    std::string text;
    if (!clients.empty()) {
        // Only the first client is named, however many there are; an empty list leaves the text
        // empty and takes the row away.
        const auto name = KOVAClientUtil::clientName(clients.front().type);
        const auto app = KOVAClientUtil::appDisplayName();
        text = name.empty() ? text::format("正在使用%s未知版本", app.c_str())
                            : text::format("正在使用%s%s版", app.c_str(), name.c_str());
    }
    addRow_content_viewClassName(kClientsRow, text, "KOVAMutiClientsHeaderView");
}

void KOVAListHeader::addRow_content_viewClassName(int rowType, const std::string& content,
                                                  const std::string& viewClassName) {
    auto row = rowOfType(rowType);
    if (content.empty()) {
        if (row) {
            row->removeFromSuperview();
        }
        return;
    }
    if (!row) {
        // The row starts with the header's width because layout later keeps each row's own width;
        // its height of 0 is replaced when the rows are laid out.
        auto made = makeRow(viewClassName, {0, 0, bounds().size.width, 0});
        if (!made) {
            return;
        }
        made->setBackgroundColor(fillBackgroundColor(rowType));
        made->setTag(rowType);
        made->addTarget(weak_from_this(), ui::TouchUpInside,
                        [this](ui::Control& tapped) { didSelectRow(tapped); });
        // Goes past every row with a tag up to this type to keep the order ascending: with only
        // row 3 present, a row of type 1 goes in at index 0; with only row 1 present, type 3 goes
        // in at index 1.
        std::size_t at = 0;
        const auto& rows = subviews();
        while (at < rows.size() && rows[at]->tag() <= rowType) {
            ++at;
        }
        insertSubview_atIndex(made, at);
        row = made;
    }
    // The text interface is a base separate from the view classes, so it takes a dynamic cast to
    // reach it from the view.
    if (auto* text = dynamic_cast<KOVAListHeaderView*>(row.get())) {
        text->setContentText(content);
    }
}

void KOVAListHeader::didSelectRow(const ui::Control& row) {
    if (const auto delegate = delegate_.lock()) {
        delegate->didSelectRowType(row.tag());
    }
}

std::optional<ui::Color> KOVAListHeader::fillBackgroundColor(int rowType) {
    switch (rowType) {
        case kTextRow:
        case kClientsRow:
            return headerGrey();
        case kNetStatusRow:
            return ui::Color::yellowColor();
        default:
            return std::nullopt;
    }
}

ui::Size KOVAListHeader::sizeThatFits(ui::Size) const {
    double height = 0;
    for (const auto& row : subviews()) {
        // Each row is asked with its own current size, as in layoutSubviews, so the header's
        // height matches the stack: rows of 33 and 40 give 73.
        height += row->sizeThatFits(row->bounds().size).height;
    }
    return {bounds().size.width, height};
}

void KOVAListHeader::layoutSubviews() {
    View::layoutSubviews();
    const double width = bounds().size.width;
    double y = 0;
    for (const auto& row : subviews()) {
        const auto size = row->sizeThatFits(row->bounds().size);
        row->setFrame({(width - size.width) / 2, y, size.width, size.height});
        y += size.height;
    }
}

std::shared_ptr<ui::View> KOVAListHeader::rowOfType(int rowType) const {
    for (const auto& row : subviews()) {
        if (row->tag() == rowType) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace parlivo
