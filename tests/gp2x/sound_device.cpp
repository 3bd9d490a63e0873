// A stand-in for the console's sound device under qemu-user, which passes the program's OSS
// requests on to this machine, where a file or a FIFO has no answer to them: this program
// answers them itself, through seccomp's user notification, as a device that plays at a rate of
// its own would.
//
//   gp2x-sound-device DSP ANSWER PLAYS PLAYED -- COMMAND...
//
// DSP is the device's path (ROOT/dev/dsp for the emulator's -L ROOT). ANSWER is the rate
// SNDCTL_DSP_SPEED answers, or "asked" for the rate asked. PLAYS is "all": DSP is a file that
// takes everything at once; or a number of sample frames (16-bit stereo) a second: DSP is a FIFO
// that holds 32 KB, as the console's eight fragments of 4 KB do, and is emptied into the file
// PLAYED at that pace (0: never; what it holds goes into PLAYED at the end). It runs COMMAND (the
// emulator and the program), then prints the requests it answered and how long the program ran
// after its first sound, and exits with COMMAND's status. SNDCTL_DSP_GETOSPACE, which has crashed
// the console's kernel when asked early, is refused and makes it fail.
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// OSS's requests (linux/soundcard.h), as the program's 32-bit ARM build numbers them.
constexpr std::uint32_t kSetFragment = 0xC004500A;
constexpr std::uint32_t kStereo = 0xC0045003;
constexpr std::uint32_t kSetFormat = 0xC0045005;
constexpr std::uint32_t kSpeed = 0xC0045002;
constexpr std::uint32_t kGetOutputSpace = 0x8010500C;
constexpr int kSigned16LittleEndian = 0x10;
constexpr int kFrameBytes = 4;
constexpr int kHeldBytes = 8 * 4096;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "gp2x-sound-device: %s\n", why.c_str());
    std::exit(1);
}

// Every ioctl with one of the OSS requests goes to the listener; every other call runs.
sock_fprog oss_filter() {
    static sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_ioctl, 0, 7),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kSetFragment, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kStereo, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kSetFormat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kSpeed, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kGetOutputSpace, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return {static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
}

// In the child: installs the filter, sends its listener over `socket` and becomes COMMAND.
[[noreturn]] void run_command(int socket, char** command) {
    sock_fprog filter = oss_filter();
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        fail(std::string("no_new_privs: ") + std::strerror(errno));
    }
    const int listener = static_cast<int>(
        syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
    if (listener < 0) {
        fail(std::string("seccomp: ") + std::strerror(errno));
    }
    char data = 0;
    iovec part{&data, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &listener, sizeof(int));
    if (sendmsg(socket, &message, 0) != 1) {
        fail(std::string("cannot send the listener: ") + std::strerror(errno));
    }
    close(listener);
    close(socket);
    execvp(command[0], command);
    fail(std::string("cannot run ") + command[0] + ": " + std::strerror(errno));
}

int receive_listener(int socket) {
    char data = 0;
    iovec part{&data, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (recvmsg(socket, &message, 0) != 1 || CMSG_FIRSTHDR(&message) == nullptr) {
        fail("the command's listener did not come");
    }
    int listener = -1;
    std::memcpy(&listener, CMSG_DATA(CMSG_FIRSTHDR(&message)), sizeof(int));
    return listener;
}

struct Device {
    std::string path;
    int answer = 0;  // 0: the rate asked
    std::mutex lock;
    std::vector<std::string> requests;
    bool asked_space = false;
};

std::string file_of(pid_t pid, std::uint64_t fd) {
    char target[PATH_MAX] = {};
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "";
}

// Answers one request: those on the device as the device does, any other as this machine does.
void answer(int listener, Device& device) {
    seccomp_notif request{};
    if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) {
        return;  // the command has ended
    }
    seccomp_notif_resp response{};
    response.id = request.id;
    const std::uint32_t what = static_cast<std::uint32_t>(request.data.args[1]);
    if (file_of(static_cast<pid_t>(request.pid), request.data.args[0]) != device.path) {
        response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
        return;
    }
    const std::string memory = "/proc/" + std::to_string(request.pid) + "/mem";
    const int process = open(memory.c_str(), O_RDWR | O_CLOEXEC);
    int value = 0;
    const auto at = static_cast<off_t>(request.data.args[2]);
    std::string name;
    int given = 0;
    if (process < 0 || pread(process, &value, sizeof value, at) != sizeof value) {
        response.error = -EFAULT;
    } else if (what == kGetOutputSpace) {
        const std::lock_guard<std::mutex> held(device.lock);
        device.asked_space = true;
        response.error = -EINVAL;
    } else {
        given = value;
        switch (what) {
            case kSetFragment:
                name = "SNDCTL_DSP_SETFRAGMENT";
                break;
            case kStereo:
                name = "SNDCTL_DSP_STEREO";
                break;
            case kSetFormat:
                name = "SNDCTL_DSP_SETFMT";
                value = kSigned16LittleEndian;
                break;
            default:
                name = "SNDCTL_DSP_SPEED";
                value = device.answer != 0 ? device.answer : value;
        }
        if (pwrite(process, &value, sizeof value, at) != sizeof value) {
            response.error = -EFAULT;
        }
    }
    if (process >= 0) {
        close(process);
    }
    if (ioctl(listener, SECCOMP_IOCTL_NOTIF_ID_VALID, &request.id) == 0) {
        ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
    }
    if (!name.empty()) {
        const std::lock_guard<std::mutex> held(device.lock);
        device.requests.push_back(name + " " + std::to_string(given) + ": " +
                                  std::to_string(value));
    }
}

