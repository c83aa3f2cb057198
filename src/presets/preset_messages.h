#pragma once

#include "presets/file_io.h"

#include <string>
#include <string_view>

namespace ferrolun2
{

/** What the user asked of a preset file. */
enum class PresetFileAction
{
  kLoad,
  kSave,
  kSaveAsDefault,
};

/** A message for the editor's message box. */
struct PresetFileMessage
{
  std::string caption;
  std::string text;
};

/**
 * What the editor says when a preset file could not be loaded or saved: the file's name, its folder
 * and why, in plain words. Long names are shortened in their middle so that the box fits the editor.
 */
PresetFileMessage DescribePresetFailure(PresetFileAction action, std::string_view path, FileError error,
                                        std::string_view pluginName);

} // namespace ferrolun2
