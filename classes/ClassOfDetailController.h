#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "classes/ClassTabRootController.h"
#include "classes/views/ViewOfClassInfo.h"
#include "foundation/popups/SharePopView.h"
#include "records/ModelClass.h"

namespace parlivo {

// The class's details: the root of the class tab bar's first tab. It shows the open class as
// the server last described it, shares an invitation with the class number, and lets a
// teacher edit or dissolve the class and anyone else leave it. Its "nav_back" button closes
// the class tab bar.
class ClassOfDetailController : public ClassTabRootController, public ViewOfClassInfoDelegate {
  public:
    void viewDidLoad() override;
    void setUpDetailInfoView();
    // Asks for the class by its id; only a class that could be built replaces the shown one.
    void sendRequestClassData();
    // Shows the invitation pop-up, whose text is fixed at the first tap.
    void shareAction();

    void editTheClass() override;
    void exitFromTheClass() override;
    void dissolutionOfTheClass() override;

    const std::shared_ptr<ModelClass>& modelOfClass() const { return modelOfClass_; }
    const std::shared_ptr<ViewOfClassInfo>& view_detailInfo() const { return view_detailInfo_; }
    const std::shared_ptr<SharePopView>& sharePopView() const { return sharePopView_; }

  private:
    // Asks the question and, on "确定", runs `leave` with the shown class's id.
    void confirmLeaving(const std::string& question, std::function<void(std::int64_t classId)> leave);
    // The tip over the window, then the class tab bar closes.
    void leftClass(const std::string& tip);
    void classModified(const std::optional<std::string>& coverUrl, const std::string& name,
                       const std::string& schoolName);

    std::shared_ptr<ModelClass> modelOfClass_;
    std::shared_ptr<ViewOfClassInfo> view_detailInfo_;
    std::shared_ptr<SharePopView> sharePopView_;
};

}  // namespace parlivo
