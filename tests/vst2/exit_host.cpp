// A host that keeps an open effect in a static object it made before it loaded the library, so that
// the effect is closed at the host's exit after the library's own static objects are gone. Hosts that
// keep their plug-ins in static objects do this.
#include "vst2host/effect.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{

struct Session
{
  std::unique_ptr<vst2host::Host> host;
  std::shared_ptr<vst2host::Library> library;
  std::unique_ptr<vst2host::Effect> effect;

  ~Session()
  {
    effect.reset(); // closes the effect
    std::puts("closed at exit");
  }
};

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
    return 2;
  }
  // Made before the library is loaded: destroyed after the library's static objects.
  static Session session;
  std::string error;
  session.library = vst2host::Library::open(argv[1], error);
  if (!session.library)
  {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  session.host = std::make_unique<vst2host::Host>();
  session.effect = vst2host::Effect::create(session.library, nullptr, *session.host, error);
  if (!session.effect)
  {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  session.effect->open(); // starts the library's timer thread: no run loop without an editor
  return 0;
}
