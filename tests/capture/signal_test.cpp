// The capture ended by a signal at several moments of its work, each signal sent to it alone and
// to its whole process group: afterwards no file is left beside the outputs or in TMPDIR, every
// frame on disk is whole, and no process of the capture's (its music process, ffmpeg) is left.
// Every wait is on the capture's own progress, never on the clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/capture/media_files.h"
#include "tests/capture/recording_folder.h"

namespace fs = std::filesystem;

namespace {

// Generous: each wait normally ends within a second.
constexpr auto kPatience = std::chrono::minutes(2);

bool wait_until(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The fields of /proc/PID/stat after the command name: state, parent, process group.
struct ProcessStat {
    char state = 0;
    pid_t parent = 0;
    pid_t group = 0;
};

std::optional<ProcessStat> process_stat(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(in, line) || line.rfind(')') == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    ProcessStat stat;
    fields >> stat.state >> stat.parent >> stat.group;
    return stat;
}

// Live (not zombie) processes matching a test on their stat.
std::vector<pid_t> live_processes(const std::function<bool(const ProcessStat&)>& matches) {
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const auto stat = process_stat(name);
        if (stat && stat->state != 'Z' && matches(*stat)) {
            found.push_back(std::stoi(name));
        }
    }
    return found;
}

// The capture in a session and process group of its own, its output in files.
class StartedCapture {
  public:
    StartedCapture(const RecordingFolder& folder, const std::vector<std::string>& args,
                   const std::vector<std::pair<std::string, std::string>>& environment) {
        std::vector<std::string> argv = {capture_tool()};
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string log = (folder / "bin" / "capture.log").string();
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            const rlimit no_core{0, 0};  // SIGQUIT would leave a core file beside the outputs
            setrlimit(RLIMIT_CORE, &no_core);
            const int nothing = open("/dev/null", O_RDWR);
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(nothing, STDIN_FILENO);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            if (chdir(folder.path().c_str()) != 0) {
                _exit(126);
            }
            for (const auto& [name, value] : environment) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            std::vector<char*> pointers;
            for (std::string& arg : argv) {
                pointers.push_back(arg.data());
            }
            pointers.push_back(nullptr);
            execv(pointers[0], pointers.data());
            _exit(127);
        }
    }
    ~StartedCapture() {
        if (pid_ > 0 && status_ < 0) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    pid_t pid() const { return pid_; }
    bool has_child() const {
        return !live_processes([&](const ProcessStat& s) { return s.parent == pid_; }).empty();
    }
    // Waits for it to end; the raw wait status.
    int wait() {
        while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        return status_;
    }
    // Whether any process of its group is still alive, waiting for them to go.
    bool group_ends() const {
        return wait_until([&] {
            return live_processes([&](const ProcessStat& s) { return s.group == pid_; }).empty();
        });
    }

  private:
    pid_t pid_ = -1;
    int status_ = -1;
};

struct Moment {
    const char* name;
    std::vector<std::string> args;
    // What shows that the moment has come, from the folder.
    std::function<bool(const RecordingFolder&, const StartedCapture&)> reached;
};

bool has_frame(const RecordingFolder& folder) {
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(folder / "frames", missing)) {
        if (entry.path().extension() == ".png") {
            return true;
        }
    }
    return false;
}

const Moment kMoments[] = {
    // The music process blocks opening a FIFO that nobody reads, before any frame.
    {"music",
     {"--video", "clip.mp4", "--wav", "fifo.wav", "--fps", "10"},
     [](const RecordingFolder&, const StartedCapture& capture) { return capture.has_child(); }},
    // ffmpeg has written into its output and stopped reading; frames are being written too.
    {"encoding",
     {"--video", "clip.mp4", "--wav", "music.wav", "--frames", "frames", "--fps", "10"},
     [](const RecordingFolder& folder, const StartedCapture&) {
         return fs::exists(folder / "bin" / "ffmpeg-started");
     }},
    // The first frames are on disk and thousands more to come.
    {"frames",
     {"--frames", "frames", "--fps", "60"},
     [](const RecordingFolder& folder, const StartedCapture&) { return has_frame(folder); }},
};

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGKILL};

// Names a leftover file, or is empty when the folder holds only what the test made and whole
// frames.
std::string leftover(const RecordingFolder& folder) {
    for (const std::string& name : folder.files()) {
        if (name == "bin" || name == "tmp" || name == "fifo.wav") {
            continue;
        }
        if (name != "frames") {
            return name;
        }
        for (const auto& entry : fs::directory_iterator(folder / "frames")) {
            const std::string frame = entry.path().filename().string();
            if (frame.size() != 11 || frame[0] != 't' || entry.path().extension() != ".png") {
                return "frames/" + frame;
            }
            if (read_png_rgb(entry.path()).empty()) {
                return "frames/" + frame + " (cut short)";
            }
        }
    }
    for (const auto& entry : fs::directory_iterator(folder / "tmp")) {
        return "in TMPDIR: " + entry.path().filename().string();
    }
    return {};
}

TEST(CaptureSignals, NothingLeftAfterAnySignalAtAnyMoment) {
    for (const Moment& moment : kMoments) {
        for (const int signal_number : kSignals) {
            for (const bool whole_group : {false, true}) {
                SCOPED_TRACE(std::string(moment.name) + ", " + sigabbrev_np(signal_number) +
                             (whole_group ? " to the group" : " to the capture alone"));
                const RecordingFolder folder;
                fs::create_directory(folder / "bin");
                fs::create_directory(folder / "tmp");
                mkfifo((folder / "fifo.wav").c_str(), 0644);
                // An encoder that writes into its output, says it has started, then never reads.
                const fs::path ffmpeg = folder / "bin" / "ffmpeg";
                std::ofstream(ffmpeg) << "#!/bin/sh\nfor last; do :; done\n"
                                      << "printf partial > \"${last#file:}\"\n"
                                      << "touch \"$(dirname \"$0\")/ffmpeg-started\"\n"
                                      << "exec sleep 600\n";
                chmod(ffmpeg.c_str(), 0755);

                StartedCapture capture(folder, moment.args,
                                       {{"PATH", (folder / "bin").string() + ":/usr/bin:/bin"},
                                        {"TMPDIR", (folder / "tmp").string()}});
                ASSERT_TRUE(wait_until([&] { return moment.reached(folder, capture); }))
                    << "the moment never came";
                kill(whole_group ? -capture.pid() : capture.pid(), signal_number);
                const int status = capture.wait();
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
                    << "wait status " << status;
                EXPECT_TRUE(capture.group_ends()) << "a process of the capture's is left";
                EXPECT_EQ(leftover(folder), "");
            }
        }
    }
}

}  // namespace
