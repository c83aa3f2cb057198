// Stands in for xdg-open, zenity and kdialog, under those names (symbolic links). It writes what it
// inherited to $FERROLUN2_CHILD_REPORT_DIR/<name>.txt: its pid, the SigBlk and SigIgn lines of
// /proc/self/status, its parent-death signal and every open descriptor with its target. Then it
// waits until the file <name>.release is there, when $FERROLUN2_CHILD_WAITS is set, and prints
// $FERROLUN2_CHILD_ANSWER, as a dialog prints the chosen path.
#include <dirent.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace
{

/** Every descriptor open now, as "fd N TARGET" lines; the listing's own is left out. */
std::string Descriptors()
{
  std::string lines;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return "fd listing failed\n";
  while (const dirent* entry = readdir(dir))
  {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || std::atoi(name.c_str()) == dirfd(dir)) continue;
    char target[4096] = {};
    const ssize_t n = readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target - 1);
    lines += "fd " + name + " " + std::string(target, n > 0 ? std::size_t(n) : 0) + "\n";
  }
  closedir(dir);
  return lines;
}

std::string SignalLines()
{
  std::ifstream status("/proc/self/status");
  std::string lines;
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0) lines += line + "\n";
  return lines;
}

} // namespace

int main(int, char** argv)
{
  // Read before anything of this program opens a descriptor.
  const std::string descriptors = Descriptors();
  const char* dirText = std::getenv("FERROLUN2_CHILD_REPORT_DIR");
  if (!dirText) return 2;
  const fs::path dir = dirText;
  const std::string name = fs::path(argv[0]).filename().string();
  int deathSignal = 0;
  prctl(PR_GET_PDEATHSIG, &deathSignal);
  std::ostringstream report;
  report << "pid " << getpid() << "\n" << SignalLines() << "PDeathSig " << deathSignal << "\n" << descriptors;
  // Written whole, then renamed: a reader never sees half a report.
  const fs::path file = dir / (name + ".txt");
  std::ofstream(fs::path(file.string() + ".part")) << report.str();
  fs::rename(file.string() + ".part", file);
  if (std::getenv("FERROLUN2_CHILD_WAITS"))
    while (!fs::exists(dir / (name + ".release"))) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  if (const char* answer = std::getenv("FERROLUN2_CHILD_ANSWER")) std::fputs(answer, stdout);
  return 0;
}
