#pragma once

namespace parlivo::ui {

// Holds a flag up for the length of a scope, also when the scope is left by an exception:
// lists use it to keep their update from running inside itself.
class FlagScope {
  public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace parlivo::ui
