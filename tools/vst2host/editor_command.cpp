// `editor`: opens the effect's editor in a window of the host's own and pumps it with idle calls.
#include "vst2host/cli_support.h"
#include "vst2host/commands.h"

#include "host_window/command_input.h"
#include "host_window/x11_host_window.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <sstream>

namespace vst2host::cli
{
using namespace iplug::vst2;
using host_audio::EditorOptions;

namespace
{

// This is both the interval between effEditIdle calls and poll's timeout, so idle calls come about
// every 20 ms even when no descriptor is ready.
constexpr int kIdleMs = 20;

std::string hex(unsigned long value)
{
  std::ostringstream text;
  text << "0x" << std::hex << value;
  return text.str();
}

class EditorSession
{
public:
  // The reaction is set before loading, so host calls made during creation and effOpen already
  // reach onHostCall. loaded_.effect is still null then, so the thread check there is skipped.
  EditorSession(const EditorOptions& options, std::ostream& out)
      : options_(options), out_(out), host_(options.hostName)
  {
    host_.reaction = [this](Effect&, const HostCall& call) { onHostCall(call); };
    loaded_ = loadEffect(options.plugin, host_);
    Effect& effect = *loaded_.effect;
    effect.setSampleRate(48000.0);
    effect.setBlockSize(512);
    effect.resume();
  }

  void open()
  {
    Effect& effect = *loaded_.effect;
    // Refuses early when the effect's flags lack effFlagsHasEditor.
    if ((effect.raw()->flags & effFlagsHasEditor) == 0) throw Error("the effect has no editor");
    ERect* rect = nullptr;
    // The effect sets rect to point at its own rectangle. The window takes that size and is mapped
    // before effEditOpen.
    if (effect.dispatch(effEditGetRect, 0, 0, &rect) == 0 || !rect)
      throw Error("effEditGetRect gave no rectangle");
    window_ = std::make_unique<host_window::X11HostWindow>(rect->right - rect->left, rect->bottom - rect->top,
                                                           "Ferrolun2 editor host");
    window_->map();
    // The window id goes in ptr as the parent window the editor attaches to.
    if (effect.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window_->id())) == 0)
      throw Error("effEditOpen failed");
    open_ = true;
    const std::vector<unsigned long> children = window_->children();
    // The first child is reported as the editor window; with no child, 0 is printed.
    out_ << "window " << hex(window_->id()) << '\n'
         << "attached " << rect->right - rect->left << ' ' << rect->bottom - rect->top << " children "
         << children.size() << " editor " << hex(children.empty() ? 0 : children.front()) << std::endl;
  }

  void close()
  {
    if (!open_) return;
    open_ = false;
    // Children are listed before effEditClose so each can be checked afterwards. "clean" means
    // none of them still exists and the window has no children left.
    const std::vector<unsigned long> editorWindows = window_->children();
    loaded_.effect->dispatch(effEditClose);
    std::size_t alive = 0;
    for (unsigned long w : editorWindows) alive += window_->windowExists(w) ? 1 : 0;
    const std::size_t children = window_->children().size();
    out_ << "closed " << (alive == 0 && children == 0 ? "clean" : "LEFT") << " windows " << alive
         << " children " << children << std::endl;
  }

  // A host removing the plug-in with its editor open: effClose without effEditClose.
  void remove()
  {
    if (!loaded_.effect) return;
    // open_ is cleared first, so idle calls stop and a later close() prints nothing. Resetting the
    // pointer runs ~Effect, which suspends and sends effClose without effEditClose. The "open"
    // command needs loaded_.effect, so the editor cannot reopen afterwards.
    const std::vector<unsigned long> editorWindows = window_->children();
    open_ = false;
    loaded_.effect.reset();
    std::size_t alive = 0;
    for (unsigned long w : editorWindows) alive += window_->windowExists(w) ? 1 : 0;
    out_ << "removed windows " << alive << std::endl;
  }

  void run()
  {
    const host_window::StopSignals signals;
    host_window::CommandInput input(STDIN_FILENO);
    const auto start = std::chrono::steady_clock::now();
    auto nextIdle = start;
    while (!quit_)
    {
      if (options_.over(start)) break;
      const auto now = std::chrono::steady_clock::now();
      // Idle calls are due by time, not by poll's result, so they keep their rhythm whether or not
      // events arrive.
      if (now >= nextIdle)
      {
        // The idle call pumps the editor's window and hands the host what waits for it.
        if (open_) loaded_.effect->dispatch(effEditIdle);
        nextIdle = now + std::chrono::milliseconds(kIdleMs);
      }
      // input.fd() is -1 once standard input has ended, and poll ignores negative descriptors, so
      // the loop goes on with the window and the signals only.
      pollfd fds[] = {
          {window_->connectionFd(), POLLIN, 0}, {signals.fd(), POLLIN, 0}, {input.fd(), POLLIN, 0}};
      poll(fds, 3, kIdleMs);
      window_->drainEvents();
      // A stop signal leaves the loop without reading the signalfd; close() still runs below.
      if (fds[1].revents & POLLIN) break;
      // POLLHUP is included so that read() sees the end of input and closes it.
      if (fds[2].revents & (POLLIN | POLLHUP))
        for (const std::string& line : input.read()) command(line);
    }
    // Closes the editor if it is still open; the effect itself closes when the session is
    // destroyed.
    close();
  }

private:
  void command(const std::string& line)
  {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "close")
      close();
    else if (verb == "open" && !open_ && loaded_.effect)
      open();
    else if (verb == "remove")
      remove();
    else if (verb == "quit")
      quit_ = true;
    else if (verb == "param" && loaded_.effect)
    {
      int32_t index = 0;
      float value = 0.f;
      // A missing or malformed number reads as 0.
      words >> index >> value;
      loaded_.effect->setParameter(index, value);
      out_ << "param " << index << ' ' << value << std::endl;
    }
    else if (!verb.empty())
      out_ << "unknown command " << verb << std::endl;
  }

  void onHostCall(const HostCall& call)
  {
    // The host's UI thread is the one that opened the effect: any other is a fault of the effect's.
    if (loaded_.effect && call.thread != loaded_.effect->openedOn())
      out_ << "call " << call.opcode << " from another thread" << std::endl;
    switch (call.opcode)
    {
    case audioMasterBeginEdit:
      out_ << "edit begin " << call.index << std::endl;
      break;
    case audioMasterAutomate:
      out_ << "edit perform " << call.index << ' ' << call.opt << std::endl;
      break;
    case audioMasterEndEdit:
      out_ << "edit end " << call.index << std::endl;
      break;
    case audioMasterUpdateDisplay:
      out_ << "update display" << std::endl;
      break;
    case audioMasterSizeWindow:
      // index carries the width and value the height.
      if (window_) window_->resize(call.index, static_cast<int>(call.value));
      out_ << "resize " << call.index << ' ' << call.value << std::endl;
      break;
    default:
      break;
    }
  }

  const EditorOptions& options_;
  std::ostream& out_;
  Host host_;
  Loaded loaded_;
  std::unique_ptr<host_window::X11HostWindow> window_;
  bool open_ = false;
  bool quit_ = false;
};

} // namespace

void runEditor(const std::vector<std::string>& args, std::ostream& out)
{
  const EditorOptions options =
      host_audio::parseEditorOptions(args, host_audio::CommandOptions("editor"), kPlugin);
  EditorSession session(options, out);
  session.open();
  session.run();
}

} // namespace vst2host::cli
