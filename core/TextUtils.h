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

// Compares buffer against s read backwards (see the text utilities' description).
bool StringHelper(const char* buffer, unsigned n, std::string s);
