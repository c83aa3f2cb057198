#pragma once

#include <string>

namespace iplug
{

/**
 * The user's folder for application data, as UTF-8 without a trailing "/": $XDG_DATA_HOME when it
 * is an absolute path, else ~/.local/share (the home folder from $HOME, else from the user
 * database). The folder is created, with its parents, when it does not exist yet, as applications
 * on Linux do. Empty when no home folder can be told.
 */
std::string LocalAppDataPath();

} // namespace iplug
