// A host that starts a file dialog the way the editor does and then waits to be killed:
//   dialog_host DIALOG_PROGRAM
#include "framework/os/shell_services.h"

#include <unistd.h>

int main(int argc, char** argv)
{
  if (argc != 2) return 2;
  iplug::DesktopShellServices services(
      "xdg-open", argv[1], [] { return true; }, "");
  const auto dialog = services.StartFileDialog("/tmp", 0, "kvp");
  if (!dialog) return 1;
  for (;;) pause();
}
