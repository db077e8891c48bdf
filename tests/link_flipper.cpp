// Points the link LINK, owned by the user OWNER, at TARGET_A and TARGET_B in turn, as fast as it
// can, for SECONDS seconds: each flip renames a new link over the old one, so that the link is
// always there. Run beside a program to see whether it follows a link it judged as another.
//   link_flipper LINK OWNER SECONDS TARGET_A TARGET_B
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: link_flipper LINK OWNER SECONDS TARGET_A TARGET_B\n");
    return 2;
  }
  const std::string link = argv[1];
  const auto owner = static_cast<uid_t>(std::strtoul(argv[2], nullptr, 10));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
  const std::string flipped = link + ".flip";
  for (int turn = 0; std::chrono::steady_clock::now() < end; turn = 1 - turn) {
    if (symlink(argv[4 + turn], flipped.c_str()) != 0 ||
        lchown(flipped.c_str(), owner, owner) != 0 || rename(flipped.c_str(), link.c_str()) != 0) {
      std::perror(link.c_str());
      return 1;
    }
  }
  return 0;
}
