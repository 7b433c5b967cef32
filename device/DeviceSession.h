#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "device/DeviceCommand.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Screen.h"

namespace parlivo {

class AppDelegate;

// The application as a device: launched on the toolkit, then driven one command at a time,
// each followed by the snapshot of the screen and what the players started meanwhile. The
// sandbox and the settings are the caller's.
// Main thread only.
class DeviceSession {
  public:
    // Snapshots and echoed commands go to `out`; errors, one line each after "parlivo: ", to
    // `errors`.
    DeviceSession(std::ostream& out, std::ostream& errors);
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Sets the device profile and the network state, launches the application, settles and
    // prints the first screen. It does not wait for the launch's own sign-in: a local server
    // that answers it starts after the first screen, and libraries loaded beside the launch
    // (FirstScreenHold) wait for the screen too.
    void launch(ui::DeviceProfile profile, int networkStatus);

    // Runs one command, settles and prints the snapshot (nothing after quit). Answers false
    // for quit. The first command runs once the launch's own sign-in has its answer.
    // ui::DriverError or DeviceCommandError when it cannot be done.
    bool run(const DeviceCommand& command);

    // A script: one command a line, blank lines and "#" lines skipped, each command echoed
    // before its snapshot. The first command that fails ends the run. Answers the exit status:
    // 0 after quit or the end of the script, 1 after a failure. The commands run one after
    // another: time passes between them only through wait.
    int runScript(std::istream& script);
    // The prompt: commands read from the file descriptor `input` until quit or the end of
    // input; a failure is reported and the next command read. `prompt` is written before each
    // read (empty for none). The application runs on while the prompt waits. Answers 0.
    int runPrompt(int input, const std::string& prompt);

    // Closes the application as a device does: it is told it terminates (its downloads pause)
    // and the work under way (download steps, transfers, unpacking) is let finish, so that
    // nothing runs on another thread while the process exits; then the record store's
    // databases are closed. Answers whether the work finished in time.
    bool terminate();

    const std::shared_ptr<AppDelegate>& delegate() const { return delegate_; }

  private:
    enum class OnFailure { Stop, GoOn };
    // `nextLine` answers none at the end of the input. Either kind may begin with a UTF-8
    // byte-order mark, which editors on some systems write.
    int runLines(const std::function<std::optional<std::string>()>& nextLine, bool echo, OnFailure onFailure);
    // The front-most view showing the text, else the button drawn by the picture of that name
    // (an icon shows no text); ui::DriverError for the text when neither is shown.
    std::shared_ptr<ui::View> shownAs(const std::string& text) const;
    // DeviceCommandError when the tap or the hold changes nothing: no view there answers it.
    void tapPoint(ui::Point point);
    void holdPoint(ui::Point point, double seconds);
    void requireAnAnswer(const char* action, ui::Point point, const std::function<void()>& touch);
    // What a finger held down waits for: `seconds` of the device's clock, as wait lets them pass.
    std::function<void()> holding(double seconds);
    void back();
    void tab(double index);
    void swipe(ui::SwipeGestureRecognizer::Direction direction);
    // DeviceCommandError when the screen in charge does not turn to `orientation`.
    void rotate(int orientation, const std::string& name);
    void wait(double seconds);
    void printScreen();
    // Names each file a player started since the last screen, a line each: "plays NAME".
    void printPlays();
    // How many calls the audio and video players have had.
    static std::size_t playerCalls();
    void reportError(const std::string& message);

    std::ostream& out_;
    std::ostream& errors_;
    ui::Driver driver_;
    std::shared_ptr<AppDelegate> delegate_;
    std::size_t playerCallsShown_ = 0;
    bool launchSignInAwaited_ = false;
};

}  // namespace parlivo
