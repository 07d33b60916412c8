/*
 * Finds the hook library and walks the loaded forms for it. A library check leaves its result in
 * checkedPath(), and hookLibrary() loads what that path names, so a check must succeed before a
 * walk can run. RegisterAllForms takes each form to RegisterForm, which registers the controls of
 * the form's table and passes each accepted one to registerConstituents for the controls inside
 * it. Since a call into the library may unload a form, the walk holds its objects in QPointers and
 * tests them again after each such call.
 */
#include "testhook/vexaspy_support.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include <QPointer>

#include "testhook/DataControlObject.h"
#include "testhook/HookLibrary.h"
#include "testhook/Kernel32.h"
#include "testhook/vexaspy.h"
#include "ui/Control.h"
#include "ui/FormRegistry.h"
#include "ui/MainWindow.h"
#include "ui/Services.h"

namespace {

#ifdef _WIN32
const QString kLibraryName = QStringLiteral("objtrace.dll");
const QString kSeparator = QStringLiteral("\\");
#else
const QString kLibraryName = QStringLiteral("libobjtrace.so");
const QString kSeparator = QStringLiteral("/");
#endif

// The buffer the system directory is read into, its terminating zero included.
constexpr std::uint32_t kDirectoryBufferSize = 255;

// Shared by the checks, which write it, and hookLibrary(), which reads it; empty means that there
// is no library to load.
QString& checkedPath() {
    static QString path;
    return path;
}

// Whether the library is in folder; remembers its path for the binding.
bool libraryIn(const QString& folder) {
    if (folder.isEmpty()) {
        checkedPath().clear();
        return false;
    }
    const QString path = folder + kSeparator + kLibraryName;
    const bool present = !services().Dir(path).isEmpty();
    // A failed search clears the path, so that a library found earlier is not loaded on the
    // strength of an old check.
    checkedPath() = present ? path : QString();
    return present;
}

// What the call wrote; nothing when it failed or the directory did not fit,
// rather than a cut or unterminated path.
template <class Char>
std::basic_string<Char> directoryRead(std::uint32_t (*read)(Char*, std::uint32_t)) {
    std::array<Char, kDirectoryBufferSize> buffer{};
    const std::uint32_t length = read(buffer.data(), kDirectoryBufferSize);
    // A directory that does not fit is reported by the size it needs, so 255 or more means that
    // nothing usable was written; 254 characters is the longest accepted.
    if (length == 0 || length >= kDirectoryBufferSize) {
        return {};
    }
    return std::basic_string<Char>(buffer.data(), length);
}

// The form's controls in the order of its table, menu items last: data
// controls as their stand-ins, controls in frames among the others.
std::vector<QObject*> controlsOf(QWidget& form) {
    design::FormDesign table;
    if (auto* plain = qobject_cast<Form*>(&form)) {
        table = plain->design();
    } else if (auto* main = qobject_cast<MainWindow*>(&form)) {
        table = main->design();
    } else {
        return {};
    }
    std::vector<QObject*> controls;
    for (const design::ControlRow& row : table.controls) {
        if (row.data) {
            controls.push_back(&DataControlObject::of(*row.data, form));
        } else if (QObject* control = form.findChild<QObject*>(row.name)) {
            // A row whose name finds no child is left out, so the count given to the library is
            // that of objects found, not of table rows.
            controls.push_back(control);
        }
    }
    for (const design::MenuRow& row : table.menu) {
        if (QObject* item = form.findChild<QObject*>(row.name)) {
            controls.push_back(item);
        }
    }
    return controls;
}

using ControlSet = std::set<const QObject*>;

// The controls a control is made of: the runtime's controls below it that the
// form's table does not list. A frame's controls are the form's own, so a
// frame, like most controls, contains none.
void collectContained(const QObject& parent, const ControlSet& formControls,
                      std::vector<QObject*>& contained) {
    // Objects that are not a Control are looked through, and their children count as if they were
    // directly below. A Control ends the descent: with a plain widget holding A and A holding B,
    // only A is collected, and B follows when registerConstituents is called for A.
    for (QObject* child : parent.children()) {
        if (!dynamic_cast<Control*>(child)) {
            collectContained(*child, formControls, contained);
        } else if (!formControls.contains(child)) {
            contained.push_back(child);
        }
    }
}

// A QPointer turns null when its object is destroyed, which a plain pointer in the list could not
// show.
std::vector<QPointer<QObject>> guarded(const std::vector<QObject*>& objects) {
    return {objects.begin(), objects.end()};
}

void registerConstituents(QObject& control, QWidget& form, const ControlSet& formControls) {
    // Each level of the recursion has its own try, so an exception further down ends that level
    // only and the caller goes on with its next constituent.
    try {
        std::vector<QObject*> contained;
        collectContained(control, formControls, contained);
        if (contained.empty()) {
            return;
        }
        const QPointer<QObject> container = &control;
        const QPointer<QWidget> owner = &form;
        for (const QPointer<QObject>& constituent : guarded(contained)) {
            // The library's call may have unloaded the form.
            if (!container || !owner || !constituent) {
                return;
            }
            // The constituent is tested again after the call, because the library may have
            // destroyed it while accepting it.
            if (hookLibrary().AddVexaConstituent(constituent, &form, &control, 0) != 0 &&
                constituent) {
                registerConstituents(*constituent, form, formControls);
            }
        }
    } catch (const std::exception&) {
    }
}

ControlSet setOf(const std::vector<QObject*>& controls) {
    return {controls.begin(), controls.end()};
}

}  // namespace

