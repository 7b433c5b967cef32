/*
 * Shows a text in a read-only view and scrolls to its end. The two factories set either path_ or
 * content_, and viewDidLoad prefers path_ whenever it is set, reading the file once at that point.
 * viewDidAppear relies on the text view made there.
 */
#include "messaging/log/KOVALogViewController.h"

#include <algorithm>
#include <system_error>

#include "platform/core/FileIo.h"
#include "platform/core/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextView.h"

namespace parlivo {

namespace {

// The file's text: UTF-8, or ASCII when the bytes are not UTF-8; empty when it cannot be read.
std::string logFileText(const std::string& path) {
    std::optional<std::string> bytes;
    try {
        bytes = fileio::readFile(path);
    } catch (const std::system_error&) {
        return {};
    }
    if (!bytes) {
        return {};
    }
    // ASCII is a subset of UTF-8, so a plain ASCII file already passes here; the fallback below
    // only sees other bytes and gives an empty text when decoding fails.
    if (text::isValidUtf8(*bytes)) {
        return *bytes;
    }
    return text::decodedText(*bytes, "us-ascii").value_or(std::string());
}

}  // namespace

std::shared_ptr<KOVALogViewController> KOVALogViewController::initWithFilepath(const std::string& path) {
    auto viewer = std::make_shared<KOVALogViewController>();
    viewer->path_ = path;
    return viewer;
}

std::shared_ptr<KOVALogViewController> KOVALogViewController::initWithContent(const std::string& content) {
    auto viewer = std::make_shared<KOVALogViewController>();
    viewer->content_ = content;
    return viewer;
}

void KOVALogViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    // The target is weak and the action captures a plain pointer, so the button does not keep its
    // own controller alive.
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "退出", ui::BarButtonItem::Style::Done, weak_from_this(),
        [this](ui::BarButtonItem&) { onDismiss(); }));

    logTextView_ = ui::TextView::create(view()->bounds());
    logTextView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    logTextView_->setEditable(false);
    logTextView_->setText(path_ ? logFileText(*path_) : content_);
    view()->addSubview(logTextView_);
}

void KOVALogViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (logTextView_->text().empty()) {
        return;
    }
    const auto& inset = logTextView_->contentInset();
    const double end = logTextView_->contentSize().height + inset.bottom - logTextView_->bounds().size.height;
    // Content 1000 high with a bottom inset of 20 in a 600 high view gives 1000 + 20 - 600 = 420.
    // Content 300 high gives -280, and with a top inset of 10 the maximum picks -10, so short text
    // stays at the top.
    logTextView_->setContentOffset({0, std::max(-inset.top, end)});
}

void KOVALogViewController::onDismiss() {
    dismissViewControllerAnimated_completion(true);
}

}  // namespace parlivo
