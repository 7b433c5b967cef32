#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace parlivo::ui::testing {

// A screen that writes its loading and appearance calls, as "<name>.<call>", to a shared log.
class RecordingController : public ViewController {
  public:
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
    bool useClearBar() const override { return clearBar; }

    bool clearBar = false;

  private:
    void record(const std::string& call) { log_->push_back(name_ + "." + call); }

    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

}  // namespace parlivo::ui::testing
