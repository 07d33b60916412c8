#pragma once

#include <cstdint>

#include <QString>

// The few kernel32 calls the hook check makes. On Windows they are the real
// ones; elsewhere the platform is reported as the NT family and the system
// directory is the folder the program was built to look in for hook libraries.
namespace kernel32 {

constexpr std::uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr std::uint32_t VER_PLATFORM_WIN32_NT = 2;

// The OSVERSIONINFOA record, 148 bytes.
struct OsVersionInfo {
    std::uint32_t dwOSVersionInfoSize = 0;
    std::uint32_t dwMajorVersion = 0;
    std::uint32_t dwMinorVersion = 0;
    std::uint32_t dwBuildNumber = 0;
    std::uint32_t dwPlatformId = 0;
    char szCSDVersion[128] = {};
};
static_assert(sizeof(OsVersionInfo) == 148);

// Fills info when its size field is 148; returns 0 on failure.
std::int32_t GetVersionExA(OsVersionInfo& info);

// Writes the system directory and a terminating zero into buffer when it fits
// in size characters and returns its length; when it does not fit, returns the
// size it needs (the zero included) and leaves buffer alone; 0 when there is none.
std::uint32_t GetSystemDirectoryA(char* buffer, std::uint32_t size);
std::uint32_t GetSystemDirectoryW(char16_t* buffer, std::uint32_t size);

// Off Windows: the folder named as system directory. The program sets it at
// start from its build's configuration; until then there is none. Windows
// ignores it.
void setSystemDirectory(const QString& folder);

}  // namespace kernel32