void append(const std::string& path, const char* bytes, std::size_t count) {
    FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr || std::fwrite(bytes, 1, count, file) != count) {
        fail("cannot write " + path);
    }
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7 || std::string(argv[5]) != "--") {
        std::fprintf(stderr, "usage: gp2x-sound-device DSP ANSWER PLAYS PLAYED -- COMMAND...\n");
        return 2;
    }
    Device device;
    device.path = argv[1];
    device.answer = std::string(argv[2]) == "asked" ? 0 : std::atoi(argv[2]);
    const bool plays_all = std::string(argv[3]) == "all";
    const long rate = plays_all ? 0 : std::atol(argv[3]);
    const std::string played = argv[4];

    unlink(device.path.c_str());
    int fifo = -1;
    if (plays_all) {
        const int file = open(device.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file < 0) {
            fail("cannot make " + device.path);
        }
        close(file);
    } else {
        if (mkfifo(device.path.c_str(), 0600) != 0) {
            fail("cannot make " + device.path + ": " + std::strerror(errno));
        }
        // Open for reading before the program opens it, so that its open finds the device.
        fifo = open(device.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fifo < 0 || fcntl(fifo, F_SETPIPE_SZ, kHeldBytes) < kHeldBytes) {
            fail("cannot open " + device.path);
        }
        std::FILE* made = std::fopen(played.c_str(), "wb");
        if (made == nullptr) {
            fail("cannot make " + played);
        }
        std::fclose(made);
    }
    // The program's descriptors name the device by its full path.
    char full[PATH_MAX];
    if (realpath(device.path.c_str(), full) == nullptr) {
        fail("cannot resolve " + device.path);
    }
    device.path = full;

    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        fail("socketpair");
    }
    const pid_t child = fork();
    if (child == 0) {
        close(sockets[0]);
        run_command(sockets[1], argv + 6);
    }
    close(sockets[1]);
    const int listener = receive_listener(sockets[0]);
    close(sockets[0]);

    std::atomic<bool> ended{false};
    std::thread answering([&] {
        while (!ended) {
            pollfd wait{listener, POLLIN, 0};
            if (poll(&wait, 1, 50) > 0 && (wait.revents & POLLIN)) {
                answer(listener, device);
            }
        }
    });

    // Plays: takes from the FIFO what the rate has played since the last look; when it runs
    // dry it plays silence, which earns it nothing.
    using Clock = std::chrono::steady_clock;
    Clock::time_point first_sound{};
    bool sounding = false;
    double owed = 0;
    Clock::time_point last = Clock::now();
    int status = 0;
    std::vector<char> buffer(kHeldBytes);
    while (waitpid(child, &status, WNOHANG) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const Clock::time_point now = Clock::now();
        if (fifo < 0) {
            continue;
        }
        int held = 0;
        ioctl(fifo, FIONREAD, &held);
        if (held > 0 && !sounding) {
            sounding = true;
            first_sound = now;
        }
        owed = held == 0 ? 0
                         : owed + std::chrono::duration<double>(now - last).count() *
                                      static_cast<double>(rate * kFrameBytes);
        last = now;
        const int take = std::min(held, static_cast<int>(owed) / kFrameBytes * kFrameBytes);
        if (take > 0) {
            const ssize_t got = read(fifo, buffer.data(), static_cast<std::size_t>(take));
            if (got > 0) {
                append(played, buffer.data(), static_cast<std::size_t>(got));
                owed -= static_cast<double>(got);
            }
        }
    }
    const Clock::time_point end = Clock::now();
    ended = true;
    answering.join();
    if (fifo >= 0) {
        // What the device still holds.
        ssize_t got = 0;
        while ((got = read(fifo, buffer.data(), buffer.size())) > 0) {
            append(played, buffer.data(), static_cast<std::size_t>(got));
        }
    }
    for (const std::string& request : device.requests) {
        std::printf("%s\n", request.c_str());
    }
    if (sounding) {
        std::printf("the program ended %.1f s after its first sound\n",
                    std::chrono::duration<double>(end - first_sound).count());
    }
    if (device.asked_space) {
        std::printf("the program asked SNDCTL_DSP_GETOSPACE\n");
        return 1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
