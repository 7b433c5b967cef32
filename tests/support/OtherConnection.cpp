/*
 * Forks a child that holds a SQLite connection and talks with the test over two pipes. On one the
 * child sends two numbers, first whether it opened and at the end how many rows it committed; the
 * test lets it go by closing its end of the other. The constructor blocks until the first number
 * arrives.
 */
#include "tests/support/OtherConnection.h"

#include <csignal>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/db/SqliteDatabase.h"

namespace parlivo::testing {

namespace {

bool released(int release) {
    pollfd polled{release, POLLIN, 0};
    // Nothing is written to this pipe: poll reports a hang-up once its last write end is closed.
    // The zero timeout makes this a check between commits, not a wait.
    return ::poll(&polled, 1, 0) != 0;
}

void writeNumber(int fd, int number) {
    [[maybe_unused]] const auto written = ::write(fd, &number, sizeof number);
}

int readNumber(int fd) {
    int number = -1;
    // A child that dies before it writes gives end of file, so the answer is -1 and the
    // constructor leaves the connection marked as not open.
    return ::read(fd, &number, sizeof number) == static_cast<ssize_t>(sizeof number) ? number : -1;
}

// The child: reports 1 once its connection holds the database (0 if it cannot), then the rows
// it committed once let go.
[[noreturn]] void holdTheDatabase(const std::string& path, OtherConnection::Kind kind, int report,
                                  int release) {
    SqliteDatabase database(path);
    int committed = 0;
    const auto commit = [&] { committed += database.executeUpdate("INSERT INTO T VALUES (zeroblob(16))"); };
    bool open = database.open() && database.executeQuery("SELECT count(*) FROM T").next();
    if (open && kind == OtherConnection::Kind::Committing) {
        commit();
        open = committed == 1;
    }
    writeNumber(report, open ? 1 : 0);
    while (open && !released(release)) {
        if (kind == OtherConnection::Kind::Committing) {
            commit();
        } else {
            pollfd polled{release, POLLIN, -1};
            ::poll(&polled, 1, -1);
        }
    }
    database.close();
    writeNumber(report, committed);
    ::_exit(0);
}

}  // namespace

OtherConnection::OtherConnection(const std::string& path, Kind kind) {
    int report[2];
    int release[2];
    if (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        // The descriptors and the pid are still -1 here, so letGo and kill do nothing later.
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        // Its own copy of the end the test closes to let it go would keep it waiting.
        ::close(release[1]);
        ::close(report[0]);
        holdTheDatabase(path, kind, report[1], release[0]);
    }
    ::close(report[1]);
    ::close(release[0]);
    report_ = report[0];
    release_ = release[1];
    open_ = readNumber(report_) == 1;
}

void OtherConnection::kill() {
    // An open release end also marks a child not yet reaped. Setting it to -1 makes a later letGo,
    // such as the destructor's, a no-op.
    if (release_ >= 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ::close(std::exchange(release_, -1));
        ::close(std::exchange(report_, -1));
    }
}

int OtherConnection::letGo() {
    if (release_ >= 0) {
        ::close(std::exchange(release_, -1));
        // This must follow the close above, since an open child sends its count only after it has
        // seen the hang-up.
        committed_ = readNumber(report_);
        ::close(std::exchange(report_, -1));
        ::waitpid(pid_, nullptr, 0);
    }
    return committed_;
}

}  // namespace parlivo::testing
