/*
 * Sorts members into titled sections for an indexed list, with optional pinned sections above
 * them. groups_ holds the sections and groupTtiles_ their titles; the two run in parallel, so
 * every change to one is matched in the other. Changes to the sorted sections end in sort, which
 * applies whichever comparators are set. Readers use one index over both kinds of section, pinned
 * first, and go through group for the bounds check.
 */
#include "messaging/spelling/KOVAGroupedDataCollection.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/im/ImClient.h"

namespace parlivo {

namespace {

// Only the first byte is tested: "B" stays "B", while "b", "3" and an empty title become "#".
std::string sectionTitle(const std::string& title) {
    return !title.empty() && title.front() >= 'A' && title.front() <= 'Z' ? title : "#";
}

// A stable sort that makes each element's key once, rather than twice for every comparison: the
// comparators take keys as values, and a member may make its key anew at each call.
template <typename Element, typename KeyOf, typename Before>
void groupedDataSortByKey(std::vector<Element>& elements, KeyOf keyOf, Before before) {
    std::vector<std::pair<Value, Element>> keyed;
    keyed.reserve(elements.size());
    for (auto& element : elements) {
        // The key is made while the element still holds its value; the next line moves it away.
        auto key = keyOf(element);
        keyed.emplace_back(std::move(key), std::move(element));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto& one, const auto& other) { return before(one.first, other.first); });
    for (std::size_t at = 0; at < keyed.size(); ++at) {
        elements[at] = std::move(keyed[at].second);
    }
}

}  // namespace

void KOVAGroupedDataCollection::setMembers(const std::vector<KOVAGroupMember>& members) {
    const auto me = ImClient::instance()->loginService()->currentAccount();
    std::vector<std::string> titles;
    std::map<std::string, std::vector<KOVAGroupMember>> collected;
    for (const auto& member : members) {
        // Null entries and the current account are left out, and so are members with an empty
        // title, which do not fall into "#".
        if (!member || member->memberId() == me) {
            continue;
        }
        const auto groupTitle = member->groupTitle();
        if (groupTitle.empty()) {
            continue;
        }
        // Grouped by the title the section shows, so every "#" member shares one group.
        const auto title = sectionTitle(groupTitle);
        // titles records the order of first appearance, which the map would lose. It is the final
        // order of sections when no title comparator is set.
        if (!collected.contains(title)) {
            titles.push_back(title);
        }
        collected[title].push_back(member);
    }
    groupTtiles_.clear();
    groups_.clear();
    for (const auto& title : titles) {
        groupTtiles_.push_back(title);
        // Moving out of the map is possible because each title occurs once in titles.
        groups_.push_back(Pair{title, std::move(collected[title])});
    }
    sort();
}

void KOVAGroupedDataCollection::addGroupMember(const KOVAGroupMember& member) {
    const auto title = member->groupTitle();
    const auto found =
        std::find_if(groups_.begin(), groups_.end(), [&](const Pair& pair) { return pair.first == title; });
    if (found != groups_.end()) {
        found->second.push_back(member);
    } else {
        // A new section goes to the end of both lists, and sort then moves it into place; without
        // a title comparator it stays last.
        groupTtiles_.push_back(title);
        groups_.push_back(Pair{title, {member}});
    }
    sort();
}

void KOVAGroupedDataCollection::removeGroupMember(const KOVAGroupMember& member) {
    const auto title = member->groupTitle();
    const auto found =
        std::find_if(groups_.begin(), groups_.end(), [&](const Pair& pair) { return pair.first == title; });
    if (found != groups_.end()) {
        std::erase_if(found->second, [&](const KOVAGroupMember& held) { return held->isEqual(*member); });
        // An emptied section goes away together with its title, so no header is left without rows.
        // The title is a local copy and stays usable after found has been erased.
        if (found->second.empty()) {
            groups_.erase(found);
            std::erase(groupTtiles_, title);
        }
    }
    sort();
}

void KOVAGroupedDataCollection::addGroupAboveWithTitle_members(const std::string& title,
                                                               std::vector<KOVAGroupMember> members) {
    // Pinned sections keep the order in which they were added; setMembers does not clear them and
    // no comparator touches them.
    specialGroupTtiles_.push_back(title);
    specialGroups_.push_back(Pair{title, std::move(members)});
}

