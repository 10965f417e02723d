#include "child_process.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <regex>
#include <stdexcept>

namespace corvane::testing {
namespace {

struct PacketPair {
  int parentEnd;
  int childEnd;
};

PacketPair makePacketPair() {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) throw std::runtime_error("socketpair");
  return {fds[0], fds[1]};
}

std::vector<std::string> readPackets(int fd) {
  std::vector<std::string> packets;
  std::array<char, 1 << 16> buffer;
  for (;;) {
    const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
    if (n <= 0) break;
    packets.emplace_back(buffer.data(), static_cast<std::size_t>(n));
  }
  close(fd);
  return packets;
}

}  // namespace

ChildOutcome runInChild(const std::function<void()>& body) {
  const PacketPair out = makePacketPair();
  const PacketPair err = makePacketPair();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    close(out.parentEnd);
    close(err.parentEnd);
    dup2(out.childEnd, STDOUT_FILENO);
    dup2(err.childEnd, STDERR_FILENO);
    close(out.childEnd);
    close(err.childEnd);
    body();
    _exit(0);
  }
  close(out.childEnd);
  close(err.childEnd);
  ChildOutcome outcome;
  outcome.stdoutWrites = readPackets(out.parentEnd);
  outcome.stderrWrites = readPackets(err.parentEnd);
  waitpid(pid, &outcome.waitStatus, 0);
  return outcome;
}

bool isLogLine(const std::string& write, std::string_view message) {
  static const std::regex header(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d )");
  return write.size() == 20 + message.size() && std::regex_match(write.substr(0, 20), header) &&
         write.ends_with(message);
}

}  // namespace corvane::testing
