// `editor`: opens the plug-in's editor view in a window of the host's own, driven by a poll loop
// that serves the view's run-loop registrations, as a Linux host does.
#include "host_window/command_input.h"
#include "host_window/x11_host_window.h"
#include "vst3host/cli_support.h"
#include "vst3host/commands.h"
#include "vst3host/plug_frame.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <sstream>

namespace vst3host::cli
{
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

struct Vst3EditorOptions
{
  host_audio::EditorOptions common;
  float contentScale = 0.f; // 0: not set
};

// Registers --content-scale as an extra value option before the shared parser runs, so its lambda
// writes into options during parsing. A negative scale is refused afterwards, while 0 stays "not
// set".
Vst3EditorOptions parseEditor(const std::vector<std::string>& args)
{
  Vst3EditorOptions options;
  auto own = host_audio::CommandOptions("editor").value(
      "--content-scale", [&](const std::string& v)
      { options.contentScale = static_cast<float>(host_audio::parseNumber(v, "--content-scale")); });
  options.common = host_audio::parseEditorOptions(args, std::move(own), kPlugin);
  if (options.contentScale < 0.f) throw Error("--content-scale must be positive");
  return options;
}

std::string windowId(unsigned long id)
{
  return hex(id);
}

// Owns everything one editor run needs. Members are built in declaration order: host context with
// the run loop offered, module, instance, then the frame, whose resize callback calls back into
// onResizeView. open() must come before run(), and run() ends with close().
class EditorSession
{
public:
  // The instance is set up for 48000 Hz and 512-frame blocks, then activated before any view
  // exists. The handler reaction prints each edit that the editor reports.
  EditorSession(const Vst3EditorOptions& options, std::ostream& out)
      : options_(options), out_(out), host_(options.common.hostName, RunLoop::On),
        module_(loadModule(options.common.plugin)), instance_(createEffect(module_, host_)),
        frame_(host_, [this](IPlugView* view, ViewRect& size) { return onResizeView(view, size); })
  {
    check(instance_->setupProcessing(48000.0, 512), "setupProcessing");
    check(instance_->setActive(true), "setActive");
    instance_->componentHandler().setReaction([this](const char* call, int32) { printEdit(call); });
  }

  void open()
  {
    IEditController* controller = instance_->controller();
    if (!controller) throw Error("the plug-in has no edit controller");
    view_ = owned(controller->createView(ViewType::kEditor));
    if (!view_) throw Error("the plug-in gives no editor view");
    if (view_->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
      throw Error("the editor view does not support X11 embedding");
    // Counts are taken before setFrame, so the printed differences cover only what the view
    // registered from then on.
    timersBefore_ = host_.timerCount();
    handlersBefore_ = host_.eventHandlerCount();
    check(view_->setFrame(&frame_), "setFrame");
    // The scale is set before the first getSize, which sizes the host window.
    if (options_.contentScale > 0.f)
    {
      FUnknownPtr<IPlugViewContentScaleSupport> scale(view_);
      if (!scale) throw Error("the editor view has no content scale support");
      check(scale->setContentScaleFactor(options_.contentScale), "setContentScaleFactor");
    }
    ViewRect size;
    check(view_->getSize(&size), "getSize");
    window_ = std::make_unique<host_window::X11HostWindow>(size.getWidth(), size.getHeight(),
                                                           "Ferrolun2 editor host");
    window_->map();
    check(view_->attached(reinterpret_cast<void*>(window_->id()), kPlatformTypeX11EmbedWindowID), "attached");
    // The size is read again because the view may have changed it while attaching.
    check(view_->getSize(&size), "getSize");
    // The output gives the host window id, the size after attaching, the number of child windows,
    // the first child's id (0 when none), and timers and handlers added since open began.
    out_ << "window " << windowId(window_->id()) << '\n'
         << "attached " << size.getWidth() << ' ' << size.getHeight() << " children "
         << window_->children().size() << " editor " << hex(editorWindowId()) << " timers "
         << host_.timerCount() - timersBefore_ << " handlers " << host_.eventHandlerCount() - handlersBefore_
         << std::endl;
  }

  // Hosts close in this order: removed, no frame, release.
  void close()
  {
    // Returns at once when no view is open, so a close command followed by the end of run() closes
    // only once.
    if (!view_) return;
    // Children are listed before removed(), so that each one can afterwards be checked for still
    // existing.
    const std::vector<unsigned long> editorWindows = window_->children();
    view_->removed();
    view_->setFrame(nullptr);
    view_ = nullptr;
    const std::size_t timers = host_.timerCount() - timersBefore_;
    const std::size_t handlers = host_.eventHandlerCount() - handlersBefore_;
    std::size_t alive = 0;
    for (unsigned long w : editorWindows) alive += window_->windowExists(w) ? 1 : 0;
    const std::size_t children = window_->children().size();
    // The result counts as clean only with no timers or handlers left, none of the earlier child
    // windows alive, no children now, and no references held on the frame. Anything else prints
    // LEFT.
    const bool clean =
        timers == 0 && handlers == 0 && alive == 0 && children == 0 && frame_.referenceCount() == 0;
    out_ << "closed " << (clean ? "clean" : "LEFT") << " timers " << timers << " handlers " << handlers
         << " windows " << alive << " children " << children << " frame-refs " << frame_.referenceCount()
         << std::endl;
  }

  void run()
  {
    const host_window::StopSignals signals;
    host_window::CommandInput input(STDIN_FILENO);
    const auto start = std::chrono::steady_clock::now();
    while (!quit_)
    {
      if (options_.common.over(start)) break;

      // The poll set is rebuilt each pass because the plug-in may register or drop descriptors in
      // between. The order is plug-in descriptors, then the X connection, then signals, then stdin
      // last, and the indexing below depends on it.
      std::vector<pollfd> fds;
      const std::vector<Linux::FileDescriptor> pluginFds = host_.eventDescriptors();
      for (int fd : pluginFds) fds.push_back({fd, POLLIN, 0});
      fds.push_back({window_->connectionFd(), POLLIN, 0});
      fds.push_back({signals.fd(), POLLIN, 0});
      fds.push_back({input.fd(), POLLIN, 0});
      int timeout = host_.msUntilNextTimer();
      if (timeout < 0 || timeout > 50) timeout = 50; // the stop file and the clock are checked this often
      // With no timers, msUntilNextTimer gives -1, which is folded into the 50 ms cap above.
      poll(fds.data(), fds.size(), timeout);

      for (std::size_t i = 0; i < pluginFds.size(); ++i)
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) host_.dispatchEvent(fds[i].fd);
      window_->drainEvents();
      // Slot pluginFds.size() + 1 is the signal descriptor. A stop signal ends the loop, and
      // close() still runs.
      if (fds[pluginFds.size() + 1].revents & POLLIN) break;
      if (fds.back().revents & (POLLIN | POLLHUP))
        for (const std::string& line : input.read()) command(line);
      host_.pumpDueTimers();
    }
    close();
  }

private:
  unsigned long editorWindowId() const
  {
    const std::vector<unsigned long> ids = window_->children();
    // The first child of the host window is taken as the editor's window.
    return ids.empty() ? 0 : ids.front();
  }

