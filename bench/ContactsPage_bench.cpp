// The contacts page rebuilt as every notice of the messaging client rebuilds it: the friends
// read, spelled and grouped again (prepareData) and the table reloaded and laid out, for 2,000
// friends with generated Chinese names. The spellings are cached after the first rebuild, as on
// a device.
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <unicode/unistr.h>

#include "bench/ScreenBench.h"
#include "messaging/contacts/KOVAContactViewController.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/TableView.h"
#include "tests/support/messaging/MessagingAccounts.h"

namespace parlivo {
namespace {

constexpr int kContactsPageFriends = 2000;
constexpr const char* kContactsPageAccount = "student1001";

// Two or three characters of the common range, the same names on every run.
std::string contactsPageName(std::mt19937& random) {
    std::uniform_int_distribution<int> character(0x4E00, 0x9FA5);
    std::uniform_int_distribution<int> length(2, 3);
    icu::UnicodeString name;
    for (int count = length(random); count > 0; --count) {
        name.append(static_cast<UChar>(character(random)));
    }
    std::string utf8;
    name.toUTF8String(utf8);
    return utf8;
}

// The kit's names of the friends, from a table: the rebuild's own work, without the profile
// reads of the application's data provider.
class ContactsPageNames : public ChatKitDataProvider {
  public:
    std::optional<ChatKitInfo> infoByUser_inSession(const std::string& userId,
                                                    const std::optional<ImSession>&) override {
        const auto found = names.find(userId);
        return ChatKitInfo{userId, found == names.end() ? userId : found->second, {}, {}, {}};
    }
    std::map<std::string, std::string> names;
};

std::shared_ptr<ContactsPageNames> befriendContactsPageFriends() {
    auto& service = *ImLocalService::shared();
    auto provider = std::make_shared<ContactsPageNames>();
    std::mt19937 random(20261216);
    for (int number = 1; number <= kContactsPageFriends; ++number) {
        const auto account = "friend-" + std::to_string(number);
        service.addFriend(kContactsPageAccount, account);
        provider->names[account] = contactsPageName(random);
    }
    return provider;
}

void BM_ContactsPageRebuildOf2000Friends(benchmark::State& state) {
    bench::ScreenBench bench("contacts-page");
    if (!bench.ready() || !testing::signInMessagingAccount(kContactsPageAccount)) {
        state.SkipWithError("could not make the sandbox or sign in");
        return;
    }
    ChatKit::shared().setProvider(befriendContactsPageFriends());
    const auto page = std::make_shared<KOVAContactViewController>();
    if (!bench.show(page)) {
        state.SkipWithError("the page did not settle");
        return;
    }
    for (auto _ : state) {
        page->onFriendChanged(ImUser{});
        page->tableView()->layoutIfNeeded();
    }
    state.counters["sections"] = page->tableView()->numberOfSections();
    ChatKit::shared().setProvider(nullptr);
}
BENCHMARK(BM_ContactsPageRebuildOf2000Friends)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace parlivo
