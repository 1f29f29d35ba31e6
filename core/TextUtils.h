// Small text helpers shared by the shader programs and the widget toolkit.
#pragma once

#include <string>

// The whole file, each line followed by "\n"; "" when it cannot be opened,
// is not a regular file or holds more than 16 MB.
std::string ReadTextFile(std::string path);

// Non-overlapping occurrences of what in text, left to right; 0 for an empty what.
int CountOccurrences(const std::string& text, const std::string& what);

// text with every occurrence of what replaced by with; text unchanged for an empty what.
std::string ReplaceAll(const std::string& what, const std::string& with, std::string text);

// |a - b| < 0.008; false for NaN.
bool FloatEquals(float a, float b);

// With m the smaller of s's length - 1 and n - 1: true when buffer's first m
// characters are s's last m in reverse order, every other character of s but
// the first equals buffer[m], and s[0] is not greater than buffer[m] (both
// as signed chars); false for an empty s, an n of 0 or no buffer. No engine
// code calls it.
bool StringHelper(const char* buffer, unsigned n, std::string s);
