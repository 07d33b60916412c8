/*
 * Ties the life of the program to the spy form and the hook library. Loading offers the window to
 * the library, and only a non-zero answer gives the timer its interval. Its ticks then watch the
 * number of loaded forms through seen_alone, while a double-click starts the registration walk.
 * Unloading the form ends the program too.
 */
#include "testhook/vexaspy.h"

#include <limits>
#include <stdexcept>

#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include "testhook/HookLibrary.h"
#include "testhook/vexaspy_support.h"
#include "ui/EventGuard.h"
#include "ui/Services.h"
#include "ui/Timer.h"

namespace {

constexpr int kTickMilliseconds = 125;

const QString kNotInitialised =
    QStringLiteral("Critical Error: Verimond/Orrin Vexa support was loaded but not initialized.");

}  // namespace

design::FormDesign vexaspy::design() {
    using namespace design;
    // clang-format off
    return {
        // name       kind              caption    left   top  width height  properties
        {"vexaspy",   FormKind::Hidden, "vexaspy",   45, 7530, 1755, 1215, {}},
        {
            timer(Timer1, "Timer1", {on::Timer(&vexaspy::Timer1_Timer)}),
        }};
    // clang-format on
}

std::int32_t vexaspy::windowHandle() {
    const WId id = winId();
#ifdef _WIN32
    // Window handles carry 32 significant bits; the tool sign-extends them back.
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(reinterpret_cast<HWND>(id)));
#else
    // A wider id would name some other window once cut: the hook gets none.
    if (id > std::numeric_limits<std::uint32_t>::max()) {
        return 0;
    }
    // The 32 bits are kept and only their sign is read anew: id 4294967295 becomes -1, and a cast
    // back to unsigned restores it.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(id));
#endif
}

void vexaspy::Form_Load() {
    std::int16_t accepted = 0;
    try {
        // hookLibrary() itself throws when no library was found or it cannot be loaded, so it has
        // to stay inside the try.
        accepted = hookLibrary().PassWnd(windowHandle());
    } catch (const std::runtime_error& error) {
        services().MsgBox(QString::fromUtf8(error.what()), MB_ICONERROR, QString());
        return;
    }
    if (accepted != 0) {
        Timer1->setInterval(kTickMilliseconds);
        seen_alone = false;
    } else {
        services().MsgBox(kNotInitialised, MB_ICONERROR, QString());
    }
}

void vexaspy::Form_Unload() {
    services().End(0);
}

void vexaspy::Form_DblClick() {
    RegisterAllForms();
}

void vexaspy::Timer1_Timer() {
    // The spy form is counted too, so 1 means that no other form is left. The first such tick sets
    // the flag and the second ends the program; a tick that finds another form starts the count
    // over, so a short gap between two forms does no harm.
    if (LoadedForms().size() < 2) {
        if (seen_alone) {
            services().End(0);
        } else {
            seen_alone = true;
        }
    } else {
        seen_alone = false;
    }
}

#ifdef _WIN32
bool vexaspy::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    const auto* msg = static_cast<const MSG*>(message);
    if (eventType == "windows_generic_MSG" && msg->message == WM_LBUTTONDBLCLK) {
        runGuarded([this] { Form_DblClick(); });
        *result = 0;
        // Returning true keeps Qt from handling the same message again.
        return true;
    }
    return Form::nativeEvent(eventType, message, result);
}
#endif
