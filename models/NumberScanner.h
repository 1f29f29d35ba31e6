// What sscanf does with a pattern of "%d", "%f", "%*d" and "%*f"
// directives separated by spaces, made fast for lines of decimal numbers
// (signs and exponents included): such lines are converted here, with the
// same, correctly rounded results, and every other line is handed to
// sscanf itself.
#pragma once

#include <cstddef>
#include <vector>

class NumberScanner {
public:
    // At most maxFields stored fields.
    static const int maxFields = 8;

    explicit NumberScanner(const char* initialPattern);

    // Stores into fields (int* for %d, float* for %f, in pattern order) as
    // sscanf(line, pattern, ...) would; fields it does not reach keep their values.
    void Scan(const char* line, void* const* fields) const;
    // Scans text up to its first newline or NUL as Scan scans that much of
    // it, for a line of plain numbers: returns where the scan stopped (the
    // newline or NUL when the line ends with the last field it reads or has
    // fewer). Null when a field is not plain or the pattern is none of the
    // reader's: fields may then hold part of the result, and Scan must decide.
    const char* ScanInPlace(const char* text, void* const* fields) const;
    // ScanInPlace for text after whose end (its newline or NUL) readAhead
    // more bytes may be read: the same result, read faster.
    static const size_t readAhead = 7;
    const char* ScanPadded(const char* text, void* const* fields) const;

private:
    struct Directive {
        bool store;
        bool isFloat;
    };
    const char* pattern;
    std::vector<Directive> directives;
    int stored = 0;
    // For the patterns of the MilkShape 3D reader: the directives unrolled.
    const char* (*unrolledScan)(const char* line, void* const* fields) = nullptr;
    const char* (*unrolledScanInPlace)(const char* text, void* const* fields) = nullptr;
    const char* (*unrolledScanPadded)(const char* text, void* const* fields) = nullptr;
};
