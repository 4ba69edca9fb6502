// Reading a whole file into memory, bounded: the one reader for the small
// files the programs take in at once (manifests, launchers, a local form
// program's answer, icons and pictures to check). A file larger than the
// bound is not read, so any file costs at most the bound's bytes.
#pragma once

#include <cstdint>
#include <string>

enum class TWholeFile {
  Read,      // bytes hold the file (what a failing read left, at its end)
  Missing,   // it cannot be opened, or it is no regular file
  TooLarge,  // it holds more than max_bytes; bytes are empty
};

// Reads the regular file at path (a Linux path; symbolic links followed).
// Opening never waits: a pipe or a device is Missing.
TWholeFile ReadWholeFile(const std::string& path, int64_t max_bytes, std::string& bytes);
// The same for a file the caller opened: the rest of it from fd's position
// (fd stays open).
TWholeFile ReadWholeDescriptor(int fd, int64_t max_bytes, std::string& bytes);
