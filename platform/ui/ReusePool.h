#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace parlivo::ui {

// The cells (or header views) a list keeps for reuse, by reuse identifier, and the factories
// registered for identifiers. V has prepareForReuse(); Args are what a factory is given.
template <class V, class... Args>
class ReusePool {
  public:
    using Factory = std::function<std::shared_ptr<V>(Args...)>;

    // A null factory forgets the registration.
    void registerFactory(const std::string& identifier, Factory factory) {
        if (factory) {
            factories_[identifier] = std::move(factory);
        } else {
            factories_.erase(identifier);
        }
    }
    bool isRegistered(const std::string& identifier) const { return factories_.count(identifier) > 0; }

    // Keeps a view that left the screen. Views without an identifier are not kept, and at
    // most kLimit per identifier (a data source that never dequeues would pile them up).
    void enqueue(const std::string& identifier, std::shared_ptr<V> view) {
        if (identifier.empty()) {
            return;
        }
        if (auto& queue = queues_[identifier]; queue.size() < kLimit) {
            queue.push_back(std::move(view));
        }
    }

    // A kept view after its prepareForReuse(), else a new one from the registered factory,
    // else null.
    std::shared_ptr<V> dequeue(const std::string& identifier, Args... args) {
        if (auto it = queues_.find(identifier); it != queues_.end() && !it->second.empty()) {
            auto view = std::move(it->second.back());
            it->second.pop_back();
            view->prepareForReuse();
            return view;
        }
        if (auto it = factories_.find(identifier); it != factories_.end()) {
            return it->second(args...);
        }
        return nullptr;
    }

  private:
    static constexpr std::size_t kLimit = 32;
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<V>>> queues_;
};

}  // namespace parlivo::ui
