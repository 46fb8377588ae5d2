// The helpers that run the gaugehost command in-process.
#include "cli_support.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "cli/commands.h"

namespace test_support {

// Writes the command's output into two string streams and returns them with run_cli's status, with
// no process started.
CliResult run_gaugehost(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    CliResult result;
    result.status = gaugehost::run_cli(arguments, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// argv points into the strings of `all`, so `all` must live until posix_spawn has copied them; a
// failed pipe gives status -1 with nothing run.
CliResult run_gaugehost_process(const std::vector<std::string>& arguments) {
    CliResult result;
    std::vector<std::string> all{GAUGEHOST_EXE};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        result.status = -1;
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The child closes all four pipe ends once fds 1 and 2 are duplicated, and the parent closes
    // the write ends; otherwise a write end stays open and read never reaches end of file.
    for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    // Both pipes read as they fill, so neither blocks the program.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&result.out, &result.err};
    // Runs until both pipes give end of file or an error; a closed pipe's fd becomes -1, which
    // poll passes over.
    for (int open = 2; open > 0;) {
        poll(fds, 2, -1);
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[8192];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, size_t(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        result.status = -1;
        return result;
    }
    // An exit gives its own code; a signal gives 128 plus its number, so SIGKILL (9) reads as 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// Puts "probe --module" and the built module's path before the test's own arguments.
CliResult probe(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{"probe", "--module", TERVALIN_GAU};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return run_gaugehost(all);
}

// A nonzero status fails the test with the command's error text and gives an empty object rather
// than parsing the output.
nlohmann::json probe_document(const std::vector<std::string>& arguments) {
    const CliResult result = probe(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.status == 0 ? result.json() : nlohmann::json::object();
}

}  // namespace test_support
