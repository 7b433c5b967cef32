#pragma once

namespace parlivo {

// Told which row of a KOVAListHeader was tapped, by its row type.
class KOVAListHeaderDelegate {
  public:
    virtual ~KOVAListHeaderDelegate() = default;
    virtual void didSelectRowType(int rowType) { (void)rowType; }
};

}  // namespace parlivo
