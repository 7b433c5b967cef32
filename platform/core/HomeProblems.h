#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace parlivo {

// As many entries as a refusal of the home names; the others are counted.
constexpr std::size_t kNamedEntries = 3;

// An entry that keeps the home from being its owner's alone.
struct HomeProblem {
    // How it is mended.
    enum class Mend {
        MakeOwnersAlone,  // chmod
        MoveAside,        // what another user put there: rm or mv, as root
        KeepACopy,        // cp then mv
        QuitHolder,       // quit the process that holds it open
        AwaitOthers,      // another user's process holds it open: it must end first
    };

    std::string refusal;  // the home's refusal for this entry alone, with its way out
    std::string brief;    // the entry named among others: "PATH (mode 0666)"
    Mend mend;
};

// The problem of an entry (`what` names its kind: "the file") that belongs to another user, or that
// others can write (a symbolic link's own mode means nothing); none for an entry the owner may keep.
std::optional<HomeProblem> ownerOnlyProblem(const std::string& path, const std::string& what,
                                            const struct stat& status, uid_t owner);

// The problems a walk of the whole home finds, gathered so that one start names them all, with the
// commands that mend them.
class HomeProblems {
  public:
    explicit HomeProblems(std::string home);

    void add(HomeProblem problem);
    bool empty() const { return count_ == 0; }
    // One line: the only entry's own refusal, or the first few entries and how many more, with the
    // ways out for all of them.
    std::string refusal() const;

  private:
    std::string home_;
    std::size_t count_ = 0;
    std::string first_;
    std::vector<std::string> briefs_;
    std::set<HomeProblem::Mend> mends_;
};

}  // namespace parlivo
