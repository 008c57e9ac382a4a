// Whether a path names a file already, and whether two paths name one file:
// quorvex-check's --write-sjis replaces no file but its own input unless it
// is told to. Only the tools link this (quorvex_tool_platform).
#pragma once

#include <string>

// True when something (a file, a folder) exists at `path`.
bool pathExists(const std::string& path);

// True when both paths exist and name the same file, by another spelling of
// the path, a link or a second name of it; false when either is missing or
// the system cannot tell.
bool sameFile(const std::string& first, const std::string& second);
