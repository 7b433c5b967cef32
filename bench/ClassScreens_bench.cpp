// The class screens from the tap that shows them to their first snapshot after the reply, the
// replies served on 127.0.0.1: the class list's first page of ten classes (the class tab of the
// main tab bar, which reloads it each time it shows) and the open class's first page of ten
// members (the members tab of the class tab bar, likewise). The replies' totals alternate, so
// each reply shows.
#include <memory>

#include <benchmark/benchmark.h>

#include "app/TabBarMainController.h"
#include "bench/ScreenBench.h"
#include "classes/ClassController.h"
#include "classes/ClassOfMemberController.h"
#include "classes/ClassTabBarController.h"
#include "fixtures/replies/ClassReplies.h"
#include "fixtures/replies/LearningRecordReplies.h"
#include "fixtures/replies/MemberReplies.h"
#include "foundation/BaseNavigationController.h"
#include "platform/ui/TabBar.h"

namespace parlivo {
namespace {

using bench::ScreenBench;
using testing::ReceivedRequest;
namespace ClassReplies = testing::ClassReplies;
namespace MemberReplies = testing::MemberReplies;

constexpr int kClasses = 25;
constexpr int kMembers = 40;

template <class Screen>
std::shared_ptr<Screen> rootOf(const std::shared_ptr<BaseNavigationController>& tab) {
    return std::dynamic_pointer_cast<Screen>(tab->viewControllers().front());
}

testing::FixtureServer::Responder classesOf(int total) {
    return [total](const ReceivedRequest& request) {
        return ClassReplies::classPage(testing::LearningRecordReplies::pageOf(request), total);
    };
}

// From the personal tab to the class tab: the class list asks for page 1.
void BM_ClassListPageOfTenClasses(benchmark::State& state) {
    ScreenBench bench("class-list");
    if (!bench.ready()) {
        state.SkipWithError("could not make the sandbox");
        return;
    }
    ClassReplies::signIn(1001, ClassReplies::kStudentRole, "李雷");
    bench.server().on("POST", ScreenBench::apiPath(endpoint::kClassList),
                      bench::byTurns(classesOf(kClasses), classesOf(kClasses + 1)));
    const auto tabBar = bench.showMainTabBar();
    const auto list = rootOf<ClassController>(tabBar->navClass());
    const auto tabs = tabBar->tabBar()->buttons();
    bench::timeTapToSnapshot(state, bench, tabs.at(3), tabs.at(1), [list] { return list->total(); });
}
BENCHMARK(BM_ClassListPageOfTenClasses)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the details tab to the members tab: the member list asks for page 1.
void BM_ClassMembersPageOfTen(benchmark::State& state) {
    ScreenBench bench("class-members");
    if (!bench.ready()) {
        state.SkipWithError("could not make the sandbox");
        return;
    }
    ClassReplies::signIn(1001, ClassReplies::kTeacherRole, "王");
    bench.server().on(
        "POST", ScreenBench::apiPath(endpoint::kClassMembers),
        bench::byTurns(MemberReplies::classOfMembers(kMembers), MemberReplies::classOfMembers(kMembers + 1)));
    const auto tabBar = bench.openClass(ClassReplies::classObject(4, "一班"));
    const auto members = rootOf<ClassOfMemberController>(tabBar->navMember());
    const auto tabs = tabBar->tabBar()->buttons();
    bench::timeTapToSnapshot(state, bench, tabs.at(0), tabs.at(1), [members] { return members->total(); });
}
BENCHMARK(BM_ClassMembersPageOfTen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace parlivo
