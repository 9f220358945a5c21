#pragma once
// The program's version, set once in CMake (project(... VERSION ...)) and
// compiled into a generated source, so a new number rebuilds one file.

// "0.9.0"
const char* programVersion();
