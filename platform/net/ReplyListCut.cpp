#include "platform/net/ReplyListCut.h"

#include <cstddef>

namespace parlivo {

namespace {

using ParseEvent = Value::parse_event_t;

// Follows the parser's events to the cut list. The parser reports each container's start and
// each key at the container's own depth, but no end for a container it skips, so the state is
// kept by depth: the container last started at a depth is the one open there.
class ReplyListCutter {
  public:
    explicit ReplyListCutter(const ReplyListCut& cut) : cut_(cut) {}

    // The parser's callback: false skips the value the event starts or ends.
    bool operator()(int depth, ParseEvent event, Value& parsed) {
        const auto at = static_cast<std::size_t>(depth);
        switch (event) {
            case ParseEvent::key:
                keyOnPathAt(at) = at >= 1 && at <= cut_.path.size() &&
                                  parsed.get_ref<const std::string&>() == cut_.path[at - 1];
                return true;
            case ParseEvent::object_start:
            case ParseEvent::array_start:
                return startContainer(at, event == ParseEvent::object_start);
            case ParseEvent::object_end:
            case ParseEvent::array_end:
            case ParseEvent::value:
                if (!isElementOfList(at)) {
                    return true;
                }
                if (enoughSeen_) {
                    return false;
                }
                enoughSeen_ = cut_.enough(parsed);
                return true;
        }
        return true;
    }

  private:
    struct Container {
        bool object = false;
        // Reached from the top through objects by the path's keys.
        bool onPath = false;
    };

    bool startContainer(std::size_t at, bool object) {
        const bool element = isElementOfList(at);
        if (containers_.size() <= at) {
            containers_.resize(at + 1);
        }
        const bool onPath =
            at == 0 || (containers_[at - 1].object && containers_[at - 1].onPath && keyOnPathAt(at));
        containers_[at] = {object, onPath};
        if (isList(at)) {
            enoughSeen_ = false;
        }
        // An element after the enough one is skipped whole: none of its values is built.
        return !(element && enoughSeen_);
    }

    bool isList(std::size_t at) const {
        return at == cut_.path.size() && at < containers_.size() && containers_[at].onPath &&
               !containers_[at].object;
    }
    bool isElementOfList(std::size_t at) const { return at >= 1 && isList(at - 1); }

    // std::vector<bool> answers no reference.
    char& keyOnPathAt(std::size_t at) {
        if (keyOnPath_.size() <= at) {
            keyOnPath_.resize(at + 1, 0);
        }
        return keyOnPath_[at];
    }

    const ReplyListCut& cut_;
    std::vector<Container> containers_;
    std::vector<char> keyOnPath_;
    bool enoughSeen_ = false;
};

}  // namespace

Value parseReplyCuttingList(std::string_view text, const ReplyListCut& cut) {
    if (!cut.enough) {
        return Value::parse(text, nullptr, false);
    }
    ReplyListCutter cutter(cut);
    return Value::parse(
        text, [&cutter](int depth, ParseEvent event, Value& parsed) { return cutter(depth, event, parsed); },
        false);
}

}  // namespace parlivo
