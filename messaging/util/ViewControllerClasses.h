#pragma once

#include <functional>
#include <memory>
#include <string>

namespace parlivo {

namespace ui {
class ViewController;
}

// Screens made from their class names, as rows and tables name the screen they open. A class
// registers once (a later registration of the name replaces it); an unknown name makes nothing.
class ViewControllerClasses {
  public:
    using Factory = std::function<std::shared_ptr<ui::ViewController>()>;

    static void registerClass(const std::string& className, Factory factory);
    template <class Screen>
    static void registerClass(const std::string& className) {
        registerClass(className, [] { return std::make_shared<Screen>(); });
    }
    // A new screen of the class, made without a layout name; null for a name not registered.
    static std::shared_ptr<ui::ViewController> viewControllerNamed(const std::string& className);
};

}  // namespace parlivo
