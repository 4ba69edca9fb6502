// File dates in the packed DOS form, file attributes, free disk space, the
// millisecond tick count, and two questions about files: whether two names
// reach one file, and whether a file is a Windows program.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// Packed DOS date and time (local time): bits 31-25 year - 1980, 24-21 month,
// 20-16 day, 15-11 hours, 10-5 minutes, 4-0 seconds / 2. Times before 1980
// pack as 1980-01-01 00:00:00.
int32_t UnixToDosDateTime(time_t t);
time_t DosDateTimeToUnix(int32_t dos);

// The date and time of an open file, packed; 0 when it cannot be read.
int32_t FileGetDate(int fd);
// Sets the modification time of an open file; false on failure.
bool FileSetDate(int fd, int32_t dos);
// The packed date of a file by name; -1 when it does not exist.
int32_t FileAge(const std::string& path);

enum : int32_t {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faDirectory = 0x10,
  faArchive = 0x20,
};

// faReadOnly when the owner may not write, faDirectory for directories,
// faArchive for regular files; -1 when the path does not exist.
int32_t FileGetAttr(const std::string& path);
int32_t FileGetAttrFd(int fd);
// Maps faReadOnly onto the owner write bit; other bits are ignored.
bool FileSetAttr(const std::string& path, int32_t attr);

// Free bytes available on the file system holding path (or its nearest
// existing parent directory); -1 when unknown.
int64_t DiskFree(const std::string& path);

// True when both names (stored or Linux form) reach one existing file: the
// same device and inode, whatever form each name is given in.
bool SameFile(const std::string& a, const std::string& b);
// Whether the file (a Linux path) begins as a Windows program does ("MZ").
bool IsWindowsProgram(const std::string& path);
