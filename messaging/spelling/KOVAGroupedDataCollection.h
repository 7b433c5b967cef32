#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/ui/IndexPath.h"

namespace parlivo {

// What a member of a grouped list offers.
class KOVAGroupMemberProtocol {
  public:
    virtual ~KOVAGroupMemberProtocol() = default;
    virtual std::string groupTitle() const = 0;
    virtual std::string memberId() const = 0;
    // What the member comparator receives.
    virtual Value sortKey() const = 0;
    // Whether `other` stands for the same member; by default only the same object does.
    virtual bool isEqual(const KOVAGroupMemberProtocol& other) const { return this == &other; }
};

using KOVAGroupMember = std::shared_ptr<KOVAGroupMemberProtocol>;
// Negative, zero or positive for ascending, same or descending.
using KOVAGroupComparator = std::function<int(const Value& one, const Value& other)>;

// A group: its title and its members.
struct Pair {
    std::string first;
    std::vector<KOVAGroupMember> second;
};

// Members grouped into titled sections for a sectioned table: pinned groups first, in the order
// added, then the alphabetical groups sorted by title, each sorted by its members' keys. Main
// thread only.
class KOVAGroupedDataCollection {
  public:
    virtual ~KOVAGroupedDataCollection() = default;

    // Rebuilds the alphabetical groups, leaving out the signed-in account. A title whose first
    // character is not a capital A-Z is filed under "#", with every other such member.
    void setMembers(const std::vector<KOVAGroupMember>& members);
    void addGroupMember(const KOVAGroupMember& member);
    void removeGroupMember(const KOVAGroupMember& member);
    void addGroupAboveWithTitle_members(const std::string& title, std::vector<KOVAGroupMember> members);

    int groupCount() const;
    std::optional<std::string> titleOfGroup(int groupIndex) const;
    std::optional<std::vector<KOVAGroupMember>> membersOfGroup(int groupIndex) const;
    int memberCountOfGroup(int groupIndex) const;
    KOVAGroupMember memberOfIndex(const ui::IndexPath& indexPath) const;
    // The first alphabetical member with the id; pinned groups are not searched.
    KOVAGroupMember memberOfId(const std::string& uid) const;
    std::vector<std::string> sortedGroupTitles() const;

    void setGroupTitleComparator(KOVAGroupComparator comparator);
    void setGroupMemberComparator(KOVAGroupComparator comparator);
    void sort();

  protected:
    void sortGroupTitle();
    void sortGroupMember();

    std::vector<std::string> specialGroupTtiles_;
    std::vector<Pair> specialGroups_;
    std::vector<std::string> groupTtiles_;
    std::vector<Pair> groups_;
    KOVAGroupComparator groupTitleComparator_;
    KOVAGroupComparator groupMemberComparator_;

  private:
    const Pair* group(int groupIndex) const;
};

}  // namespace parlivo
