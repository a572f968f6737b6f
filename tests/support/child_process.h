#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace testing_support {

// A program found on PATH, run as a child whose standard output is read line by line. Its
// standard input stays open while this object lives, so a program that stops when its input
// closes dies with the test; the destructor also kills it.
class ChildProcess {
  public:
    // Throws when the program cannot be started.
    explicit ChildProcess(const std::vector<std::string>& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The first line starting with `prefix`, waiting up to `limit`; empty when none came
    // before the program closed its output or the time ran out.
    std::string waitForLine(const std::string& prefix,
                            std::chrono::milliseconds limit = std::chrono::seconds(15));
    // Every line so far, or those starting with `prefix`.
    std::vector<std::string> lines(const std::string& prefix = {});

    // Writes a line to the program's standard input; false when it is closed.
    bool writeLine(const std::string& line);

    // Freezes and thaws the program (a server that stops answering).
    void pause();
    void resume();
    // Kills it now and waits for the end of its output.
    void kill();
    // Sends it a signal.
    void signal(int number);
    // Waits for its end and for the end of its output; its exit code, or 128 + the signal that
    // ended it.
    int wait();

    pid_t pid() const { return _pid; }

  private:
    void collectLines(int fd);

    pid_t _pid = -1;
    int _input = -1;
    std::thread _reader;
    std::mutex _mutex;
    std::condition_variable _grown;
    std::vector<std::string> _lines;
    bool _closed = false;
};

// Runs a program found on PATH to its end and returns what it printed on standard output.
std::string runProgram(const std::vector<std::string>& args);

}  // namespace testing_support
