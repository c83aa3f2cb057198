#pragma once

// Numbers in the plug-in's files and states (preset files, state texts, plugin.ini), written and read
// the same in every locale: a host that switches the process to a locale with a decimal comma changes
// neither.

#include <optional>
#include <string>
#include <string_view>

namespace ferrolun2
{

/** A parameter value as the files hold it: six decimals after a point, as "%f" prints in the C locale. */
std::string FormatParamValue(double value);

/**
 * A parameter value as "%lf" reads it in the C locale: leading blanks and a sign are taken, reading
 * stops at the first character that does not belong to the number, and a text without a number gives
 * 0. A decimal comma followed by a digit where reading stops (as "%f" wrote in such a locale) is read
 * as the point.
 */
double ParseParamValue(const char* text);

/**
 * A whole number at the start of a text as "%d" reads it: leading blanks, a sign, the digits; none
 * when no digit follows. A number beyond the range of int gives the nearest int.
 */
std::optional<int> ParseLeadingInt(std::string_view text);

} // namespace ferrolun2
