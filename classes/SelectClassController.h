#pragma once

#include <functional>
#include <memory>
#include <string>

#include "classes/views/ViewOfSelectClass.h"
#include "foundation/BaseViewController.h"

namespace parlivo {

// Composes a class name from a grade and a class number ("三年级(2)班"); it starts at 一年级(1)班
// each time. "确定" hands the name to `selectClassComplete` and goes back.
class SelectClassController : public BaseViewController {
  public:
    using Complete = std::function<void(const std::string& className)>;

    void viewDidLoad() override;
    void setUpClass();
    void certainSelectClassAction();

    void setSelectClassComplete(Complete complete) { selectClassComplete_ = std::move(complete); }
    const std::string& select_grade() const { return select_grade_; }
    void setSelect_grade(const std::string& grade) { select_grade_ = grade; }
    const std::string& select_class() const { return select_class_; }
    void setSelect_class(const std::string& classNumber) { select_class_ = classNumber; }

  private:
    Complete selectClassComplete_;
    std::string select_grade_;
    std::string select_class_;
    std::shared_ptr<ViewOfSelectClass> viewSelectClass_;
};

}  // namespace parlivo
