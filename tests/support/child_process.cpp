/*
 * Starts a program with its standard input and output on pipes and gathers what it prints, line by
 * line, for other threads to search. The constructor spawns the child and then a reader thread,
 * which appends to _lines under _mutex and signals _grown; waitForLine and lines read under the
 * same mutex. When the child's output ends, the reader sets _closed, and that releases waiters
 * whose line did not come. kill and wait both reap the child and join the reader, and mark each
 * handle as gone so that either may be followed by the destructor.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace testing_support {

namespace {

// Spawns args with the given descriptors as its standard input (or none) and output.
pid_t spawn(const std::vector<std::string>& args, int stdinFd, int stdoutFd) {
    // The pipes are created close-on-exec, but a descriptor made by dup2 is not, so the child
    // keeps just these copies on 0 and 1. Without a stdinFd it inherits the caller's standard
    // input.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns an error number rather than setting errno, and pid is only meaningful
    // when that number is 0.
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args) {
    if (args.empty()) {
        throw std::runtime_error("no program to start");
    }
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        throw std::runtime_error("pipe failed");
    }
    // The child's ends are closed here right after the spawn: while this process held output[1]
    // open, the reader would not see the end of the output.
    _pid = spawn(args, input[0], output[1]);
    ::close(input[0]);
    ::close(output[1]);
    _input = input[1];
    if (_pid < 0) {
        ::close(output[0]);
        ::close(_input);
        throw std::runtime_error("cannot start " + args[0]);
    }
    // Started last, when nothing below can throw, because destroying a joinable std::thread ends
    // the process.
    _reader = std::thread([this, fd = output[0]] { collectLines(fd); });
}

ChildProcess::~ChildProcess() {
    kill();
}

void ChildProcess::kill() {
    if (_pid > 0) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
    if (_input >= 0) {
        ::close(_input);
        _input = -1;
    }
    if (_reader.joinable()) {
        _reader.join();
    }
}

void ChildProcess::signal(int number) {
    if (_pid > 0) {
        ::kill(_pid, number);
    }
}

// The input stays open during the wait, so the program has to end by itself or by a signal sent
// earlier. A program ended by SIGKILL (9) gives 137; one that was already reaped gives -1.
int ChildProcess::wait() {
    int status = 0;
    if (_pid <= 0 || ::waitpid(_pid, &status, 0) != _pid) {
        return -1;
    }
    // Cleared before kill(), which would otherwise signal a process id that has been reaped and
    // may belong to another process.
    _pid = -1;
    kill();  // closes its input and joins the reader
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

bool ChildProcess::writeLine(const std::string& line) {
    const std::string text = line + "\n";
    size_t written = 0;
    // A pipe may take only part of the text, so the rest is written in further rounds. When the
    // program has gone, write raises SIGPIPE, so false comes back only if the caller has that
    // signal ignored.
    while (_input >= 0 && written < text.size()) {
        const ssize_t n = ::write(_input, text.data() + written, text.size() - written);
        if (n <= 0) {
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return written == text.size();
}

void ChildProcess::pause() {
    if (_pid > 0) {
        ::kill(_pid, SIGSTOP);
    }
}

void ChildProcess::resume() {
    if (_pid > 0) {
        ::kill(_pid, SIGCONT);
    }
}

std::string ChildProcess::waitForLine(const std::string& prefix, std::chrono::milliseconds limit) {
    std::unique_lock lock(_mutex);
    std::string found;
    // Lines are kept after a match, so each call searches from the first one and a repeated prefix
    // finds the same line again; callers that need a new line must make its prefix unique. The
    // lines are searched before _closed is looked at, so a last line printed just before the exit
    // is still found.
    _grown.wait_for(lock, limit, [&] {
        for (const std::string& line : _lines) {
            if (line.rfind(prefix, 0) == 0) {
                found = line;
                return true;
            }
        }
        return _closed;
    });
    return found;
}

std::vector<std::string> ChildProcess::lines(const std::string& prefix) {
    std::lock_guard lock(_mutex);
    std::vector<std::string> found;
    for (const std::string& line : _lines) {
        if (line.rfind(prefix, 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

void ChildProcess::collectLines(int fd) {
    FILE* stream = ::fdopen(fd, "r");
    char* line = nullptr;
    size_t capacity = 0;
    ssize_t length;
    while ((length = ::getline(&line, &capacity, stream)) > 0) {
        std::lock_guard lock(_mutex);
        // "READY\n" has length 6 and is stored as 5 characters; a last line without a newline is
        // stored whole.
        _lines.emplace_back(line, static_cast<size_t>(length) - (line[length - 1] == '\n' ? 1 : 0));
        _grown.notify_all();
    }
    std::free(line);
    std::fclose(stream);
    std::lock_guard lock(_mutex);
    _closed = true;
    _grown.notify_all();
}

std::string runProgram(const std::vector<std::string>& args) {
    int out[2];
    if (args.empty() || ::pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot run a program");
    }
    const pid_t pid = spawn(args, -1, out[1]);
    ::close(out[1]);
    std::string output;
    char buffer[4096];
    ssize_t got;
    // The output is read to its end before waitpid: a program that fills the pipe blocks until
    // someone reads, and would then not exit.
    while (pid > 0 && (got = ::read(out[0], buffer, sizeof(buffer))) > 0) {
        output.append(buffer, static_cast<size_t>(got));
    }
    ::close(out[0]);
    if (pid < 0) {
        throw std::runtime_error("cannot start " + args[0]);
    }
    ::waitpid(pid, nullptr, 0);
    return output;
}

}  // namespace testing_support
