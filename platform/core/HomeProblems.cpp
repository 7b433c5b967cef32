/*
 * Judges a single entry of the home by its owner and mode, and gathers many such judgements into
 * one refusal line. ownerOnlyProblem answers a HomeProblem with its texts and its mend, or
 * nothing. HomeProblems takes such problems one by one through add, and refusal then writes the
 * line from what add kept: the count, the first refusal, the first few briefs and the distinct
 * mends.
 */
#include "platform/core/HomeProblems.h"

#include <utility>

#include "platform/core/HomeRefused.h"

namespace parlivo {

namespace {

constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

}  // namespace

std::optional<HomeProblem> ownerOnlyProblem(const std::string& path, const std::string& what,
                                            const struct stat& status, uid_t owner) {
    // Ownership is judged before the mode, since a chmod by the home's owner cannot mend a file
    // that is another user's.
    if (status.st_uid != owner) {
        const std::string uid = std::to_string(status.st_uid);
        return HomeProblem{
            what + " " + path + " belongs to another user (uid " + uid +
                "); the home must be yours alone: remove it or move it aside (as root if need be), "
                "or use another home",
            path + " (uid " + uid + "'s)", HomeProblem::Mend::MoveAside};
    }
    // Links commonly show mode 0777, so without the first test each one would be reported; this
    // needs a status taken with lstat. Mode 0664 has the group's write bit and is a problem, 0644
    // is none.
    if (!S_ISLNK(status.st_mode) && (status.st_mode & kWritableByOthers) != 0) {
        const std::string mode = octalMode(status.st_mode);
        return HomeProblem{what + " " + path + " can be written by other users (mode " + mode +
                               "); make it yours alone (chmod " + (S_ISDIR(status.st_mode) ? "700" : "600") +
                               ") or use another home",
                           path + " (mode " + mode + ")", HomeProblem::Mend::MakeOwnersAlone};
    }
    return std::nullopt;
}

HomeProblems::HomeProblems(std::string home) : home_(std::move(home)) {}

void HomeProblems::add(HomeProblem problem) {
    if (count_++ == 0) {
        first_ = std::move(problem.refusal);
    }
    // The count goes on past this limit, so the entries left unnamed are count_ less the size of
    // briefs_.
    if (briefs_.size() < kNamedEntries) {
        briefs_.push_back(std::move(problem.brief));
    }
    // The set drops repeats and keeps the order of the enum, so the ways out read the same
    // whatever order the entries came in.
    mends_.insert(problem.mend);
}

// Meant for when empty() is false: with nothing added it would still write a line, counting 0
// entries.
std::string HomeProblems::refusal() const {
    if (count_ == 1) {
        return first_;
    }
    std::string line = std::to_string(count_) + " entries in the home " + home_ + " are not yours alone: ";
    for (std::size_t named = 0; named < briefs_.size(); ++named) {
        // Three entries of three read "a, b and c"; three of five read "a, b, c" and leave the
        // "and" to "and 2 more" below.
        line += (named == 0                                                ? ""
                 : named + 1 == briefs_.size() && count_ == briefs_.size() ? " and "
                                                                           : ", ") +
                briefs_[named];
    }
    if (count_ > briefs_.size()) {
        line += " and " + std::to_string(count_ - briefs_.size()) + " more";
    }
    std::string ways;
    for (const auto mend : mends_) {
        ways += ways.empty() ? "; " : ", ";
        switch (mend) {
            case HomeProblem::Mend::MakeOwnersAlone:
                ways += "make them yours alone (chmod -R go-w " + home_ + ")";
                break;
            case HomeProblem::Mend::MoveAside:
                ways += "remove or move aside what is another user's (as root if need be)";
                break;
            case HomeProblem::Mend::KeepACopy:
                ways += "keep a copy of each database in its place (cp then mv)";
                break;
            case HomeProblem::Mend::QuitHolder:
                ways += "quit the processes that hold them";
                break;
            case HomeProblem::Mend::AwaitOthers:
                ways += "start again once the other users' processes that hold them have ended";
                break;
        }
    }
    return line + ways + " or use another home";
}

}  // namespace parlivo
