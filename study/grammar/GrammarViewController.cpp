/*
 * Connects the topic index on disk with GrammarView and pushes a detail screen for each page
 * chosen there. The index passes through topicsOf first, so GrammarView can expect a topic's
 * children as a list. viewDidLoad creates the view before it calls loadData, which writes into it.
 */
#include "study/grammar/GrammarViewController.h"

#include "foundation/ConfigGlobal.h"
#include "foundation/views/UIColorHex.h"
#include "library/BookPackageFiles.h"
#include "platform/ui/View.h"
#include "study/grammar/GrammarDetailViewController.h"

namespace parlivo {

namespace {

// The topic nodes of the index, each with its children as a list: the reader gives a single
// node (one topic, or a topic's one child) as a dictionary.
std::vector<Value> topicsOf(const Value& index) {
    const auto menus = index.find("menus");
    if (menus == index.end() || !menus->is_object()) {
        return {};
    }
    const auto nodes = menus->find("node");
    if (nodes == menus->end()) {
        return {};
    }
    std::vector<Value> topics;
    const auto add = [&topics](const Value& topic) {
        if (!topic.is_object()) {
            return;
        }
        Value mapped = topic;
        const auto children = topic.find("node");
        // A "node" of {"label": "a"} becomes [{"label": "a"}]; left as it was, GrammarView would
        // show the topic without children. A topic with no "node" is kept unchanged.
        if (children != topic.end() && !children->is_array()) {
            mapped["node"] = Value::array({*children});
        }
        topics.push_back(std::move(mapped));
    };
    if (nodes->is_array()) {
        for (const auto& topic : *nodes) {
            add(topic);
        }
    } else {
        // An index with a single topic arrives here and still yields a list of one.
        add(*nodes);
    }
    return topics;
}

}  // namespace

void GrammarViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setStanderBackButton();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle("语法库");
    grammarView_ = ui::make<GrammarView>();
    // The controller owns the view and the view owns the callback, so a shared_ptr captured here
    // would keep the controller alive for good.
    const std::weak_ptr<GrammarViewController> weakSelf = sharedAs<GrammarViewController>();
    grammarView_->setGotoDetail([weakSelf](const std::string& path) {
        const auto self = weakSelf.lock();
        if (!self || !self->navigationController()) {
            return;
        }
        auto detail = std::make_shared<GrammarDetailViewController>();
        detail->setPath(path);
        self->navigationController()->pushViewController_animated(detail, true);
    });
    view()->addSubview(grammarView_);
    loadData();
}

void GrammarViewController::loadData() {
    const auto index =
        BookPackageFiles::readDictionary(ConfigGlobal::cachePathGrammar() + "/jh/grammars/index.xml");
    // An empty list also clears topics from an earlier load; the grade books are unaffected, as
    // they do not come from the index.
    grammarView_->setGrammars(index ? topicsOf(*index) : std::vector<Value>{});
}

}  // namespace parlivo
