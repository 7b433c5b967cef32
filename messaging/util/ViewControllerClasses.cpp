/*
 * Keeps one process-wide table from class name to a function that makes the screen, shared by
 * registration and lookup under one mutex. Registration must come before the first lookup of a
 * name.
 */
#include "messaging/util/ViewControllerClasses.h"

#include <map>
#include <mutex>

#include "platform/core/SingleInstance.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

namespace {

struct ViewControllerFactories {
    std::mutex mutex;
    std::map<std::string, ViewControllerClasses::Factory> byName;
};

ViewControllerFactories& viewControllerFactories() {
    return *SingleInstance<ViewControllerFactories>::get();
}

}  // namespace

void ViewControllerClasses::registerClass(const std::string& className, Factory factory) {
    auto& registry = viewControllerFactories();
    std::lock_guard lock(registry.mutex);
    registry.byName[className] = std::move(factory);
}

std::shared_ptr<ui::ViewController> ViewControllerClasses::viewControllerNamed(const std::string& className) {
    // Copied out so that the factory runs after the lock is released; a factory that registers or
    // makes another screen would otherwise block on the same mutex.
    Factory factory;
    {
        auto& registry = viewControllerFactories();
        std::lock_guard lock(registry.mutex);
        const auto found = registry.byName.find(className);
        if (found == registry.byName.end()) {
            return nullptr;
        }
        factory = found->second;
    }
    return factory();
}

}  // namespace parlivo
