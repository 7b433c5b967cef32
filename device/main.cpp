// parlivo: the application as a device, driven from a prompt or a script.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <spdlog/spdlog.h>
#include <unistd.h>

#include "device/DeviceCommand.h"
#include "device/DeviceOptions.h"
#include "device/DeviceServer.h"
#include "device/DeviceSession.h"
#include "device/ErrorLine.h"
#include "device/SettingsFile.h"
#include "fixtures/SampleDevice.h"
#include "platform/core/HomeLock.h"
#include "platform/core/HugePageHeap.h"
#include "platform/core/Log.h"
#include "platform/core/Sandbox.h"
#include "platform/media/Microphone.h"
#include "platform/media/WavReader.h"

namespace {

// The home folder is made on first use; a person who named one that cannot be made is told which,
// and which entry in it could not be read: letting themselves read that keeps the home.
parlivo::HomeLock setUpHome(const std::string& home) {
    // Only file system errors are reworded here. The error of a home held by another process
    // already says what to do and passes through unchanged.
    try {
        return parlivo::Sandbox::setUp(home);
    } catch (const std::filesystem::filesystem_error& error) {
        // An error about the home itself, or one that carries no path, is about the whole folder,
        // so no entry is named and the advice is to choose another.
        const bool inHome = !error.path1().empty() && error.path1() != home;
        const bool denied = error.code() == std::errc::permission_denied;
        const std::string entry = inHome ? error.path1().string() : "";
        // For a home /h whose entry /h/Library is denied, this reads "cannot use /h as the home
        // folder (/h/Library: Permission denied)", followed by the chmod advice for that entry.
        // Any other error code gets the advice to name a writable folder.
        throw std::runtime_error("cannot use " + home + " as the home folder (" +
                                 (inHome ? entry + ": " : "") + error.code().message() + "); " +
                                 (inHome && denied ? "let yourself read it (chmod u+rwx " + entry +
                                                         ") or name another folder with --home DIR"
                                                   : "name a writable folder with --home DIR"));
    }
}

}  // namespace

// The order of the steps matters: the home is set up before the log and the settings that rely on
// it, and the settings are loaded before the server and the session are made. Locals go in reverse
// order, so the session and the server are gone before the home's lock is released.
int main(int argc, char** argv) {
    parlivo::backHeapWithHugePages();
    using namespace parlivo;
    DeviceOptions options;
    try {
        options = DeviceOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::cerr << errorLine(error.what()) << DeviceOptions::kUsage;
        // Status 2 stands for a command line that cannot be parsed; a failure later on answers 1.
        return 2;
    }
    // Answered before the home is resolved, so asking for help neither creates nor locks a folder.
    if (options.help) {
        std::cout << DeviceOptions::kUsage << '\n' << DeviceCommand::kHelp;
        return 0;
    }
    try {
        // Opened before the home is touched: a script that cannot be read ends the run without
        // creating a home. The stream stays open until runScript reads it.
        std::ifstream script;
        if (options.script) {
            script.open(*options.script);
            if (!script) {
                throw std::runtime_error("cannot read the script " + *options.script);
            }
        }
        const std::string home = Sandbox::resolveHome(options.home);
        // Held in a named local to the end of the block; a temporary would release the home at
        // once.
        const HomeLock lock = setUpHome(home);
        // Standard output carries only the screens.
        setUpLogging(Sandbox::current().libraryPath() + "/Logs");
        loadSettingsFile(options.settings);

        if (options.mic) {
            try {
                // The file is set before the launch, and one that cannot be used ends the run here
                // instead of at the first recording.
                Microphone::shared().setInputFile(*options.mic);
            } catch (const WavError& error) {
                throw std::runtime_error(std::string("the microphone cannot hear ") + error.what());
            }
        }

        testing::setUpSampleDevice(options.location);
        DeviceServer server;
        // Comes before the launch, while start() follows the first screen. An empty answer prints
        // no line.
        if (const std::string told = server.setUp(options); !told.empty()) {
            std::cout << told << '\n';
        }
        DeviceSession session(std::cout, std::cerr);
        session.launch(options.device, options.network);
        // The first screen is out: the local server, if any, starts beside what follows.
        server.start(std::cerr);
        // A script's status reports its first failure, while the prompt answers 0 even after
        // failed commands. The prompt's text is left out when input is piped, so the output holds
        // no prompts between the screens.
        const int status = options.script
                               ? session.runScript(script)
                               : session.runPrompt(STDIN_FILENO, isatty(STDIN_FILENO) ? "parlivo> " : "");
        // Running out of time is only logged and leaves the exit status as the commands set it.
        if (!session.terminate()) {
            spdlog::warn("the downloads were still busy when the application closed");
        }
        return status;
    } catch (const std::exception& error) {
        std::cerr << errorLine(error.what());
        return 1;
    }
}
