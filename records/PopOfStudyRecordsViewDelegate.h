#pragma once

#include <cstdint>
#include <vector>

namespace parlivo {

class PopOfStudyRecordsView;

// How a record filter pop-up reports to its owner; every call carries the pop-up's show type,
// so one owner serves several pop-ups. Only dismissal is required.
class PopOfStudyRecordsViewDelegate {
  public:
    virtual ~PopOfStudyRecordsViewDelegate() = default;
    // The pop-up asks to be closed: the owner takes it off the screen.
    virtual void dismissThePop_type(PopOfStudyRecordsView& pop, std::uint32_t type) = 0;
    // A single-choice pick; the pop-up stays on screen.
    virtual void indexOfSelect_type(int index, std::uint32_t type) {
        (void)index;
        (void)type;
    }
    // The rows marked when "确定" was tapped, in row order; dismissThePop_type follows.
    virtual void indexsOfMutiSelect_type(const std::vector<int>& indexes, std::uint32_t type) {
        (void)indexes;
        (void)type;
    }
};

}  // namespace parlivo
