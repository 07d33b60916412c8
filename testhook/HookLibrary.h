#pragma once

#include <cstdint>

#include <QString>

#include "testhook/ObjTrace.h"

class QObject;

// The outside test tool's hook library, loaded from the full path the check
// found and never by its bare name: a bare name lets the platform's search
// pick a library of that name from elsewhere first (the current folder on
// Windows), code that nobody checked. Objects go to the library as the address
// of a variable holding them, as its interface expects.
class HookLibrary {
public:
    // Throws std::runtime_error naming the path and the reason when the path is
    // not absolute, the file does not load or an entry point is missing.
    explicit HookLibrary(const QString& path);

    const QString& path() const { return path_; }

    std::int16_t PassWnd(std::int32_t window) const;
    std::int16_t AddVexaObj(QObject* object, QObject* form, std::int32_t controlCount) const;
    std::int16_t AddVexaConstituent(QObject* constituent, QObject* form, QObject* container,
                                    std::int32_t reserved) const;
    std::int16_t RefreshFinish() const;

private:
    QString path_;
    ObjTracePassWndFunction passWnd_ = nullptr;
    ObjTraceAddVexaObjFunction addVexaObj_ = nullptr;
    ObjTraceAddVexaConstituentFunction addVexaConstituent_ = nullptr;
    ObjTraceRefreshFinishFunction refreshFinish_ = nullptr;
};
