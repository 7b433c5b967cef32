/*
 * Lets a test check the order in which a screen's lifecycle calls arrive. The lifecycle overrides
 * run the base class first and then record, so an entry means that the base's part is done.
 * Controllers given the same log interleave their entries, which shows the order between screens,
 * with the name telling them apart.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/ViewController.h"

namespace parlivo::ui::testing {

// A screen that writes its loading, appearance and rotation calls, as "<name>.<call>", to a
// shared log.
class RecordingController : public ViewController, public InterfaceRotationObserver {
  public:
    // The log must not be null, since recording uses it unchecked. Sharing it lets the test read
    // it after the controller is gone.
    RecordingController(std::string name, std::shared_ptr<std::vector<std::string>> log)
        : name_(std::move(name)), log_(std::move(log)) {}

    void viewDidLoad() override {
        ViewController::viewDidLoad();
        record("load");
    }
    void viewWillAppear(bool animated) override {
        ViewController::viewWillAppear(animated);
        record("willAppear");
    }
    void viewDidAppear(bool animated) override {
        ViewController::viewDidAppear(animated);
        record("didAppear");
    }
    void viewWillDisappear(bool animated) override {
        ViewController::viewWillDisappear(animated);
        record("willDisappear");
    }
    void viewDidDisappear(bool animated) override {
        ViewController::viewDidDisappear(animated);
        record("didDisappear");
    }
    // Recorded without a base call, and the orientation passed in is dropped.
    void didRotateFromInterfaceOrientation(int) override { record("didRotate"); }
    bool useClearBar() const override { return clearBar; }
    unsigned supportedInterfaceOrientations() const override {
        return orientations != 0 ? orientations : ViewController::supportedInterfaceOrientations();
    }

    bool clearBar = false;
    unsigned orientations = 0;  // the platform's default while 0

  private:
    void record(const std::string& call) { log_->push_back(name_ + "." + call); }

    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

}  // namespace parlivo::ui::testing
