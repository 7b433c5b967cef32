#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "classes/ClassOfCreateController.h"
#include "platform/core/Value.h"
#include "records/ModelClass.h"

namespace parlivo {

// A teacher changes a class's school, name or cover: the creation form filled with the class,
// whose "保存" sends an update. Only what was picked here is sent besides the name.
class ClassOfEditController : public ClassOfCreateController {
  public:
    // Told after a save that the server accepted: the cover address of its reply (none when it
    // sent none), the name sent, and the picked school's name ("" when none was picked).
    using ModifiedClassInfo =
        std::function<void(const std::optional<std::string>& coverUrl, const std::string& className,
                           const std::string& schoolName)>;

    void viewDidLoad() override;
    void addRightBarButton() override;
    void initClassData() override;
    // "保存": ignored while a save is on its way.
    void saveClassInfo();

    const std::shared_ptr<ModelClass>& modelOfClass() const { return modelOfClass_; }
    void setModelOfClass(std::shared_ptr<ModelClass> modelOfClass) {
        modelOfClass_ = std::move(modelOfClass);
    }
    const ModifiedClassInfo& successModifyTheClassInfo() const { return successModifyTheClassInfo_; }
    void setSuccessModifyTheClassInfo(ModifiedClassInfo completion) {
        successModifyTheClassInfo_ = std::move(completion);
    }

  private:
    void saved(const Value& data, const std::string& className);

    std::shared_ptr<ModelClass> modelOfClass_;
    ModifiedClassInfo successModifyTheClassInfo_;
};

}  // namespace parlivo
