#pragma once

#include <string>
#include <vector>

#include "messaging/spelling/KOVAGroupedDataCollection.h"
#include "platform/ui/Image.h"

namespace parlivo {

// One row of the contacts table: what it shows, which cell shows it and what a tap opens.
// Texts that are absent are empty.
class KOVAContactItem {
  public:
    virtual ~KOVAContactItem() = default;
    // The class name of the screen the row opens.
    virtual std::string vcName() const = 0;
    virtual std::string userId() const = 0;
    virtual double uiHeight() const = 0;
    virtual std::string reuseId() const = 0;
    // The class name of the cell.
    virtual std::string cellName() const = 0;
    virtual std::string badge() const = 0;
    // The row's title.
    virtual std::string nick() const = 0;
    virtual ui::ImagePtr icon() const = 0;
    virtual std::string avatarUrl() const = 0;
    virtual bool showAccessoryView() const = 0;
    // The name of an operation of the contacts page run instead of opening anything.
    virtual std::string selName() const { return {}; }
};

// The source of one group of the contacts table.
class KOVAContactItemCollection {
  public:
    virtual ~KOVAContactItemCollection() = default;
    virtual std::string title() const = 0;
    virtual std::vector<KOVAGroupMember> members() const = 0;
    virtual std::string reuseId() const = 0;
    virtual std::string cellName() const = 0;
};

}  // namespace parlivo
