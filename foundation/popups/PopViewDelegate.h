#pragma once

#include <cstdint>

namespace parlivo {

// Told the row chosen in a choice list (0 for the first title). A delegate that does not
// answer keeps the default, which does nothing.
class PopViewDelegate {
  public:
    virtual ~PopViewDelegate() = default;
    virtual void popDidSlected(std::int32_t index) { (void)index; }
};

}  // namespace parlivo
