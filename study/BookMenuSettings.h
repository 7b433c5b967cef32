#pragma once

#include <memory>

namespace parlivo {

// The shared settings of the study menus: whether the study components show. No screen reads
// it yet.
class BookMenuSettings {
  public:
    static std::shared_ptr<BookMenuSettings> sharedSettings();

    bool showStudyComponent() const { return showStudyComponent_; }
    void setShowStudyComponent(bool show) { showStudyComponent_ = show; }

  private:
    bool showStudyComponent_ = false;
};

}  // namespace parlivo
