#pragma once

#include <string>

namespace parlivo::testing {

// The application runs its helper executables from beside its own, and the tests' executables
// live apart from them: SandboxTest has them taken from the build's folder.
void useTheBuiltHelpers();

// A helper of the test's own in place of the built ones: `script` (a shell script, executable)
// as `name` in the owner-only folder `folder`, made for it. Helpers are taken from that folder
// while it lives, from the build's again once it has gone.
class FakeHelper {
  public:
    FakeHelper(const std::string& folder, const std::string& name, const std::string& script);
    ~FakeHelper();
    FakeHelper(const FakeHelper&) = delete;
    FakeHelper& operator=(const FakeHelper&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace parlivo::testing
