// The version of this build, as its Debian package carries it: the
// project's version for a release, with the commit's date and number for
// a build between releases (1.0.0+20270105.380), so each later build
// sorts after the one before. Made by CMake (cmake/BuildVersion.cmake).
#pragma once
#include <string>
#include <string_view>

namespace tq {

std::string_view BuildVersion();

// What --version prints: the program, the software version config.xml
// names, and this build's version in parentheses.
inline std::string VersionLine(std::string_view program, std::string_view software) {
    std::string line(program);
    line += ' ';
    line += software;
    line += " (";
    line += BuildVersion();
    line += ")\n";
    return line;
}

} // namespace tq
