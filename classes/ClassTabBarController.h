#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/BaseNavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "records/ModelClass.h"

namespace parlivo {

// The open class, shown modally in four tabs of its own: details, members, notices and
// learning records. There is one for the whole run; every screen inside reads the open class
// from it. The tabs are built anew for the first class set after the bar was created or
// closed; a class set while the bar shows replaces only the stored class, so the shown
// screens keep their state.
class ClassTabBarController : public ui::TabBarController {
  public:
    // The one class tab bar, with its view loaded.
    static std::shared_ptr<ClassTabBarController> sharedClassTabBar();

    // Shared, not copied: a screen that edits the class in place changes what every tab reads.
    const std::shared_ptr<ModelClass>& modelOfClass() const { return modelOfClass_; }
    void setModelOfClass(std::shared_ptr<ModelClass> modelOfClass);
    // The `classId` of the class open in the shared bar; 0 when none is.
    static std::int64_t openClassId();
    bool isInit() const { return isInit_; }

    // Builds the four tabs for the open class, selects the first, and uploads the local
    // learning records with today's, so the records tab includes the current day.
    void initWithClassTab();
    // Wraps `rootScreen`, titled `screenTitle`, in a new navigation stack with its tab item.
    std::shared_ptr<BaseNavigationController> addSub_childVTitle_image_selectImg_childVCtr(
        const std::string& tabTitle, const std::string& screenTitle, const std::string& imageName,
        const std::string& selectedImageName, const std::shared_ptr<ui::ViewController>& rootScreen);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // The main tab bar's helpers, kept for the same bar on this one.
    // Selects tab 0 and closes what is presented over every tab.
    void tabbarClearHistory();
    void dismissViewOtherNavi(const std::shared_ptr<ui::NavigationController>& navigationController);
    void setBackgroundImage();
    // Moves the item's title up by 2 points.
    void tabBarTitlePositionReset(ui::TabBarItem& item);
    // The item of tab 1, 2 or 3; tab 0's for any other index.
    std::shared_ptr<ui::TabBarItem> itemBarByIndex(int index);
    // Tabs 0 to 3 show `value` as their badge; any other index changes nothing.
    void badgeValueOfIndex_badgeValue(std::int32_t index, std::int32_t value);

    const std::shared_ptr<BaseNavigationController>& navDetail() const { return navDetail_; }
    const std::shared_ptr<BaseNavigationController>& navMember() const { return navMember_; }
    const std::shared_ptr<BaseNavigationController>& navNotice() const { return navNotice_; }
    const std::shared_ptr<BaseNavigationController>& navLearning() const { return navLearning_; }

  private:
    std::shared_ptr<BaseNavigationController> tabAt(int index) const;

    bool isInit_ = false;
    std::shared_ptr<ModelClass> modelOfClass_;
    std::shared_ptr<BaseNavigationController> navDetail_;
    std::shared_ptr<BaseNavigationController> navMember_;
    std::shared_ptr<BaseNavigationController> navNotice_;
    std::shared_ptr<BaseNavigationController> navLearning_;
};

}  // namespace parlivo
