/*
 * On Windows these functions hand straight over to the system calls, viewing the portable types as
 * the native ones. Elsewhere they imitate them: setSystemDirectory stores one string, and both
 * directory readers return it through copyOut, which applies the length and size rules. Until that
 * string is set, both readers return 0.
 */
#include "testhook/Kernel32.h"

#include <cstring>

#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace kernel32 {

#ifdef _WIN32

std::int32_t GetVersionExA(OsVersionInfo& info) {
    static_assert(sizeof(OsVersionInfo) == sizeof(::OSVERSIONINFOA));
    return ::GetVersionExA(reinterpret_cast<::OSVERSIONINFOA*>(&info));
}

std::uint32_t GetSystemDirectoryA(char* buffer, std::uint32_t size) {
    return ::GetSystemDirectoryA(buffer, size);
}

std::uint32_t GetSystemDirectoryW(char16_t* buffer, std::uint32_t size) {
    static_assert(sizeof(char16_t) == sizeof(wchar_t));
    return ::GetSystemDirectoryW(reinterpret_cast<wchar_t*>(buffer), size);
}

void setSystemDirectory(const QString&) {}

#else

namespace {

QString& systemDirectory() {
    static QString folder;
    return folder;
}

template <class Char>
std::uint32_t copyOut(const Char* text, std::uint32_t length, Char* buffer, std::uint32_t size) {
    if (length == 0) {
        return 0;
    }
    // length leaves out the terminating zero while size counts it: 254 characters fit a size of
    // 255, but 255 characters need 256, which is returned with nothing written.
    if (length + 1 > size) {
        return length + 1;
    }
    std::memcpy(buffer, text, length * sizeof(Char));
    buffer[length] = 0;
    return length;
}

}  // namespace

std::int32_t GetVersionExA(OsVersionInfo& info) {
    if (info.dwOSVersionInfoSize != sizeof(OsVersionInfo)) {
        return 0;
    }
    info.dwMajorVersion = 0;
    info.dwMinorVersion = 0;
    info.dwBuildNumber = 0;
    info.dwPlatformId = VER_PLATFORM_WIN32_NT;
    info.szCSDVersion[0] = '\0';
    return 1;
}

std::uint32_t GetSystemDirectoryA(char* buffer, std::uint32_t size) {
    // The length is taken after the conversion, so it counts bytes, which can be more than the
    // folder's characters.
    const QByteArray folder = systemDirectory().toLocal8Bit();
    return copyOut(folder.constData(), static_cast<std::uint32_t>(folder.size()), buffer, size);
}

std::uint32_t GetSystemDirectoryW(char16_t* buffer, std::uint32_t size) {
    const QString& folder = systemDirectory();
    return copyOut(reinterpret_cast<const char16_t*>(folder.utf16()),
                   static_cast<std::uint32_t>(folder.size()), buffer, size);
}

void setSystemDirectory(const QString& folder) {
    systemDirectory() = folder;
}

#endif

}  // namespace kernel32
