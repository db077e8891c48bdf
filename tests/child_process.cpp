#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace quillmere {
namespace {

// The words as execv takes them; they point into `words`, which must outlive them.
std::vector<char*> Argv(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

// A folder for the undo history of the programs a test process runs, so that they keep it
// neither in the user's own nor nowhere; removed when the test process ends.
class ScratchDataHome {
 public:
  ScratchDataHome() {
    std::string pattern =
        std::filesystem::temp_directory_path().string() + "/quillmere-data-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr && chmod(pattern.c_str(), 01777) == 0) {
      path_ = pattern;
    }
  }
  ~ScratchDataHome() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// In a child, before it becomes the program: a test that chose a history folder keeps it.
void UseScratchDataHome(const std::string& folder) {
  if (std::getenv("XDG_DATA_HOME") == nullptr && !folder.empty()) {
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
  }
}

// A data folder of its own for each program run, as a run may be another user's.
std::string DataHome() {
  static const ScratchDataHome folder;
  static int runs = 0;
  if (folder.path().empty()) return {};
  // Made by the program, as whichever user it runs as: the history is only kept in a
  // folder of the user's own.
  return folder.path() + "/" + std::to_string(++runs);
}

// Everything in `file` from its start; closes it.
std::string ReadStream(std::FILE* file) {
  std::string bytes;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) bytes += static_cast<char>(c);
  std::fclose(file);
  return bytes;
}

// The exit status of `child` once it has ended, or -1 when it did not exit.
int WaitForExit(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads both pipes to their ends, each as its bytes come, so that neither fills up while
// the child waits to write to it; closes them.
void ReadPipes(int out, int err, pid_t child, const ChildOptions& options, CliResult* result) {
  pollfd ends[] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string* const into[] = {&result->out, &result->err};
  char buffer[4096];
  for (int open_ends = 2; open_ends > 0;) {
    if (poll(ends, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (ends[i].fd < 0 || ends[i].revents == 0) continue;
      const ssize_t count = read(ends[i].fd, buffer, sizeof buffer);
      if (count <= 0) {
        close(ends[i].fd);
        ends[i].fd = -1;  // which poll passes over
        --open_ends;
        continue;
      }
      into[i]->append(buffer, static_cast<std::size_t>(count));
      if (i == 0 && options.on_output) options.on_output(child, result->out);
    }
  }
  for (const pollfd& end : ends) {
    if (end.fd >= 0) close(end.fd);
  }
}

}  // namespace

CliResult RunProgram(std::vector<std::string> words, const ChildOptions& options) {
  std::vector<char*> argv = Argv(words);
  CliResult result;
  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  std::FILE* out_file = nullptr;
  std::FILE* err_file = nullptr;
  if (options.through_pipes) {
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return result;
  } else {
    if (options.out_path.empty()) out_file = std::tmpfile();
    err_file = std::tmpfile();
  }
  const std::string data_home = DataHome();
  const pid_t child = fork();
  if (child == 0) {
    UseScratchDataHome(data_home);
    int out = -1;
    if (!options.out_path.empty()) {
      out = open(options.out_path.c_str(), O_WRONLY);
    } else {
      out = options.through_pipes ? out_pipe[1] : fileno(out_file);
    }
    dup2(out, STDOUT_FILENO);
    dup2(options.through_pipes ? err_pipe[1] : fileno(err_file), STDERR_FILENO);
    if (options.through_pipes) {
      for (const int end : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(end);
    }
    if (options.resource != -1) {
      const rlimit both = {options.limit, options.limit};
      setrlimit(options.resource, &both);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (options.through_pipes) {
    close(out_pipe[1]);
    close(err_pipe[1]);
    ReadPipes(out_pipe[0], err_pipe[0], child, options, &result);
  }
  result.status = child < 0 ? -1 : WaitForExit(child);
  if (out_file != nullptr) result.out = ReadStream(out_file);
  if (err_file != nullptr) result.err = ReadStream(err_file);
  return result;
}

std::optional<std::string> RunProgramOnTerminal(std::vector<std::string> words) {
  std::vector<char*> argv = Argv(words);
  int terminal = -1;
  const std::string data_home = DataHome();
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) return std::nullopt;
  if (child == 0) {
    UseScratchDataHome(data_home);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(terminal);
  waitpid(child, nullptr, 0);
  return bytes;
}

}  // namespace quillmere
