// Subcommands of ferrolun2-vst3host. They throw std::runtime_error on failure.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vst3host::cli
{

void runInfo(const std::vector<std::string>& args, std::ostream& out);
void runRender(const std::vector<std::string>& args, std::ostream& out);
void runEditor(const std::vector<std::string>& args, std::ostream& out);

} // namespace vst3host::cli