  // Commands on standard input, one a line: close, quit, size, content-scale F, param ID NORMALIZED.
  void command(const std::string& line)
  {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    // After close, view_ is null, so size and content-scale fall through to the unknown-command
    // reply, while param still reaches the controller.
    if (verb == "close")
    {
      close();
    }
    else if (verb == "quit")
    {
      quit_ = true;
    }
    else if (verb == "size" && view_)
    {
      ViewRect size;
      view_->getSize(&size);
      out_ << "size " << size.getWidth() << ' ' << size.getHeight() << std::endl;
    }
    else if (verb == "content-scale" && view_)
    {
      float factor = 0.f;
      // A missing or unparsable factor leaves 0, which is still sent. The reply is kNoInterface
      // when the view lacks scale support.
      words >> factor;
      FUnknownPtr<IPlugViewContentScaleSupport> scale(view_);
      const tresult result = scale ? scale->setContentScaleFactor(factor) : kNoInterface;
      out_ << "content-scale " << factor << ' ' << resultName(result) << std::endl;
    }
    else if (verb == "param")
    {
      ParamID id = 0;
      ParamValue value = 0.0;
      // Missing fields leave id 0 and value 0.0. The value goes only to the controller.
      words >> id >> value;
      const tresult result = instance_->setParamNormalized(id, value);
      out_ << "param " << id << ' ' << value << ' ' << resultName(result) << std::endl;
    }
    else if (!verb.empty())
    {
      out_ << "unknown command " << verb << std::endl;
    }
  }

  // Requests from any other view are refused. The host window follows the new size first, then the
  // view gets onSize, and its answer is returned.
  tresult onResizeView(IPlugView* view, ViewRect& size)
  {
    if (view != view_.get()) return kInvalidArgument;
    window_->resize(size.getWidth(), size.getHeight());
    out_ << "resize " << size.getWidth() << ' ' << size.getHeight() << std::endl;
    return view->onSize(&size);
  }

  void printEdit(const char* call)
  {
    const std::string name = call;
    if (name == "restartComponent") return;
    // Only the last recorded edit is printed, so each begin, perform or end call reports the event
    // it just added. Perform edits also print their value.
    const auto edits = instance_->componentHandler().edits();
    if (edits.empty()) return;
    const EditEvent& e = edits.back();
    out_ << "edit "
         << (e.kind == EditEvent::Kind::Begin ? "begin"
             : e.kind == EditEvent::Kind::End ? "end"
                                              : "perform")
         << ' ' << e.id;
    if (e.kind == EditEvent::Kind::Perform) out_ << ' ' << e.value;
    out_ << std::endl;
  }

  const Vst3EditorOptions& options_;
  std::ostream& out_;
  HostContext host_;
  Module module_;
  std::unique_ptr<Instance> instance_;
  PlugFrame frame_;
  std::unique_ptr<host_window::X11HostWindow> window_;
  IPtr<IPlugView> view_;
  std::size_t timersBefore_ = 0;
  std::size_t handlersBefore_ = 0;
  bool quit_ = false;
};

} // namespace

// The parsed options outlive the session, which holds them by reference.
void runEditor(const std::vector<std::string>& args, std::ostream& out)
{
  const Vst3EditorOptions options = parseEditor(args);
  EditorSession session(options, out);
  session.open();
  session.run();
}

} // namespace vst3host::cli