int KOVAGroupedDataCollection::groupCount() const {
    return static_cast<int>(specialGroupTtiles_.size() + groupTtiles_.size());
}

const Pair* KOVAGroupedDataCollection::group(int groupIndex) const {
    // With 2 pinned and 3 sorted sections, index 1 is the second pinned one, index 2 is
    // groups_[0], and index 5 gives null. The pointer leads into the vectors, so it must not be
    // kept across a change to them.
    const int pinned = static_cast<int>(specialGroups_.size());
    if (groupIndex < 0) {
        return nullptr;
    }
    if (groupIndex < pinned) {
        return &specialGroups_[static_cast<std::size_t>(groupIndex)];
    }
    if (groupIndex - pinned < static_cast<int>(groups_.size())) {
        return &groups_[static_cast<std::size_t>(groupIndex - pinned)];
    }
    return nullptr;
}

std::optional<std::string> KOVAGroupedDataCollection::titleOfGroup(int groupIndex) const {
    const auto* found = group(groupIndex);
    return found ? std::optional<std::string>(found->first) : std::nullopt;
}

std::optional<std::vector<KOVAGroupMember>> KOVAGroupedDataCollection::membersOfGroup(int groupIndex) const {
    const auto* found = group(groupIndex);
    return found ? std::optional<std::vector<KOVAGroupMember>>(found->second) : std::nullopt;
}

int KOVAGroupedDataCollection::memberCountOfGroup(int groupIndex) const {
    const auto* found = group(groupIndex);
    return found ? static_cast<int>(found->second.size()) : 0;
}

KOVAGroupMember KOVAGroupedDataCollection::memberOfIndex(const ui::IndexPath& indexPath) const {
    const auto* found = group(indexPath.section);
    // Row and section are both checked, so an outdated index path gives null instead of reading
    // past the end.
    if (!found || indexPath.row < 0 || indexPath.row >= static_cast<int>(found->second.size())) {
        return nullptr;
    }
    return found->second[static_cast<std::size_t>(indexPath.row)];
}

KOVAGroupMember KOVAGroupedDataCollection::memberOfId(const std::string& uid) const {
    // Searches the sorted sections only, in their current order; a member held just by a pinned
    // section is not found.
    for (const auto& pair : groups_) {
        for (const auto& member : pair.second) {
            if (member->memberId() == uid) {
                return member;
            }
        }
    }
    return nullptr;
}

std::vector<std::string> KOVAGroupedDataCollection::sortedGroupTitles() const {
    return groupTtiles_;
}

void KOVAGroupedDataCollection::setGroupTitleComparator(KOVAGroupComparator comparator) {
    // Takes effect at once on the data already held, so comparators may be set before or after
    // setMembers.
    groupTitleComparator_ = std::move(comparator);
    sortGroupTitle();
}

void KOVAGroupedDataCollection::setGroupMemberComparator(KOVAGroupComparator comparator) {
    groupMemberComparator_ = std::move(comparator);
    sortGroupMember();
}

void KOVAGroupedDataCollection::sort() {
    sortGroupTitle();
    sortGroupMember();
}

void KOVAGroupedDataCollection::sortGroupTitle() {
    if (!groupTitleComparator_) {
        return;
    }
    const auto before = [this](const Value& one, const Value& other) {
        // A negative result means "comes first". The comparator has to order keys consistently, as
        // stable_sort requires of its predicate.
        return groupTitleComparator_(one, other) < 0;
    };
    // Both lists are sorted by the same keys from the same starting order, and stability keeps
    // ties in place, so title and section stay at the same index. Sorting only one would put
    // headers over the wrong members.
    groupedDataSortByKey(
        groupTtiles_, [](const std::string& title) { return Value(title); }, before);
    groupedDataSortByKey(
        groups_, [](const Pair& pair) { return Value(pair.first); }, before);
}

void KOVAGroupedDataCollection::sortGroupMember() {
    if (!groupMemberComparator_) {
        return;
    }
    for (auto& pair : groups_) {
        // Members with equal keys keep the order in which they were added.
        groupedDataSortByKey(
            pair.second, [](const KOVAGroupMember& member) { return member->sortKey(); },
            [this](const Value& one, const Value& other) { return groupMemberComparator_(one, other) < 0; });
    }
}

}  // namespace parlivo
