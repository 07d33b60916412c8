/*
 * Loads a hook library at run time and forwards calls to its four entry points. The constructor
 * checks the path, loads the file and resolves every entry point; any failure throws, so a
 * constructed object has no null function pointer and the forwarding methods call without
 * checking. The platform differences end at load and entry, which both branches define with the
 * same shape.
 */
#include "testhook/HookLibrary.h"

#include <stdexcept>

#include <QDir>
#include <QFile>

#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

[[noreturn]] void fail(const QString& path, const QString& reason) {
    throw std::runtime_error(QStringLiteral("The test tool's hook library %1 cannot be used: %2")
                                 .arg(QDir::toNativeSeparators(path), reason)
                                 .toStdString());
}

// The library is never unloaded: it may leave timers or objects behind whose
// code must stay in place until the program ends.
#ifdef _WIN32

using Handle = HMODULE;

Handle load(const QString& path) {
    // With this flag and an absolute path, Windows looks for the library's own dependencies in its
    // folder instead of the program's.
    const Handle handle = ::LoadLibraryExW(reinterpret_cast<const wchar_t*>(path.utf16()), nullptr,
                                           LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!handle) {
        fail(path, QStringLiteral("it does not load (error %1)").arg(::GetLastError()));
    }
    return handle;
}

void* entry(Handle handle, const char* name) {
    return reinterpret_cast<void*>(::GetProcAddress(handle, name));
}

#else

using Handle = void*;

Handle load(const QString& path) {
    // RTLD_NOW binds all undefined functions here, so a missing one fails the load rather than a
    // later call; RTLD_LOCAL keeps the library's symbols from resolving references in libraries
    // loaded afterwards.
    const Handle handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        fail(path, QString::fromLocal8Bit(::dlerror()));
    }
    return handle;
}

void* entry(Handle handle, const char* name) {
    return ::dlsym(handle, name);
}

#endif

template <class Function>
Function resolve(Handle handle, const QString& path, const char* name) {
    void* address = entry(handle, name);
    if (!address) {
        fail(path, QStringLiteral("it has no entry point %1").arg(QLatin1String(name)));
    }
    // The cast checks nothing: Function must match the export's real signature and calling
    // convention.
    return reinterpret_cast<Function>(address);
}

}  // namespace

HookLibrary::HookLibrary(const QString& path) : path_(path) {
    if (!QDir::isAbsolutePath(path)) {
        // A relative path would be looked up from the current folder.
        fail(path, QStringLiteral("its path is not absolute"));
    }
    const Handle handle = load(path);
    passWnd_ = resolve<ObjTracePassWndFunction>(handle, path, "ObjTracePassWnd");
    addVexaObj_ = resolve<ObjTraceAddVexaObjFunction>(handle, path, "ObjTraceAddVexaObj");
    addVexaConstituent_ =
        resolve<ObjTraceAddVexaConstituentFunction>(handle, path, "ObjTraceAddVexaConstituent");
    refreshFinish_ = resolve<ObjTraceRefreshFinishFunction>(handle, path, "ObjTraceRefreshFinish");
}

std::int16_t HookLibrary::PassWnd(std::int32_t window) const {
    return passWnd_(window);
}

std::int16_t HookLibrary::AddVexaObj(QObject* object, QObject* form,
                                     std::int32_t controlCount) const {
    // The holders live on this stack frame, so their addresses are good only until the call
    // returns. A null object arrives as the address of a null pointer, not as a null address.
    QObject* const objectHolder = object;
    QObject* const formHolder = form;
    return addVexaObj_(&objectHolder, &formHolder, controlCount);
}

std::int16_t HookLibrary::AddVexaConstituent(QObject* constituent, QObject* form,
                                             QObject* container, std::int32_t reserved) const {
    QObject* const constituentHolder = constituent;
    QObject* const formHolder = form;
    QObject* const containerHolder = container;
    return addVexaConstituent_(&constituentHolder, &formHolder, &containerHolder, reserved);
}

std::int16_t HookLibrary::RefreshFinish() const {
    return refreshFinish_();
}