void StartTestHook() {
    if (HookLibraryPresent()) {
        forms.get<vexaspy>();
    }
}

bool HookLibraryPresent() {
    kernel32::OsVersionInfo version;
    version.dwOSVersionInfoSize = sizeof(version);
    std::fill(std::begin(version.szCSDVersion), std::end(version.szCSDVersion), ' ');
    // The result needs no test: a call that fills in nothing leaves dwPlatformId at 0, which takes
    // the default branch and counts as no library.
    kernel32::GetVersionExA(version);
    switch (version.dwPlatformId) {
        case kernel32::VER_PLATFORM_WIN32_WINDOWS:
            return HookLibraryPresentAnsi();
        case kernel32::VER_PLATFORM_WIN32_NT:
            return HookLibraryPresentWide();
        default:
            return false;
    }
}

bool HookLibraryPresentAnsi() {
    const std::string folder = directoryRead(&kernel32::GetSystemDirectoryA);
    return libraryIn(QString::fromLocal8Bit(folder.data(), static_cast<qsizetype>(folder.size())));
}

bool HookLibraryPresentWide() {
    const std::u16string folder = directoryRead(&kernel32::GetSystemDirectoryW);
    return libraryIn(QString::fromUtf16(folder.data(), static_cast<qsizetype>(folder.size())));
}

void RegisterAllForms() {
    const HookLibrary& hook = hookLibrary();
    // The walk runs over a copy of the list: a form unloaded on the way turns null and is skipped,
    // and one loaded on the way waits for the next walk.
    std::vector<QPointer<QWidget>> loaded;
    for (QWidget* form : LoadedForms()) {
        loaded.emplace_back(form);
    }
    for (const QPointer<QWidget>& form : loaded) {
        if (form &&
            form->objectName().compare(QStringLiteral("vexaspy"), Qt::CaseInsensitive) != 0) {
            RegisterForm(*form);
        }
    }
    hook.RefreshFinish();
}

void RegisterForm(QWidget& form) {
    const HookLibrary& hook = hookLibrary();
    const std::vector<QObject*> controls = controlsOf(form);
    if (hook.AddVexaObj(&form, &form, static_cast<std::int32_t>(controls.size())) == 0) {
        return;
    }
    // Built once for the whole form; it tells a control listed in the table, which this loop
    // registers itself, from one that is merely part of another control.
    const ControlSet formControls = setOf(controls);
    const QPointer<QWidget> owner = &form;
    for (const QPointer<QObject>& control : guarded(controls)) {
        // The library's call may have unloaded the form.
        if (!owner) {
            return;
        }
        // The order matters: the control must exist before the call, be accepted by it, and still
        // exist afterwards.
        if (control && hook.AddVexaObj(control, &form, 0) != 0 && control) {
            registerConstituents(*control, form, formControls);
        }
    }
}

void RegisterConstituents(QObject& control, QWidget& form) {
    registerConstituents(control, form, setOf(controlsOf(form)));
}

std::vector<QWidget*> LoadedForms() {
    std::vector<QWidget*> loaded;
    if (MainWindow* main = forms.mainWindowOrNull()) {
        loaded.push_back(main);
    }
    for (Form* form : forms.loadedForms()) {
        loaded.push_back(form);
    }
    return loaded;
}

HookLibrary& hookLibrary() {
    static std::unique_ptr<HookLibrary> library;
    if (checkedPath().isEmpty()) {
        throw std::runtime_error("No test tool's hook library has been found.");
    }
    // A changed path replaces the object, so a reference from an earlier call must not be kept
    // across a new check. The new library is constructed before the old one is released; if that
    // throws, the old one stays.
    if (!library || library->path() != checkedPath()) {
        library = std::make_unique<HookLibrary>(checkedPath());
    }
    return *library;
}
