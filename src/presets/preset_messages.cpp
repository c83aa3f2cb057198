/*
 * Builds the caption and text of the editor's message box for a preset file that failed to load or
 * save. DescribePresetFailure splits the path at its last slash into file name and folder,
 * shortens each through Shortened so it fits one line of the box, and adds a reason that Reason
 * picks from the FileError, falling back to wording by action. For saves a last line says an
 * existing file of that name was left as it was.
 */
#include "presets/preset_messages.h"

#include "framework/core/text_encoding.h"

#include <vector>

namespace ferrolun2
{

namespace
{

// About as many characters as one line of the message box holds inside the editor.
constexpr std::size_t kMaxShownCharacters = 60;

std::string Shortened(std::string_view text)
{
  const std::string drawable = iplug::SanitizeUtf8(text);
  const std::vector<std::size_t> starts = iplug::CharacterStarts(drawable);
  const std::size_t count = starts.size() - 1;
  if (count <= kMaxShownCharacters) return drawable;
  // With 60 shown characters keep is (60 - 3) / 2 = 28: the first 28 characters, "..." and the
  // last 28 make 59; cutting at offsets from starts keeps multi-byte characters whole.
  const std::size_t keep = (kMaxShownCharacters - 3) / 2;
  return drawable.substr(0, starts[keep]) + "..." + drawable.substr(starts[count - keep]);
}

std::string Reason(PresetFileAction action, FileError error, std::string_view pluginName)
{
  switch (error)
  {
  case FileError::kTooLarge:
    return "The file is too large to be a preset.";
  case FileError::kNotAccepted:
    return "The file is not a preset of " + std::string(pluginName) + ".";
  case FileError::kNoFolder:
    return "Its folder does not exist.";
  case FileError::kNoPermission:
    return "There is no permission to write there.";
  case FileError::kDiskFull:
    return "The disk is full.";
  default:
    // Any other error is worded by action alone, so kSaveAsDefault shares the save wording.
    return action == PresetFileAction::kLoad ? "The file cannot be read." : "The file could not be written.";
  }
}

} // namespace

PresetFileMessage DescribePresetFailure(PresetFileAction action, std::string_view path, FileError error,
                                        std::string_view pluginName)
{
  const std::size_t slash = path.find_last_of('/');
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // "a/b.kvp" gives folder "a", "/b.kvp" gives "/", and "b.kvp" gives an empty folder, which
  // leaves out the Folder line below.
  const std::string_view folder = slash == std::string_view::npos ? std::string_view()
                                  : slash == 0                    ? path.substr(0, 1)
                                                                  : path.substr(0, slash);
  const bool load = action == PresetFileAction::kLoad;

  PresetFileMessage message;
  message.caption = load                                ? "Load preset"
                    : action == PresetFileAction::kSave ? "Save preset"
                                                        : "Save as default";
  message.text = std::string(load ? "Could not load \"" : "Could not save \"") + Shortened(file) + "\".\n" +
                 Reason(action, error, pluginName);
  if (!folder.empty()) message.text += "\nFolder: " + Shortened(folder);
  if (!load) message.text += "\nAn existing file of that name was left as it was.";
  return message;
}

} // namespace ferrolun2
